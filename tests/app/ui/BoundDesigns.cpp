/*
 * Builds a twelve-label sheet, binds it to merge data and saves it with one object on its first
 * face. The sheet is bound while it stands in a temporary main control's list, which is closed
 * again at the end.
 */
#include "BoundDesigns.h"

#include "app/AppTestSupport.h"
#include "app/OpenSheetList.h"
#include "document/CardObject.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "paper/PaperType.h"

std::unique_ptr<TSheetObject> TwelveUpSheet()
{
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    // In hundredths of a millimetre: two columns take 17280 of 21000, six rows 25380 of 29700.
    paper->LabelSize = TCoordPoint(8640, 4230);
    paper->Columns = 2;
    paper->Rows = 6;
    sheet->NewType(std::move(paper), {});
    return sheet;
}

bool SaveBoundDesign(const AnsiString& path, TMergeBindingCopy binding, std::unique_ptr<TDrawObject> object,
                     const std::function<void(TSheetObject&)>& prepare)
{
    InstallMergeFieldsLibrary(); // the design's binding and merge objects
    TTestMainControl control;
    control.SetOpenSheetList(std::make_unique<TOpenSheetList>());
    std::unique_ptr<TSheetObject> made = TwelveUpSheet();
    // The list takes ownership below; this pointer is good until CloseAll.
    TSheetObject* sheet = made.get();
    control.OpenSheetList()->AddSheet(std::move(made));
    if (prepare)
        prepare(*sheet);
    bool saved = ApplyMergeBinding(*sheet, binding) == TApplyResult::Applied;
    if (saved) {
        // Added only once the binding has been applied.
        sheet->FrontCards().GetItem(0)->AddObject(std::move(object));
        saved = sheet->SaveAs(path);
    }
    control.OpenSheetList()->CloseAll(true);
    return saved;
}
