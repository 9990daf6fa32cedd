/*
 * Exercises the data sheet in memory and as saved bytes: typed values, record IDs, field edits,
 * automatically filled fields and the stream layout. Tests build their sheets from definitions
 * made by Field, and the stream tests share the contents that Populated puts in. The fixture
 * installs a recording message service before each test, so that a message shown by a refused load
 * can be read back. Loads fail in two ways that the tests keep apart: a wrong signature or a newer
 * outer version returns false with a message, while a wrong inner version or a broken structure
 * throws.
 */
#include "foundation/BinaryRecords.h"
#include "mergedata/DataSheet.h"
#include "platform/MessageService.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the definition until it moves it into a sheet, so a test can still set extras
// such as DefaultValue or Width first. The name goes through Sjis because the sheet compares names
// as Shift-JIS bytes, while these literals are UTF-8.
std::unique_ptr<TDataSheetFieldDef> Field(const char* utf8Name, uint8_t kind = dfkText, int32_t option = dfoNone,
                                          const char* param = "")
{
    auto def = std::make_unique<TDataSheetFieldDef>();
    def->Name = Sjis(utf8Name);
    def->Kind = kind;
    def->Option = option;
    def->OptionParam = param;
    return def;
}

class DataSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override { SetMessageService(nullptr); }

    // Not owned: it points into the service handed over in SetUp, and may be used only while that
    // service is installed.
    TRecordingMessageService* messages = nullptr;
};

struct IntegerCase {
    const char* inputUtf8;
    const char* stored;
    const char* why;
};

// The first two rows together pin down rounding half to even: 12.5 gives 12 and 13.5 gives 14,
// where rounding halves up would give 13 and 14, and cutting off the fraction 12 and 13.
const IntegerCase kIntegers[] = {
    {"　１２.５", "12", "full-width digits with a leading blank; 12.5 rounds to even"},
    {"13.5", "14", "halves go to the even neighbour"},
    {"-3.6", "4", "the absolute value is kept"},
    {"abc", "0", "no digits"},
    {"", "0", "empty text"},
    {"1-2", "0", "not a number once reduced"},
    {"￥1,234", "1234", "currency sign and separators dropped"},
};

TEST_F(DataSheetTest, IntegerFieldsStoreTheirAbsoluteRoundedNumber)
{
    TDataSheet sheet;
    sheet.FieldDefs().Add(Field("数", dfkInteger));
    // One record serves every case, so a text without a number must overwrite the value before it:
    // "abc" has to turn the stored "4" into "0", not leave it.
    TDataSheetRecord& record = sheet.AppendNewRecord();
    for (const auto& c : kIntegers) {
        SCOPED_TRACE(c.why);
        record.SetValue(0, Sjis(c.inputUtf8));
        EXPECT_EQ(record.GetValue(0), c.stored);
    }
}

TEST_F(DataSheetTest, IdsComeFromLastIdAndSurviveDeletion)
{
    TDataSheet sheet;
    sheet.FieldDefs().Add(Field("名前"));
    EXPECT_EQ(sheet.AppendNewRecord().Id, 1);
    // Deleting gives no ID back. LastId stays at 1 with no records left, so the next record gets
    // 2, and the one after it 3 although it is inserted at the front: IDs follow creation, not
    // position.
    sheet.DeleteRecord(0);
    EXPECT_EQ(sheet.RecordCount(), 0);
    EXPECT_EQ(sheet.LastId, 1);
    EXPECT_EQ(sheet.AppendNewRecord().Id, 2);
    EXPECT_EQ(sheet.InsertRecord(0, sheet.CreateRecord()).Id, 3);
    EXPECT_EQ(sheet.GetRecord(0).Id, 3);
}

// Each call runs on a new sheet with one field and one record, so 0 is the only valid index.
// Inserting at 1 is an error too: an insert needs an existing element at its position, and growing
// at the end is left to AppendNewRecord and AddField.
struct IndexErrorCase {
    std::function<void(TDataSheet&)> call;
    const char* message;
};

TEST_F(DataSheetTest, IndexErrorsNameTheMethodAndIndex)
{
    const IndexErrorCase cases[] = {
        {[](TDataSheet& s) { s.InsertRecord(1, s.CreateRecord()); }, "Index Error in TDataSheetRecordset.InsertRecord(1)"},
        {[](TDataSheet& s) { s.GetRecord(-1); }, "Index Error in TDataSheetRecordset.GetRecord(-1)"},
        {[](TDataSheet& s) { s.DeleteRecord(5); }, "Index Error in TDataSheetRecordset.DeleteRecord(5)"},
        {[](TDataSheet& s) { s.GetRecord(0).GetValue(1); }, "Index Error in TDataSheetRecord.GetValue(1)"},
        {[](TDataSheet& s) { s.GetRecord(0).SetValue(2, "x"); }, "Index Error in TDataSheetRecord.SetValue(2)"},
        {[](TDataSheet& s) { s.FieldDefs().GetFieldDef(1); }, "Index Error in TDataSheetFieldDefs.GetFieldDef(1)"},
        {[](TDataSheet& s) { s.InsertField(1, Field("x"), ""); }, "Index Error in TDataSheetFieldDefs.InsertField(1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TDataSheet sheet;
        sheet.FieldDefs().Add(Field("a"));
        sheet.AppendNewRecord();
        try {
            c.call(sheet);
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // The failed inserts had already been given a new record or field definition, so unchanged
        // counts show that neither was kept.
        EXPECT_EQ(sheet.RecordCount(), 1);
        EXPECT_EQ(sheet.FieldDefs().Count(), 1);
    }
}

TEST_F(DataSheetTest, FieldsAddInsertAndDeleteAcrossRecords)
{
    TDataSheet sheet;
    sheet.FieldDefs().Add(Field("a"));
    TDataSheetRecord& r = sheet.AppendNewRecord();
    r.SetValue(0, "A");
    sheet.AddField(Field("c"));
    // The record existed before the field did; adding a field must give it a second value slot, or
    // the SetValue(1) that follows would be out of range.
    EXPECT_EQ(r.ValueCount(), 2);
    r.SetValue(1, "C");
    // The last argument is the value existing records receive in the new field. "C" moves from
    // index 1 to 2 to make room, so values stay in step with their definitions.
    sheet.InsertField(1, Field("b"), "B");
    EXPECT_EQ(sheet.IndexOfFieldName("b"), 1);
    EXPECT_EQ(r.GetValue(1), "B");
    EXPECT_EQ(r.GetValue(2), "C");
    sheet.DeleteField(0);
    EXPECT_EQ(r.GetValue(0), "B");
    EXPECT_EQ(sheet.IndexOfFieldName("a"), -1);
    EXPECT_EQ(sheet.IndexOfFieldName("B"), -1); // exact comparison
}

TEST_F(DataSheetTest, StampFields)
{
    TDataSheet sheet;
    sheet.FieldDefs().Add(Field("作成", dfkText, dfoStamp, "NEW"));
    sheet.FieldDefs().Add(Field("更新", dfkText, dfoStamp, "UPD"));
    TDataSheetRecord& r = sheet.AppendNewRecord();
    EXPECT_EQ(r.GetValue(0), QStringToSjis(FormatDateTimeFixed(r.CreatedAt)));
    // The "UPD" stamp stays empty on a new record; only the "NEW" stamp is filled when the record
    // is made.
    EXPECT_EQ(r.GetValue(1), "");
    r.UpdatedAt = r.CreatedAt;
    sheet.UpdateAutoFields(r);
    EXPECT_EQ(r.GetValue(1), ""); // updated at its creation time: nothing to show
    // Day 40389 counted from 1899/12/30 is 2010/07/30, and the half day is 12:00:00.
    // UpdateAutoFields returns true here, where it has a new text to store.
    r.UpdatedAt = 40389.5;
    EXPECT_TRUE(sheet.UpdateAutoFields(r));
    EXPECT_EQ(r.GetValue(1), "2010/07/30 12:00:00");
}

TEST_F(DataSheetTest, IntegerDefaultAndSerialNumbers)
{
    TDataSheet sheet;
    auto qty = Field("数量", dfkInteger);
    qty->DefaultValue = "1";
    sheet.FieldDefs().Add(std::move(qty));
    sheet.FieldDefs().Add(Field("番号", dfkText, dfoSerialNumber, "\"No.\"0000"));
    // With LastId at 6 the new record gets ID 7. The quoted part of the pattern is copied as it
    // stands and 0000 pads the number to four digits, giving No.0007.
    sheet.LastId = 6;
    TDataSheetRecord& r = sheet.AppendNewRecord();
    EXPECT_EQ(r.Id, 7);
    EXPECT_EQ(r.GetValue(0), "1");
    EXPECT_EQ(r.GetValue(1), "No.0007");
}

// Expects an empty sheet, since it addresses its two fields as 0 and 1. Returning the same sheet
// lets a caller chain SaveToStream to it.
TDataSheet& Populated(TDataSheet& sheet)
{
    sheet.FieldDefs().Add(Field("氏名"));
    auto photo = Field("写真", dfkImage);
    photo->Width = 120;
    photo->DisplayFormat = "fmt";
    photo->InputMode = 3;
    sheet.FieldDefs().Add(std::move(photo));
    TDataSheetRecord& a = sheet.AppendNewRecord();
    a.SetValue(0, Sjis("山田　太郎"));
    // The zero byte inside the image would reveal a save or load that treated it as text ending at
    // zero.
    a.SetImageValue(1, std::make_shared<TDataSheetImage>(TDataSheetImage{0x42, 0x4D, 0x00, 0xFF}));
    a.CreatedAt = 40389.5;
    a.UpdatedAt = 40390.25;
    TDataSheetRecord& b = sheet.AppendNewRecord();
    b.CreatedAt = 40000;
    sheet.LinkLabelHistories = {"L1", Sjis("ラベル２")};
    sheet.GridCol = 2;
    sheet.GridTopRow = 3;
    sheet.SortFields = {{1, true}, {0, false}};
    return sheet;
}

TEST_F(DataSheetTest, RecordRoundTripsByteForByte)
{
    TDataSheet sheet;
    const Bytes bytes = Written([&](TStream& s) { Populated(sheet).SaveToStream(s); });
    TDataSheet back;
    TMemoryStream in(bytes);
    ASSERT_TRUE(back.LoadFromStream(in));
    EXPECT_EQ(in.Remaining(), 0);
    // Saving the loaded sheet again and comparing all bytes also covers what is not checked singly
    // below, such as the grid position and the label histories.
    EXPECT_EQ(Written([&](TStream& s) { back.SaveToStream(s); }), bytes);
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.GetRecord(0).GetValue(0), Sjis("山田　太郎"));
    ASSERT_NE(back.GetRecord(0).GetImageValue(1), nullptr);
    EXPECT_EQ(*back.GetRecord(0).GetImageValue(1), (TDataSheetImage{0x42, 0x4D, 0x00, 0xFF}));
    EXPECT_EQ(back.GetRecord(1).GetImageValue(1), nullptr);
    EXPECT_EQ(back.GetRecord(0).Id, 1);
    EXPECT_EQ(back.LastId, 2);
    EXPECT_EQ(back.SortFields, sheet.SortFields);
    EXPECT_EQ(back.FieldDefs().GetFieldDef(1).Width, 120);
}

TEST_F(DataSheetTest, RecordLayoutOfAnEmptySheet)
{
    TDataSheet sheet;
    // Numbers are little-endian and a text is preceded by its length in four bytes: 06 00 00 00
    // for the six letters, then 64 00, which is 100.
    EXPECT_EQ(ToHex(Written([&](TStream& s) { sheet.SaveToStream(s); })),
              "06 00 00 00 48 50 53 44 53 31 64 00 "   // "HPSDS1", 100
              "64 00 00 00 00 00 "                     // definitions: 100, 0, count 0
              "00 00 00 00 00 00 "                     // linked labels: 0, count 0
              "64 00 01 00 00 00 00 00 00 00 00 00 "   // recordset: 100, flags 1, LastId 0, 0 records
              "00 00 01 00 01 00 01 00 01 00 00 00");  // 0, grid 1 1 1 1, no sort fields
}

TEST_F(DataSheetTest, ValueFlagsMarkEmptyTextAndImages)
{
    TDataSheet sheet;
    sheet.FieldDefs().Add(Field("a"));
    TDataSheetRecord& r = sheet.AppendNewRecord();
    r.SetValue(0, "");
    const Bytes bytes = Written([&](TStream& s) { r.SaveToStream(s); });
    // ... word count 1, flags 0 (empty, no image), empty string
    EXPECT_EQ(ToHex(Bytes(bytes.end() - 8, bytes.end())), "01 00 00 00 00 00 00 00");
}

TEST_F(DataSheetTest, OtherSignatureOrNewerVersionIsRefusedWithAMessage)
{
    struct Case {
        const char* hex;
        const char* messageUtf8;
    } cases[] = {
        {"06 00 00 00 48 50 53 44 53 32 64 00", "ファイルの形式が違うため読み出せません。"},
        {"06 00 00 00 48 50 53 44 53 31 65 00", "データのバージョンが違います"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messageUtf8);
        // Both cases run inside one test and share the recorder, so the first case's message must
        // go before the second is counted.
        messages->Shown.clear();
        TDataSheet sheet;
        Populated(sheet);
        TMemoryStream in(HexBytes(c.hex));
        EXPECT_FALSE(sheet.LoadFromStream(in));
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(messages->Shown[0].Text, Sjis(c.messageUtf8));
        EXPECT_EQ(sheet.RecordCount(), 2); // the sheet is left as it was
    }
}

TEST_F(DataSheetTest, InnerVersionWordsRaiseTheirTexts)
{
    TDataSheet sheet;
    const Bytes good = Written([&](TStream& s) { Populated(sheet).SaveToStream(s); });
    // Offsets of the inner version words in the populated record.
    const size_t defsWord = 12;
    // The head takes 4 + 6 + 2 = 12 bytes, and the definitions start with three words, 6 bytes, so
    // the first definition begins at 12 + 6 = 18.
    const size_t firstDefWord = 18;
    struct Case {
        size_t offset;
        const char* messageUtf8;
    } cases[] = {
        {defsWord, "ファイルのバージョンが異なります。"},
        {firstDefWord, "フィールド構造のバージョンが異なります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messageUtf8);
        Bytes bad = good;
        // The definitions word normally holds 100, so 99 shows that a lower version is refused as
        // well as a higher one.
        bad[c.offset] = 99;
        TDataSheet target;
        TMemoryStream in(bad);
        try {
            target.LoadFromStream(in);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), Sjis(c.messageUtf8));
        }
    }
}

TEST_F(DataSheetTest, TruncatedOrOversizedRecordsFailCleanly)
{
    TDataSheet sheet;
    const Bytes good = Written([&](TStream& s) { Populated(sheet).SaveToStream(s); });
    // Steps of seven bytes place the cuts in different parts of the layout, beginning with an
    // empty stream and one that ends inside the signature. All of them must throw rather than
    // return false.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        TDataSheet target;
        TMemoryStream in(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        EXPECT_THROW(target.LoadFromStream(in), Exception) << "cut at " << cut;
    }
    // A record count far beyond the bytes left is refused before anything is made.
    Bytes huge = HexBytes("06 00 00 00 48 50 53 44 53 31 64 00 64 00 00 00 00 00 00 00 00 00 00 00 "
                          "64 00 01 00 00 00 00 00 FF FF FF 7F");
    // The last four bytes claim 0x7FFFFFFF, or 2,147,483,647, records with nothing behind them.
    TDataSheet target;
    TMemoryStream in(huge);
    try {
        target.LoadFromStream(in);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), BrokenFileStructureMessage());
    }
}

TEST_F(DataSheetTest, DefaultSheetHasNineTextFieldsAndOneRecord)
{
    const auto sheet = TDataSheet::CreateDefault();
    ASSERT_EQ(sheet->FieldDefs().Count(), 9);
    // Names count from 1 and indexes from 0, so the ninth field, 項目9, is at index 8.
    EXPECT_EQ(sheet->FieldDefs().GetFieldDef(0).Name, Sjis("項目1"));
    EXPECT_EQ(sheet->FieldDefs().GetFieldDef(8).Name, Sjis("項目9"));
    EXPECT_EQ(sheet->FieldDefs().GetFieldDef(4).Kind, dfkText);
    EXPECT_EQ(sheet->RecordCount(), 1);
}

} // namespace
