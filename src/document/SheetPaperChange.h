#pragma once
// How a confirmed paper change reaches a design. The main window's control, once it is
// there, installs itself: it lets its views go of the sheet, changes the paper and starts
// editing the sheet anew. Without it the change goes to the sheet directly.

#include "paper/PaperType.h"

#include <memory>

class TSheetObject;

class I_PaperChangeControl {
public:
    virtual ~I_PaperChangeControl() = default;
    virtual void ChangePaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper,
                             const TSheetLayout& layout) = 0;
};

// Not owned; nullptr removes it.
void SetPaperChangeControl(I_PaperChangeControl* control);
I_PaperChangeControl* PaperChangeControl();

// The change itself: the sheet's ChangePaper (a double-sided design keeps its back faces as
// far as the new paper has labels for them), the sheet marked modified and every face's undo
// history emptied, since no face can undo a paper change.
void ApplyPaperChange(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);

// Through the installed control, else ApplyPaperChange; then names the objects the change put
// past the edge of their face (the change cannot be undone, so this is the time to tell).
void ChangeSheetPaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout);
