// A whole design file of the product's classes: paper, layout, guides, merge binding, faces
// (linked ones among them) and data sheet.

#include "../FuzzSupport.h"
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "mergedata/RMCardObject.h"
#include "mergedata/RMSheetObject.h"

namespace {

// ReadDesign can give back no sheet, and then nothing is cloned. The clone itself is unused: the
// call takes state read from arbitrary bytes through the copying code too.
void RunDesignFile(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        if (auto sheet = TSheetObject::ReadDesign(s, AnsiString()))
            sheet->Clone();
    });
}

std::vector<TFuzzInput> DesignFileSeeds()
{
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Name = "A";
    grid->Size = TCoordPoint(21000, 29700);
    grid->LabelSize = TCoordPoint(8000, 4000);
    grid->Columns = 2;
    grid->Rows = 2;
    auto sheet = SheetManager().NewSheet();
    // The grid is moved into the sheet here, so its fields must be filled in before this call.
    sheet->NewType(std::move(grid), TSheetLayout{0, 1, 1, 1, 0, 1});
    sheet->VerticalGuides.AddItem().Value = 1000;
    sheet->HorizontalGuides.AddItem().Value = 2000;
    sheet->LinkDataSheetHistories.Paths = {"/d/a.csv"};

    auto info = std::make_unique<TPutinInfo>();
    info->Database = TPutinDatabase::CreateForEngine(ecDataSheet);
    info->Database->Kind = dkDataSheet;
    auto sql = std::make_unique<TEasySQL>();
    sql->TableName = "T";
    sql->FieldList.Add("A", 1, nullptr);
    info->SQLSetting = std::move(sql);
    info->QuantityField = "Q";
    // This cast is unchecked and relies on SheetManager() making sheets of the product's class;
    // the card cast below relies likewise on the class of the sheet's cards.
    auto& rm = static_cast<TRMSheetObject&>(*sheet);
    rm.PutinExt().SetPutinInfo(std::move(info));
    rm.PutinExt().LibraryPlacement = 1;
    static_cast<TRMCardObject&>(*sheet->FrontCards().GetItem(1)).PutinExt().SetCardLinkTag(Sjis("名札"));
    GetSheetDataSheet(*sheet).GetRecord(0).SetValue(0, "x");

    // The signature and the format version are written by hand ahead of the body, so their order
    // here must stay in step with what ReadDesign expects at the start of a stream.
    return {WrittenBy([&](TStream& s) {
        s.WriteBuffer(DesignFileSignature.data(), static_cast<int64_t>(DesignFileSignature.size()));
        WriteWord(s, FormatVersion);
        sheet->WriteBody(s);
    })};
}

} // namespace

RM_FUZZ_TARGET(design_file, RunDesignFile, DesignFileSeeds);
