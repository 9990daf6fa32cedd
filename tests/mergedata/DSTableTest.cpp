// The data sheet as a dataset: the current design's sheet read live through the table of the
// reserved names, and a data-sheet binding merging it like any table.

#include "app/AppTestSupport.h"
#include "document/SheetTestSupport.h"
#include "mergedata/DSTable.h"
#include "mergedata/DataSheet.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "mergedata/SQLSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Tests that fill the data sheet of the current design, open a TDSTable on it through the reserved
// path and table names, and check what the table reports. Values go in through the sheet as text
// and come out as typed fields, blob streams or merged label texts. The fixture holds one design,
// its data sheet and one connection for each test, so a change made through the sheet is what the
// open table reads next. The last test takes the longer way, through a binding that opens the same
// sheet as a merge source.
struct FieldSpec {
    const char* name;
    uint8_t kind;
    const char* displayFormat;
};

// Destruction runs against the order of declaration, so the connection goes before the main
// control and the temporary home goes last. Tables are locals of the test bodies and are gone
// before any of them.
class DSTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(Grid12(), {});
        // Taken before the move below: the sheet list then owns the design, and this pointer and
        // data only borrow from it.
        design = sheet.get();
        main.OpenSheetList()->AddSheet(std::move(sheet));
        data = &GetSheetDataSheet(*design);
        data->Clear();
        // Record ids are counted on from here, so the first record added gets id 1; the bookmark
        // test relies on it.
        data->LastId = 0;
        // Index 0 each time, because the remaining fields move down after a deletion.
        while (data->FieldDefs().Count() > 0)
            data->DeleteField(0);
    }

    void AddFields(std::initializer_list<FieldSpec> fields)
    {
        for (const FieldSpec& f : fields) {
            auto def = std::make_unique<TDataSheetFieldDef>();
            def->Name = Sjis(f.name);
            def->Kind = f.kind;
            def->DisplayFormat = Sjis(f.displayFormat);
            data->AddField(std::move(def));
        }
    }

    // Values fill the fields from the left, and fields beyond the list stay unset. The reference
    // stays good while further records are appended.
    TDataSheetRecord& AddRecord(std::initializer_list<const char*> values)
    {
        TDataSheetRecord& record = data->AppendNewRecord();
        int i = 0;
        for (const char* value : values)
            record.SetValue(i++, Sjis(value));
        return record;
    }

    // A table of the reserved names on the connection, not yet open.
    std::unique_ptr<TDSTable> Table(const AnsiString& path = TDataSheetDatabase::InnerPath(),
                                    const AnsiString& name = TDataSheetDatabase::InnerTable())
    {
        // All tables of a test share this connection, so a later call also changes the path for a
        // table made earlier.
        connection.DBPath = path;
        connection.Connected = true;
        auto table = std::make_unique<TDSTable>();
        table->SetDatabase(&connection);
        table->SetTableName(name);
        return table;
    }

    TTempHome home;
    TRecordedMessages messages;
    TTestMainControl main;
    TSheetObject* design = nullptr;
    TDataSheet* data = nullptr;
    TDSDatabase connection;
};

// With no records the table is at its beginning and its end at once. The source is held only
// between Open and Close.
TEST_F(DSTableTest, AnEmptySheetOpensAtTheEnd)
{
    AddFields({{"名前", dfkText, ""}});
    auto table = Table();
    table->Open();
    EXPECT_TRUE(table->Active());
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_EQ(table->Source(), data);
    table->Close();
    EXPECT_EQ(table->Source(), nullptr);
    EXPECT_EQ(data->FieldDefs().Count(), 1) << "closing leaves the sheet alone";
}

TEST_F(DSTableTest, FieldDefinitionsFollowTheKinds)
{
    // The plain kinds come first, then kind 10, which has no field type, then 128 added to a known
    // kind, which still gives an integer, and kind 5, which reads as text.
    AddFields({{"文字", dfkText, ""},
               {"数値", dfkNumber, ""},
               {"日付", dfkDate, ""},
               {"メモ", dfkMemo, ""},
               {"画像", dfkImage, ""},
               {"整数", dfkInteger, ""},
               {"不明", 10, ""},
               {"整数2", 128 + dfkInteger, ""},
               {"郵便", 5, ""}});
    struct Expected {
        TFieldType type;
        int32_t size;
    };
    // Number and date are strings of 255 like text, since the table hands out their display text
    // and not a numeric or date value.
    const Expected expected[] = {{ftString, 255}, {ftString, 255}, {ftString, 255},
                                 {ftMemo, 0},     {ftBlob, 0},     {ftInteger, 0},
                                 {ftUnknown, 0},  {ftInteger, 0},  {ftString, 255}};
    auto table = Table();
    table->Open();
    ASSERT_EQ(table->FieldDefs().Count(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const TFieldDef& def = table->FieldDefs()[i];
        EXPECT_EQ(def.Name, data->FieldDefs().GetFieldDef(i).Name);
        EXPECT_EQ(def.DataType, expected[i].type);
        EXPECT_EQ(def.Size, expected[i].size);
        // Numbers start at 1 and count the unknown kind too, so the integer after it has number 8
        // although it is only the seventh field created.
        EXPECT_EQ(def.FieldNo, i + 1);
        EXPECT_FALSE(def.Required);
    }
    EXPECT_EQ(table->FieldCount(), 8) << "no field of the unknown kind";
}

TEST_F(DSTableTest, ValuesReadAsTheirTypes)
{
    AddFields({{"日付", dfkDate, "yyyy\"年\"m\"月\"d\"日\""},
               {"数", dfkInteger, ""},
               {"金額", dfkNumber, "<COMMA>\r0\r1\r<SHOW>\r\r円"},
               {"メモ", dfkMemo, ""},
               {"画像", dfkImage, ""}});
    // Four values for five fields: the image is no text and is set on its own in the next line.
    TDataSheetRecord& record = AddRecord({"2010/7/30", "12", "-1234", "一行目\r\n二行目"});
    record.SetImageValue(4, std::make_shared<TDataSheetImage>(TDataSheetImage{0x89, 'P', 'N', 'G'}));
    AddRecord({"いつか", "", "abc"});
    auto table = Table();
    table->Open();
    EXPECT_EQ(table->Fields(0).DataType(), ftString);
    EXPECT_EQ(table->Fields(0).AsString(), Sjis("2010年7月30日"));
    EXPECT_EQ(table->Fields(1).AsInteger(), 12);
    EXPECT_EQ(table->Fields(2).AsString(), Sjis("(1,234)円"));
    EXPECT_EQ(table->Fields(3).AsString(), Sjis("一行目\r\n二行目"));
    auto memo = table->CreateBlobStream(table->Fields(3));
    // The size counts Shift-JIS bytes: six characters of two bytes and the line break make 14.
    EXPECT_EQ(memo->GetSize(), static_cast<int64_t>(Sjis("一行目\r\n二行目").size()));
    auto image = table->CreateBlobStream(table->Fields(4));
    Bytes bytes(static_cast<size_t>(image->GetSize()));
    image->Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(bytes, (Bytes{0x89, 'P', 'N', 'G'}));

    table->Next();
    // A text that can't be read as the date or number of its field shows the error text, while an
    // empty integer reads 0.
    EXPECT_EQ(table->Fields(0).AsString(), Sjis("ｴﾗｰ"));
    EXPECT_EQ(table->Fields(1).AsInteger(), 0);
    EXPECT_EQ(table->Fields(2).AsString(), Sjis("ｴﾗｰ"));
    EXPECT_EQ(table->CreateBlobStream(table->Fields(4))->GetSize(), 0) << "no image";
}

// The field is filled as text and turned into an integer before the table opens, so the table
// meets values that don't fit the kind. 12.5 gives 0 and is not cut to 12.
TEST_F(DSTableTest, AnIntegerFieldHoldingNoIntegerReadsZero)
{
    AddFields({{"数", dfkText, ""}});
    AddRecord({"12.5"});
    AddRecord({"99999999999"});
    data->FieldDefs().GetFieldDef(0).Kind = dfkInteger; // a value stored before the kind changed
    auto table = Table();
    table->Open();
    EXPECT_EQ(table->Fields(0).AsInteger(), 0);
    table->Next();
    EXPECT_EQ(table->Fields(0).AsInteger(), 0) << "beyond 32 bits";
}

TEST_F(DSTableTest, LongDisplayTextsAreCutOnACharacter)
{
    AddFields({{"長文", dfkText, ""}});
    std::string kana, mixed = "a", ascii(300, 'x');
    for (int i = 0; i < 150; ++i)
        kana += "あ";
    // The single byte in front shifts every two-byte character by one, so the limit falls between
    // two characters: 1 + 127 * 2 = 255, and nothing is lost to rounding.
    mixed += kana;
    for (const char* value : {kana.c_str(), mixed.c_str(), ascii.c_str()})
        AddRecord({value});
    auto table = Table();
    table->Open();
    const AnsiString kanaValue = table->Fields(0).AsString();
    EXPECT_EQ(kanaValue.size(), 254u) << "the 128th あ would end past byte 255";
    EXPECT_EQ(kanaValue, Sjis(kana).substr(0, 254));
    table->Next();
    EXPECT_EQ(table->Fields(0).AsString(), Sjis(mixed).substr(0, 255));
    table->Next();
    EXPECT_EQ(table->Fields(0).AsString(), AnsiString(255, 'x'));
}

// A bookmark is the record's id as decimal text, not its position, so it still finds the record
// after others are deleted.
TEST_F(DSTableTest, NavigationAndBookmarks)
{
    AddFields({{"名前", dfkText, ""}});
    for (const char* name : {"A", "B", "C"})
        AddRecord({name});
    data->DeleteRecord(0); // ids 2 and 3 remain
    AddRecord({"D"});      // id 4
    auto table = Table();
    table->Open();
    std::string names;
    for (; !table->Eof(); table->Next())
        names += table->Fields(0).AsString() + table->Bookmark();
    EXPECT_EQ(names, "B2C3D4");
    table->Last();
    EXPECT_EQ(table->Fields(0).AsString(), "D");
    table->Prior();
    EXPECT_EQ(table->Fields(0).AsString(), "C");
    EXPECT_EQ(table->Cursor(), 1);

    // Id 2 now stands at position 0, which shows that the id is looked up; as a position, 2 would
    // be D.
    table->SetBookmark("2");
    EXPECT_EQ(table->Fields(0).AsString(), "B");
    EXPECT_EQ(table->Cursor(), 0);
    // An id deleted above, one not yet given out, and two texts that are no number are refused
    // with the same message.
    for (const char* missing : {"1", "99", "x", ""}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(MessageOf([&] { table->SetBookmark(missing); }), "InternalGotoBookmark Not seek record");
    }
    EXPECT_EQ(table->Fields(0).AsString(), "B") << "a failed move stays";
}

TEST_F(DSTableTest, TheLiveSheetShowsEditsWithoutReopening)
{
    AddFields({{"名前", dfkText, ""}});
    AddRecord({"A"});
    TDataSheetRecord& second = AddRecord({"B"});
    auto table = Table();
    table->Open();
    data->GetRecord(0).SetValue(0, "A2");
    EXPECT_EQ(table->Fields(0).AsString(), "A2");
    AddRecord({"C"});
    EXPECT_EQ(table->RecordCount(), 3);
    table->Next();
    // Makes sure that position 1 is the record the table has just moved to, so that the deletion
    // hits the one shown.
    EXPECT_EQ(&second, &data->GetRecord(1));
    data->DeleteRecord(1); // the record shown
    EXPECT_TRUE(table->Fields(0).IsNull()) << "a deleted record has no values";
    // After the deletion the sheet holds A2 and C, so one step from the start reaches C.
    table->First();
    table->Next();
    EXPECT_EQ(table->Fields(0).AsString(), "C");
    table->Next();
    EXPECT_TRUE(table->Eof());
    // From the back, so that the first deletion doesn't move the other record.
    data->DeleteRecord(1);
    data->DeleteRecord(0);
    table->First();
    EXPECT_TRUE(table->Eof()) << "all records deleted meanwhile";
}

// Each way of writing through the table raises its own message, and the sheet keeps its one record
// unchanged.
TEST_F(DSTableTest, EditingIsRefused)
{
    AddFields({{"名前", dfkText, ""}});
    AddRecord({"A"});
    auto table = Table();
    table->Open();
    EXPECT_EQ(MessageOf([&] { table->AppendRecord({AnsiString("B")}); }), "InternalAddRecord Not Supported");
    EXPECT_EQ(MessageOf([&] { table->Delete(); }), "InternalDelete Not Supported");
    EXPECT_EQ(MessageOf([&] { table->Post(); }), "InternalPost Not Supported");
    EXPECT_EQ(MessageOf([&] { table->SetFieldValue(table->Fields(0), AnsiString("B")); }),
              "SetFieldData Not Supported");
    EXPECT_EQ(data->RecordCount(), 1);
    EXPECT_EQ(data->GetRecord(0).GetValue(0), "A");
}

TEST_F(DSTableTest, OpeningChecksThePathAndTable)
{
    AddFields({{"名前", dfkText, ""}});
    struct OpenCase {
        AnsiString path;
        AnsiString table;
        const char* message;
    };
    // An empty path and an empty table name have their own messages; any other wrong name reads as
    // a missing file. The last case differs from the reserved name only in its letter case, so the
    // comparison is exact.
    const OpenCase cases[] = {
        {"", "$$INNER_TABLE", "データベースパスが指定されていません"},
        {"$$INNER_PATH", "", "テーブル名が指定されていません"},
        {"/home/u/list", "$$INNER_TABLE", "ファイルがありません。"},
        {"$$INNER_PATH", "$$inner_table", "ファイルがありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto table = Table(c.path, c.table);
        EXPECT_EQ(Utf8MessageOf([&] { table->Open(); }), c.message);
        EXPECT_FALSE(table->Active());
        EXPECT_EQ(table->Source(), nullptr);
    }
    TDSTable unbound;
    unbound.SetTableName(TDataSheetDatabase::InnerTable());
    EXPECT_EQ(Utf8MessageOf([&] { unbound.Open(); }), "ファイルがありません。") << "no database";

    auto table = Table();
    main.OpenSheetList()->SetCurrentSheet(nullptr);
    EXPECT_EQ(Utf8MessageOf([&] { table->Open(); }), "ファイルがありません。") << "no current design";
    main.OpenSheetList()->SetCurrentSheet(design);
    // The same table object opens once the design is current again: the sheet is looked up at
    // Open, and a failed attempt leaves nothing behind that blocks the next.
    table->Open();
    EXPECT_NE(MessageOf([&] { table->SetTableName("x"); }), "(nothing raised)") << "only while closed";
}

// A design bound to its own data sheet, as the binding pop-up binds it.
std::unique_ptr<TPutinInfo> DataSheetBinding()
{
    // The database is open only while the table is bound. It is closed before the binding takes it
    // over, and the test opens it again through the binding.
    auto database = OpenPutinDatabase(dkDataSheet, TDataSheetDatabase::InnerPath());
    auto setting = std::make_unique<TEasySQL>();
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and can't stand in a
    // function that returns one.
    EXPECT_TRUE(setting->BindTable(*database, TDataSheetDatabase::InnerTable()));
    database->Close();
    auto info = std::make_unique<TPutinInfo>();
    info->Database = std::move(database);
    info->SQLSetting = std::move(setting);
    return info;
}

// The label index starts at 0 and must be set before the value is requested. The lines of the
// value are joined with a slash, so a memo of two lines gives "一行目/二行目".
std::string ValueOf(TPutinInfo& info, int32_t label, const char* field)
{
    info.SetDataIndex(label);
    TStrings lines;
    info.GetFieldValue(Sjis(field), lines);
    std::string joined;
    for (const AnsiString& line : lines)
        joined += (joined.empty() ? "" : "/") + SjisToUtf8(line);
    return joined;
}

// The display formats apply in the merge too: the name gets its suffix, and the date, which has no
// format, comes out as 2010/07/30 though it was stored in another notation.
TEST_F(DSTableTest, ADesignMergesItsOwnDataSheet)
{
    AddFields({{"名前", dfkText, "\r様"}, {"日付", dfkDate, ""}, {"メモ", dfkMemo, ""}});
    AddRecord({"山田", "2010年7月30日", "一行目\r\n二行目"});
    AddRecord({"佐藤", "", ""});
    auto info = DataSheetBinding();
    // Open returns its error as text, and an empty text means success.
    ASSERT_EQ(SjisToUtf8(info->Open()), "");
    ASSERT_TRUE(info->IsOpen());
    EXPECT_EQ(info->DataCount(), 2);
    EXPECT_EQ(ValueOf(*info, 0, "名前"), "山田様");
    EXPECT_EQ(ValueOf(*info, 0, "日付"), "2010/07/30");
    EXPECT_EQ(ValueOf(*info, 0, "メモ"), "一行目/二行目");
    EXPECT_EQ(ValueOf(*info, 1, "名前"), "佐藤様");

    // Label 1 was already the current one, so the new name shows that the record is read again
    // even when the index stays the same.
    data->GetRecord(1).SetValue(0, Sjis("鈴木"));
    EXPECT_EQ(ValueOf(*info, 1, "名前"), "鈴木様") << "the next value request sees the edit";
    info->Close();
}

} // namespace
