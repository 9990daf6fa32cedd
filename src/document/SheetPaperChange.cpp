/*
 * Routes a paper change through the installed control, or straight to the sheet without one, then
 * reports objects that newly reach beyond their faces.
 */
#include "document/SheetPaperChange.h"

#include "document/ObjectsBeyondFaces.h"
#include "document/SheetObject.h"
#include "platform/MessageService.h"

#include <algorithm>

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
    // The sheet's own flag keeps it modified once the faces' histories, which also count as
    // changes, are emptied.
    sheet.SetModified();
    sheet.ClearUndoHistory();
    // Last, so that listeners find the finished state.
    sheet.NotifyChanged();
}

void ChangeSheetPaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout)
{
    const std::vector<TObjectBeyondFace> before = ObjectsBeyondFaces(sheet);
    if (InstalledControl)
        InstalledControl->ChangePaper(sheet, std::move(paper), layout);
    else
        ApplyPaperChange(sheet, std::move(paper), layout);
    std::vector<TObjectBeyondFace> now = ObjectsBeyondFaces(sheet);
    // Objects already outside before the change are dropped: with A outside before and A and B
    // now, only B is named.
    std::erase_if(now, [&before](const TObjectBeyondFace& object) {
        return std::any_of(before.begin(), before.end(), [&object](const TObjectBeyondFace& earlier) {
            return earlier.Object == object.Object;
        });
    });
    if (!now.empty())
        ShowInformation(Sjis("用紙を変更したため、次のオブジェクトが面からはみ出しました。面の外の部分は印刷されません：\r") +
                        ObjectsBeyondFacesLines(now) + Sjis("\r面の中へ移すか、大きさを変えてください。"));
}
