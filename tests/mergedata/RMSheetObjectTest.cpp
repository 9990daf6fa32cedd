/*
 * Checks how a design file stores what the product's sheet adds to the base sheet: a merge
 * binding, the label-face merge mode and a data sheet. The fixture makes the sheet manager build
 * the product's class, so that new and reopened sheets both carry the merge extension. Most tests
 * fill a sheet, save it, compare bytes at computed offsets, open the bytes again and save once
 * more, expecting the same file. The binding sits between the guide lists and the histories, while
 * the data sheet sits near the end of the file. Two tests cover failure: a binding that cannot be
 * saved and a data sheet that cannot be read.
 */
#include "document/SheetTestSupport.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/RMSheetObject.h"

namespace {

// Fills the parts of a binding, with double-byte names and an empty first image link, so that a
// field written or read in the wrong order shows up. The password is set so that a test can see it
// does not come back from the file.
std::unique_ptr<TPutinInfo> BoundInfo(TPutinEngineCode engine, uint8_t kind)
{
    auto info = std::make_unique<TPutinInfo>();
    info->Database = TPutinDatabase::CreateForEngine(engine);
    info->Database->Kind = kind;
    info->Database->Path = "/home/user/list.csv";
    info->Database->UserName = "scott";
    info->Database->Password = "tiger";
    auto sql = std::make_unique<TEasySQL>();
    sql->TableName = Sjis("住所録.csv");
    sql->FieldList.Add(Sjis("氏名"), 1, nullptr);
    sql->SortKeys = {{Sjis("氏名"), false}};
    info->SQLSetting = std::move(sql);
    info->QuantityField = Sjis("枚数");
    info->ImageLinkFields = {"", "PHOTO"};
    return info;
}

class RMSheetObjectTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        // Has to be set before a test makes or opens a sheet. With another class the cast in RM
        // would throw std::bad_cast.
        SheetManager().SheetClass = TRMSheetObject::ClassInfo();
    }

    TRMSheetObject& RM(TSheetObject& sheet) { return dynamic_cast<TRMSheetObject&>(sheet); }

    // Offset of the save flags: after the header and the 12-label paper record.
    static size_t FlagsAt() { return 8 + HexBytes(kGrid12Record).size(); }
};

TEST_F(RMSheetObjectTest, TheProductSheetIsTheManagersClassAndCarriesTheMergeExtension)
{
    auto sheet = NewSheet(Grid12());
    ASSERT_NE(dynamic_cast<TRMSheetObject*>(sheet.get()), nullptr);
    EXPECT_EQ(RM(*sheet).PutinExt().Sheet, sheet.get());
    EXPECT_EQ(RM(*sheet).PutinExt().PutinInfo(), nullptr);
}

TEST_F(RMSheetObjectTest, WithoutBindingNothingIsAddedToTheBaseFile)
{
    auto sheet = NewSheet(Grid12());
    // After header and paper come flags 0x6000, the grid step, two empty guide lists, the empty
    // histories, a face count of 1 and the empty face. The trailer is word 2 and 150 (0x96) in
    // four bytes.
    const std::string expected = std::string("56 52 4B 2D 44 54 90 01 ") + kGrid12Record +
                                 " 00 60 00 00  00 00 F4 01 00 00  00 00 00 00  00 00 00 00  00 00 00 00 00 00"
                                 " 01 00 " + kEmptyFaceRecord + " 02 00 96 00 00 00";
    EXPECT_EQ(ToHex(SavedBytes(*sheet)), ToHex(HexBytes(expected)));
}

TEST_F(RMSheetObjectTest, ABindingOfEveryEngineIsStoredAfterWordOneAndReadBack)
{
    const struct {
        TPutinEngineCode engine;
        uint8_t kind;
    } cases[] = {
        {ecBdeNative, dkBdeSchema}, {ecBdeOdbc, dkText},        {ecBdeAlias, dkBdeAlias}, {ecBdeDsn, dkOdbcDataSource},
        {ecDaoNative, dkAccess},    {ecDataSheet, dkDataSheet}, {ecTextEngine, dkText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.engine));
        auto sheet = NewSheet(Grid12());
        RM(*sheet).PutinExt().SetPutinInfo(BoundInfo(c.engine, c.kind));
        const Bytes record = Written([&](TStream& s) { RM(*sheet).PutinExt().PutinInfo()->SaveToStream(s); });
        const Bytes bytes = SavedBytes(*sheet);

        // flags 0x6200, grid step, two empty guide lists, then word 1 and the binding
        const size_t at = FlagsAt();
        EXPECT_EQ(ToHex(Bytes(bytes.begin() + at, bytes.begin() + at + 4)), "00 62 00 00");
        const size_t ext = at + 4 + 6 + 4 + 4;
        EXPECT_EQ(ToHex(Bytes(bytes.begin() + ext, bytes.begin() + ext + 2)), "01 00");
        EXPECT_EQ(ToHex(Bytes(bytes.begin() + ext + 2, bytes.begin() + ext + 2 + record.size())), ToHex(record));
        EXPECT_EQ(ToHex(Bytes(bytes.begin() + ext + 2 + record.size(), bytes.begin() + ext + 2 + record.size() + 6)),
                  "00 00 00 00 00 00")
            << "the histories follow the binding";

        auto back = OpenBytes(bytes);
        ASSERT_NE(back, nullptr) << ShownTexts();
        const TPutinInfo* info = RM(*back).PutinExt().PutinInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Database->EngineCode(), c.engine);
        // The password is empty after loading, yet the second save below gives the same bytes, so
        // what is stored does not depend on it.
        EXPECT_TRUE(info->Database->Password.empty());
        EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
    }
}

TEST_F(RMSheetObjectTest, LabelFaceMergeModeIsBitEightAndNeedsNoBinding)
{
    auto sheet = NewSheet(Grid12(), {0, 1, 0, 0, 0, 1});
    RM(*sheet).PutinExt().LibraryPlacement = 1;
    // 0xE104 is the 0x6000 of a plain sheet, 0x8004 for this layout and 0x0100 for the mode. The
    // 0x0200 that marks a binding stays clear, so the reader expects none.
    EXPECT_EQ(sheet->GetSaveFlags(), 0xE104u);
    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(RM(*back).PutinExt().LibraryPlacement, 1);
    EXPECT_EQ(RM(*back).PutinExt().PutinInfo(), nullptr);
    EXPECT_EQ(SavedBytes(*back, "again.PMD"), bytes);
}

TEST_F(RMSheetObjectTest, ABindingWithoutDatabaseFailsTheSaveAndKeepsNoFile)
{
    auto sheet = NewSheet(Grid12());
    RM(*sheet).PutinExt().SetPutinInfo(std::make_unique<TPutinInfo>());
    const AnsiString path = PathOf("x.PMD");
    // The exception from the binding ends inside SaveToFile, which turns it into one message and a
    // false result and leaves no partly written file behind.
    EXPECT_FALSE(sheet->SaveToFile(path));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("セーブできませんでした\r") + "TPutinInfo.SaveToStream");
    EXPECT_FALSE(QFileInfo::exists(SjisToQString(path)));
}

TEST_F(RMSheetObjectTest, TheDefaultDataSheetIsStoredInTheTrailerAndReadBack)
{
    auto sheet = NewSheet(Grid12());
    // The first request creates the data sheet with nine fields and one record. Once it exists,
    // the trailer starts with word 3 instead of 2 and holds the record before the closing value.
    TDataSheet& data = GetSheetDataSheet(*sheet);
    ASSERT_EQ(data.FieldDefs().Count(), 9);
    EXPECT_EQ(data.FieldDefs().GetFieldDef(0).Name, Sjis("項目1"));
    EXPECT_EQ(data.FieldDefs().GetFieldDef(8).Name, Sjis("項目9"));
    EXPECT_EQ(data.RecordCount(), 1);
    data.GetRecord(0).SetValue(2, Sjis("山田"));

    const Bytes bytes = SavedBytes(*sheet);
    const Bytes record = Written([&](TStream& s) { data.SaveToStream(s); });
    const std::string tail = "03 00 " + ToHex(record) + " 96 00 00 00";
    const std::string all = ToHex(bytes);
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);

    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    ASSERT_TRUE(back->HasDataSheet());
    EXPECT_EQ(GetSheetDataSheet(*back).GetRecord(0).GetValue(2), Sjis("山田"));
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

TEST_F(RMSheetObjectTest, ADataSheetOfANewerVersionIsReportedAndTheDesignStillOpens)
{
    auto sheet = NewSheet(Grid12());
    GetSheetDataSheet(*sheet);
    sheet->TrailerValue = 9;
    Bytes bytes = SavedBytes(*sheet);
    const Bytes record = Written([&](TStream& s) { GetSheetDataSheet(*sheet).SaveToStream(s); });
    // Counted from the end: the 4-byte trailer value and the data sheet's record lead back to the
    // record's start, and the version lies 10 bytes into it. The trailer value was set to 9 so
    // that the 150 found after loading can only be the default.
    const size_t version = bytes.size() - 4 - record.size() + 4 + 6;
    bytes[version] = 101;
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "データのバージョンが違います");
    EXPECT_EQ(back->TrailerValue, 150) << "the bytes after a refused data sheet are not read";
}

TEST_F(RMSheetObjectTest, ADesignWithEveryRecordKindRoundTrips)
{
    auto sheet = NewSheet(MakeGridPaper(3, 2), {0, 1, 1, 1, 1, 1});
    sheet->VerticalGuides.AddItem().Value = 100;
    sheet->HorizontalGuides.AddItem().Value = 200;
    sheet->LinkDataSheetHistories.Paths = {"/d/a.csv"};
    RM(*sheet).PutinExt().SetPutinInfo(BoundInfo(ecDataSheet, dkDataSheet));
    RM(*sheet).PutinExt().LibraryPlacement = 1;
    GetSheetDataSheet(*sheet).GetRecord(0).SetValue(0, "x");
    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_EQ(back->FrontCards().Count(), 6);
    EXPECT_EQ(back->BackCards().Count(), 6);
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));

    auto copy = back->Clone();
    ASSERT_NE(dynamic_cast<TRMSheetObject*>(copy.get()), nullptr);
    // A clone must own a binding of its own; with a shared one, both sheets would hold the same
    // object.
    EXPECT_NE(RM(*copy).PutinExt().PutinInfo(), RM(*back).PutinExt().PutinInfo());
    EXPECT_EQ(RM(*copy).PutinExt().PutinInfo()->Database->EngineCode(), ecDataSheet);
}

} // namespace
