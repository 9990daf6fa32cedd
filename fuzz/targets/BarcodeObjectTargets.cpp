// Barcode objects from design files: the object record (numbering or merge barcode, with the
// barcode settings record, the older settings record and the older numbering record) is read
// and the object drawn for the first labels, as the face editor and printing do.

#include "../FuzzSupport.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "document/DrawingContext.h"
#include "foundation/BinaryRecords.h"
#include "foundation/GraphicsRecorder.h"

namespace {

void RunBarcodeObjectRecord(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TRecordSharedList shared;
        std::unique_ptr<TDrawObject> object = ReadDrawObject(s, shared);
        if (!object)
            return;
        for (int32_t label = 0; label < 2; ++label) {
            TGraphicsRecorder recorder;
            TDrawingContext context;
            context.ItemNumber = label;
            object->PrintOn(recorder, FloatPoint(0, 0), context);
        }
    });
}

TFuzzInput Saved(const TDrawObject& object)
{
    return WrittenBy([&](TStream& s) {
        TRecordSharedList shared;
        object.SaveToStream(s, shared);
    });
}

std::vector<TFuzzInput> BarcodeObjectRecordSeeds()
{
    std::vector<TFuzzInput> seeds;
    auto numbering = CreateDrawObjectOf<TDrawNumberingBarcode>();
    numbering->Frame() = TCoordRect(0, 0, 4000, 2000);
    numbering->Barcode().Text = "4901234567894";
    numbering->Barcode().BarcodeRecord.BarType = 1;
    seeds.push_back(Saved(*numbering));
    numbering->Barcode().Numbering = true;
    numbering->Barcode().Text = "\"No.\"0000";
    numbering->Barcode().BarcodeRecord.BarType = 5;
    numbering->Barcode().BarcodeRecord.StChar = '*';
    numbering->OlderNumbering().Format = "\"12\"\"34\"";
    seeds.push_back(Saved(*numbering));
    auto merge = CreateDrawObjectOf<TDrawPutinBarcode>();
    merge->Frame() = TCoordRect(100, 100, 3000, 1500);
    merge->Putin().FieldName = Sjis("郵便番号");
    merge->Barcode().BarcodeRecord.BarType = 9;
    merge->Barcode().BarcodeRecord.Rotate = 1;
    seeds.push_back(Saved(*merge));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(barcode_object_record, RunBarcodeObjectRecord, BarcodeObjectRecordSeeds);
