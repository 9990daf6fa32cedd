#include "document/SheetPaperChange.h"

#include "document/SheetObject.h"

namespace {

I_PaperChangeControl* InstalledControl = nullptr;

} // namespace

void SetPaperChangeControl(I_PaperChangeControl* control)
{
    InstalledControl = control;
}

I_PaperChangeControl* PaperChangeControl()
{
    return InstalledControl;
}

void ApplyPaperChange(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    sheet.ChangePaper(std::move(paper), layout);
    sheet.SetModified();
    sheet.ClearUndoHistory();
    sheet.NotifyChanged();
}

void ChangeSheetPaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    if (InstalledControl)
        InstalledControl->ChangePaper(sheet, std::move(paper), layout);
    else
        ApplyPaperChange(sheet, std::move(paper), layout);
}
