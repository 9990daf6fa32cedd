/*
 * Asks for a paper and layout, then either creates a design on them or changes an existing
 * design's paper.
 */
#include "document/ui/SheetPaperDialogs.h"

#include "document/SheetObject.h"
#include "document/SheetPaperChange.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/MessageService.h"

std::unique_ptr<TSheetObject> ShowNewSheetDialog()
{
    TSheetLayout layout;
    std::unique_ptr<TPaperType> paper = SelectPaperForNewDesign(layout);
    if (!paper)
        return nullptr;
    // A failure is shown here and gives the same null as a cancelled choice, so callers need no
    // message of their own.
    try {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(std::move(paper), layout);
        return sheet;
    } catch (const Exception& e) {
        ShowError(e.Message());
        return nullptr;
    }
}

bool ShowChangePaperDialog(TSheetObject& sheet)
{
    TSheetLayout layout;
    std::unique_ptr<TPaperType> paper =
        SelectPaperForChange(sheet.GetPaperType(), sheet.Layout, sheet.FrontCards().Count(), layout);
    if (!paper)
        return false;
    // Exceptions from the change are not caught here and reach the caller.
    ChangeSheetPaper(sheet, std::move(paper), layout);
    return true;
}
