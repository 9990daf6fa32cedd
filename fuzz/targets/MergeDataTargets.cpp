// The data sheet and merge binding records inside a design file.

#include "../FuzzSupport.h"
#include "mergedata/DataSheet.h"
#include "mergedata/PutinInfo.h"

namespace {

void RunDataSheet(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TDataSheet sheet;
        // Loading is the whole test, and the sheet is dropped afterwards.
        sheet.LoadFromStream(s);
    });
}

std::vector<TFuzzInput> DataSheetSeeds()
{
    // The lines below rely on the default sheet having a first record with at least two fields,
    // the second able to take an image.
    auto sheet = TDataSheet::CreateDefault();
    sheet->GetRecord(0).SetValue(0, Sjis("山田"));
    sheet->GetRecord(0).SetImageValue(1, std::make_shared<TDataSheetImage>(TDataSheetImage{1, 2, 3}));
    sheet->SortFields = {{0, true}};
    sheet->LinkLabelHistories = {"L"};
    return {WrittenBy([&](TStream& s) { sheet->SaveToStream(s); })};
}

void RunPutinInfo(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TPutinInfo info;
        info.LoadFromStream(s);
    });
}

std::vector<TFuzzInput> PutinInfoSeeds()
{
    // Fills the nested parts of the record, the database and the query setting, so that changed
    // inputs start from a file that reaches their readers too.
    TPutinInfo info;
    info.Database = TPutinDatabase::CreateForEngine(ecBdeOdbc);
    info.Database->Path = "/data/list.csv";
    auto sql = std::make_unique<TEasySQL>();
    sql->TableName = "list.csv";
    auto general = std::make_unique<TGeneralConst>();
    general->Items = {{coRange, "1", "9"}, {coContains, "x", ""}};
    sql->FieldList.Add("A", 1, std::move(general));
    sql->FieldList.Add("B", 5, std::make_unique<TBooleanConst>());
    sql->SortKeys = {{"A", true}};
    // Ownership moves into the record here, so the setting must be complete before this line.
    info.SQLSetting = std::move(sql);
    info.QuantityField = "Q";
    // The empty first entry puts an unset link in the seed beside a set one.
    info.ImageLinkFields = {"", "P"};
    info.ImageFolder = "/img";
    return {WrittenBy([&](TStream& s) { info.SaveToStream(s); })};
}

} // namespace

RM_FUZZ_TARGET(data_sheet, RunDataSheet, DataSheetSeeds);
RM_FUZZ_TARGET(putin_info, RunPutinInfo, PutinInfoSeeds);
