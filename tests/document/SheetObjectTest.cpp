#include "document/SheetTestSupport.h"

#include "foundation/BinaryRecords.h"
#include "document/illust/Illust.h"
#include "foundation/FileHistory.h"
#include "support/FileSizeLimit.h"
#include "support/UnreadableFiles.h"

#include <QFileInfo>

namespace {

// A data sheet of the document tests: a marker text and a number, so that its place in the
// trailer can be seen.
class FakeDataSheet : public I_SheetDataSheet {
public:
    void SaveToStream(TStream& stream) const override
    {
        if (FailSave)
            throw EWriteError(AnsiString("disk full"));
        WriteString(stream, "FAKE");
        WriteLong(stream, Value);
    }
    bool LoadFromStream(TStream& stream) override
    {
        if (ReadString(stream) != "FAKE")
            return false;
        Value = ReadLong(stream);
        return true;
    }
    int32_t Value = 0;
    bool FailSave = false;
};

void InstallFakeDataSheet()
{
    SheetManager().DataSheetFactory = [] { return std::make_unique<FakeDataSheet>(); };
}

FakeDataSheet& FakeOf(TSheetObject& sheet)
{
    return dynamic_cast<FakeDataSheet&>(sheet.GetDataSheet());
}

const std::string kHeader = "56 52 4B 2D 44 54 90 01 ";
// Grid step 500, two empty guide lists, empty histories.
const std::string kGridGuidesHistories = " 00 00 F4 01 00 00  00 00 00 00  00 00 00 00  00 00 00 00 00 00";

class SheetObjectTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        InstallFakeDataSheet();
    }
};

TEST_F(SheetObjectTest, NewTwelveLabelDesignWithOneFaceSavesTheKnownBytes)
{
    auto sheet = NewSheet(Grid12());
    const std::string expected = kHeader + kGrid12Record + " 00 60 00 00" + kGridGuidesHistories +
                                 " 01 00 " + kEmptyFaceRecord + " 02 00 96 00 00 00";
    EXPECT_EQ(ToHex(SavedBytes(*sheet)), ToHex(HexBytes(expected)));
}

TEST_F(SheetObjectTest, TheSavedDesignReadsBackWithOneFrontFaceAndTheTrailerValue)
{
    auto sheet = NewSheet(Grid12());
    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_EQ(back->FrontCards().Count(), 1);
    EXPECT_EQ(back->BackCards().Count(), 0);
    EXPECT_EQ(back->TrailerValue, 150);
    EXPECT_EQ(back->GetPaperType()->GetLabelCount(), 12);
    EXPECT_FALSE(back->HasDataSheet());
    EXPECT_EQ(back->FileName, PathOf("in.PMD"));
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(SheetObjectTest, AnOtherTrailerValueIsReadAndWrittenAgain)
{
    auto sheet = NewSheet(Grid12());
    Bytes bytes = SavedBytes(*sheet);
    bytes[bytes.size() - 4] = 7;
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TrailerValue, 7);
    EXPECT_EQ(SavedBytes(*back, "again.PMD"), bytes);
}

TEST(SheetSaveFlags, LayoutAndGridSwitchesGoToTheirBits)
{
    struct Row {
        const char* why;
        void (*set)(TSheetObject&);
        uint32_t flags;
    };
    static const Row rows[] = {
        {"nothing set: histories and trailer", [](TSheetObject&) {}, 0x6000},
        {"rotated a quarter turn", [](TSheetObject& s) { s.Layout.Rotated = 1; }, 0x6001},
        {"a stored rotation 3 keeps both bits", [](TSheetObject& s) { s.Layout.Rotated = 3; }, 0x6003},
        {"one face per label", [](TSheetObject& s) { s.Layout.PerLabelDesigns = 1; }, 0x6004},
        {"double-sided", [](TSheetObject& s) { s.Layout.DoubleSided = 1; }, 0x6008},
        {"grid shown", [](TSheetObject& s) { s.GridVisible = true; }, 0x6010},
        {"grid snap", [](TSheetObject& s) { s.GridSnap = true; }, 0x6020},
        {"guide snap", [](TSheetObject& s) { s.GuideSnap = true; }, 0x6040},
        {"dotted-line grid", [](TSheetObject& s) { s.GridStyle = true; }, 0x6080},
        {"back-side mirror", [](TSheetObject& s) { s.Layout.BackSideMirror = 1; }, 0x7000},
        {"merge or numbering chosen", [](TSheetObject& s) { s.Layout.UsePutinNumbering = 1; }, 0xE000},
        {"column order", [](TSheetObject& s) { s.Layout.LabelOrder = 1; }, 0x01006000},
        {"column order from the right", [](TSheetObject& s) { s.Layout.LabelOrder = 2; }, 0x02006000},
        {"flags of the sheet itself are not saved",
         [](TSheetObject& s) { s.Flags = shfOldFormat | shfAddinPrinting; }, 0x6000},
    };
    for (const Row& row : rows) {
        TSheetObject sheet;
        row.set(sheet);
        EXPECT_EQ(sheet.GetSaveFlags(), row.flags) << row.why;
    }
}

TEST_F(SheetObjectTest, EveryPartOfTheBodyRoundTripsByteForByte)
{
    struct Row {
        const char* why;
        int columns, rows;
        TSheetLayout layout;
        void (*set)(TSheetObject&);
        void (*check)(const TSheetObject&);
    };
    static const Row rows[] = {
        {"guide bars on both axes", 2, 6, {},
         [](TSheetObject& s) {
             s.VerticalGuides.AddItem().Value = 1234;
             s.VerticalGuides.AddItem().Value = -5;
             s.HorizontalGuides.AddItem().Value = 700;
         },
         [](const TSheetObject& s) {
             ASSERT_EQ(s.VerticalGuides.Count(), 2);
             EXPECT_EQ(s.VerticalGuides.GetItem(0).Value, 1234);
             EXPECT_EQ(s.VerticalGuides.GetItem(1).Value, -5);
             ASSERT_EQ(s.HorizontalGuides.Count(), 1);
             EXPECT_EQ(s.HorizontalGuides.GetItem(0).Value, 700);
         }},
        {"one face per label", 2, 6, {0, 1, 0, 0, 0, 0}, [](TSheetObject&) {},
         [](const TSheetObject& s) {
             EXPECT_EQ(s.FrontCards().Count(), 12);
             EXPECT_EQ(s.Layout.PerLabelDesigns, 1);
         }},
        {"double-sided per label", 3, 2, {0, 1, 1, 0, 0, 0}, [](TSheetObject&) {},
         [](const TSheetObject& s) {
             EXPECT_EQ(s.FrontCards().Count(), 6);
             EXPECT_EQ(s.BackCards().Count(), 6);
         }},
        {"double-sided repeated face with mirror", 2, 6, {0, 0, 1, 0, 1, 0}, [](TSheetObject&) {},
         [](const TSheetObject& s) {
             EXPECT_EQ(s.BackCards().Count(), 1);
             EXPECT_EQ(s.Layout.BackSideMirror, 1);
         }},
        {"rotated, column order from the right, merge chosen", 2, 6, {1, 0, 0, 2, 0, 1}, [](TSheetObject&) {},
         [](const TSheetObject& s) { EXPECT_EQ(s.Layout, (TSheetLayout{1, 0, 0, 2, 0, 1})); }},
        {"grid settings", 2, 6, {},
         [](TSheetObject& s) {
             s.GridVisible = s.GridSnap = s.GuideSnap = s.GridStyle = true;
             s.GridStep.Value = 250;
         },
         [](const TSheetObject& s) {
             EXPECT_TRUE(s.GridVisible && s.GridSnap && s.GuideSnap && s.GridStyle);
             EXPECT_EQ(s.GridStep.Value, 250);
         }},
        {"linked data-sheet files", 2, 6, {},
         [](TSheetObject& s) { s.LinkDataSheetHistories.Paths = {"/a/b.csv", Sjis("/住所録.csv")}; },
         [](const TSheetObject& s) {
             EXPECT_EQ(s.LinkDataSheetHistories.Paths, (TStrings{"/a/b.csv", Sjis("/住所録.csv")}));
         }},
        {"embedded data sheet", 2, 6, {}, [](TSheetObject& s) { FakeOf(s).Value = 99; },
         [](const TSheetObject& s) {
             ASSERT_TRUE(s.HasDataSheet());
             EXPECT_EQ(FakeOf(const_cast<TSheetObject&>(s)).Value, 99);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto sheet = NewSheet(MakeGridPaper(row.columns, row.rows), row.layout);
        row.set(*sheet);
        const Bytes bytes = SavedBytes(*sheet);
        auto back = OpenBytes(bytes);
        ASSERT_NE(back, nullptr) << ShownTexts();
        row.check(*back);
        EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
    }
}

// A damaged or foreign file may hold a grid step the grid dialog never gives; snapping
// divides by it, so the design opens with the dialog's least step instead.
TEST_F(SheetObjectTest, AGridStepBelowTheLeastOneOpensAsTheLeastOne)
{
    struct Row {
        int32_t stored;
        int32_t opened;
    };
    static const Row rows[] = {{0, MinGridStep}, {-500, MinGridStep}, {99, MinGridStep}, {100, 100}, {101, 101}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        auto sheet = NewSheet(Grid12());
        sheet->GridStep.Value = row.stored;
        auto back = OpenBytes(SavedBytes(*sheet));
        ASSERT_NE(back, nullptr) << ShownTexts();
        EXPECT_EQ(back->GridStep.Value, row.opened);
    }
}

TEST_F(SheetObjectTest, TheTrailerSaysWhetherADataSheetFollows)
{
    auto sheet = NewSheet(Grid12());
    FakeOf(*sheet).Value = 0x11223344;
    const Bytes bytes = SavedBytes(*sheet);
    // trailer word 3, the data sheet's record, then the trailer value
    const std::string tail = "03 00 04 00 00 00 46 41 4B 45 44 33 22 11 96 00 00 00";
    const std::string all = ToHex(bytes);
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
}

TEST_F(SheetObjectTest, ADataSheetThatRefusesItsRecordLeavesTheRestOfTheTrailer)
{
    auto sheet = NewSheet(Grid12());
    FakeOf(*sheet);
    sheet->TrailerValue = 8;
    Bytes bytes = SavedBytes(*sheet);
    // "FAKE" -> "FAKX": the record refuses itself, the design still opens
    bytes[bytes.size() - 4 - 4 - 1] = 'X';
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TrailerValue, 150);
}

// Bytes of a saved 12-label design, changed by one row of the failure table.
struct OpenFailureRow {
    const char* why;
    Bytes (*make)(const Bytes& good, size_t afterPaper);
    const char* message;
};

TEST_F(SheetObjectTest, AFileThatCannotBeReadIsNotOpenedAndTheUserIsToldWhy)
{
    static const OpenFailureRow rows[] = {
        {"a newer version",
         [](const Bytes& good, size_t) {
             Bytes b = good;
             b[6] = 0x91; // 401
             return b;
         },
         "データのバージョンが違います"},
        {"a file that ends inside the faces",
         [](const Bytes& good, size_t) { return Bytes(good.begin(), good.end() - 8); },
         "データファイルが不正です"},
        {"a file that ends at the face count",
         [](const Bytes& good, size_t at) { return Bytes(good.begin(), good.begin() + at + 4 + 6 + 4 + 4 + 6 + 2); },
         "ファイル構造が異常です"},
        {"a file that ends inside the header",
         [](const Bytes& good, size_t) { return Bytes(good.begin(), good.begin() + 7); },
         "不正なデータファイルです"},
        {"a face count that does not match the layout",
         [](const Bytes& good, size_t at) {
             Bytes b = good;
             b[at + 4 + 6 + 4 + 4 + 6] = 2;
             return b;
         },
         "データが壊れています"},
        {"a guide list with a version word",
         [](const Bytes& good, size_t at) {
             Bytes b = good;
             b[at + 4 + 6] = 1;
             return b;
         },
         "データファイルが不正です"},
        {"more guides than bytes",
         [](const Bytes& good, size_t at) {
             Bytes b = good;
             b[at + 4 + 6 + 3] = 0xFF;
             return b;
         },
         "ファイル構造が異常です"},
        {"more linked files than bytes",
         [](const Bytes& good, size_t at) {
             Bytes b = good;
             b[at + 4 + 6 + 4 + 4 + 5] = 0x7F;
             return b;
         },
         "ファイル構造が異常です"},
        {"not a design file at all", [](const Bytes&, size_t) { return HexBytes("41 42 43 44 45 46 47 48 49"); },
         "不正なデータファイルです"},
        // The face ends the file before the trailer word 2 and the trailer value.
        {"a face background of kind 3: the record's internal text after the invalid-file text",
         [](const Bytes& good, size_t) {
             Bytes b = good;
             b[b.size() - 6 - 8 + 2] = 0x03;
             return b;
         },
         "データファイルが不正です\rTCardBackImage.LoadFromStream"},
        {"an object of a class id no kind has: the list's text after the invalid-file text",
         [](const Bytes& good, size_t) {
             Bytes b = good;
             b[b.size() - 6 - 2] = 1; // one object, whose class id is the trailer word
             b[b.size() - 6] = 8;     // made the merge text's id, reserved without its library
             return b;
         },
         "データファイルが不正です\rList index out of bounds (8)"},
    };
    auto sheet = NewSheet(Grid12());
    const Bytes good = SavedBytes(*sheet);
    const size_t afterPaper = 8 + HexBytes(kGrid12Record).size();
    for (const auto& row : rows) {
        messages->Shown.clear();
        EXPECT_EQ(OpenBytes(row.make(good, afterPaper)), nullptr) << row.why;
        ASSERT_EQ(messages->Shown.size(), 1u) << row.why << ": " << ShownTexts();
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), row.message) << row.why;
        EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Error) << row.why;
    }
}

TEST_F(SheetObjectTest, AQuietOpenShowsNothing)
{
    WriteFileBytes(PathOf("v.PMD"), HexBytes("56 52 4B 2D 44 54 91 01"));
    EXPECT_EQ(SheetManager().OpenSheet(PathOf("v.PMD"), true), nullptr);
    EXPECT_EQ(SheetManager().OpenSheet(PathOf("missing.PMD"), true), nullptr);
    EXPECT_TRUE(messages->Shown.empty());
}

// A design named on the command line, one in the folder the file dialog reads its pictures of
// the designs from, a picture: a pipe, a device or a folder under that name is refused at once.
TEST_F(SheetObjectTest, APipeADeviceOrAFolderNamedAsADesignOrAPictureIsRefusedAtOnce)
{
    TUnreadableFiles files(QStringLiteral("design.PMD"));
    for (const auto& entry : files.Entries()) {
        SCOPED_TRACE(entry.Kind);
        const AnsiString path = QStringToSjis(entry.Path);
        const std::string message = SjisToUtf8(UnreadableFileMessage(path, entry.ErrorCode));
        messages->Shown.clear();
        EXPECT_EQ(SheetManager().OpenSheet(path, false), nullptr);
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), message);
        EXPECT_EQ(SheetManager().OpenSheet(path, true), nullptr) << "the file dialog's quiet open";
        EXPECT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(Utf8MessageOf([&] { NewIllust()->LoadFromFile(path); }), message);
    }
    EXPECT_FALSE(files.Blocked()) << "an open waited on the pipe";
}

TEST_F(SheetObjectTest, ASaveThatCannotCreateItsFileShowsWhyAndChangesNothing)
{
    WriteFileBytes(PathOf("plain"), HexBytes("00"));
    struct Row {
        const char* why;
        AnsiString path;
    };
    const Row rows[] = {
        {"a folder that is a regular file", PathOf("plain") + "/design.PMD"},
        {"a folder nobody may write, even root", "/proc/design.PMD"},
    };
    for (const Row& row : rows) {
        auto sheet = NewSheet(Grid12());
        sheet->SetModified();
        messages->Shown.clear();
        EXPECT_FALSE(sheet->SaveAs(row.path)) << row.why;
        ASSERT_EQ(messages->Shown.size(), 1u) << row.why;
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text).rfind("セーブできませんでした", 0), std::string::npos)
            << "a create failure shows the system's message alone: " << row.why;
        EXPECT_FALSE(QFileInfo::exists(SjisToQString(row.path))) << row.why;
        EXPECT_TRUE(sheet->FileName.empty()) << row.why;
        EXPECT_TRUE(sheet->IsModified()) << row.why;
    }
}

TEST_F(SheetObjectTest, AFailedWriteLeavesThePreviousFileAsItWas)
{
    auto sheet = NewSheet(Grid12());
    const AnsiString path = PathOf("keep.PMD");
    ASSERT_TRUE(sheet->SaveAs(path));
    const Bytes before = FileBytes(path);

    sheet->VerticalGuides.AddItem().Value = 300;
    FakeOf(*sheet).FailSave = true;
    sheet->SetModified();
    EXPECT_FALSE(sheet->Save());
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "セーブできませんでした\rdisk full");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.PMD")})
        << "no half-written file is left beside it";
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(sheet->FileName, path);
}

TEST_F(SheetObjectTest, ASaveOverItselfOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    auto sheet = NewSheet(Grid12());
    const AnsiString path = PathOf("full.PMD");
    ASSERT_TRUE(sheet->SaveAs(path));
    const Bytes before = FileBytes(path);
    sheet->SetModified();
    const std::string result = RunWithFileSizeLimit(static_cast<int64_t>(before.size()) - 1, [&] {
        messages->Shown.clear();
        std::string told = sheet->Save() ? "saved" : "not saved";
        told += sheet->IsModified() ? ", modified" : ", unmodified";
        for (const auto& shown : messages->Shown)
            told += ": " + SjisToUtf8(shown.Text);
        return told;
    });
    EXPECT_EQ(result, "not saved, modified: セーブできませんでした\rファイルが大きすぎます");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.PMD")});
}

TEST_F(SheetObjectTest, SaveAsNamesTheSheetClearsTheChangeAndRemembersTheFile)
{
    struct Listener : TSheetAdapter {
        void SheetChanged() override { ++told; }
        int told = 0;
    } listener;
    auto sheet = NewSheet(Grid12());
    sheet->AddListener(&listener);
    sheet->SetModified();
    sheet->Flags |= shfOldFormat;
    const AnsiString path = PathOf("named.PMD");
    ASSERT_TRUE(sheet->SaveAs(path));
    EXPECT_EQ(sheet->FileName, path);
    EXPECT_FALSE(sheet->IsModified());
    EXPECT_EQ(sheet->Flags & shfOldFormat, 0u);
    EXPECT_GE(listener.told, 1);
    EXPECT_EQ(LoadFileHistory(), TStrings{path});
    sheet->RemoveListener(&listener);
}

TEST_F(SheetObjectTest, SaveNeedsAFileNameAndAsksBeforeReplacingAnOlderFormatFile)
{
    auto sheet = NewSheet(Grid12());
    EXPECT_THROW(sheet->Save(), ESheetObjectException);

    const AnsiString path = PathOf("old.PMD");
    WriteFileBytes(path, HexBytes("4F 4C 44"));
    sheet->FileName = path;
    sheet->Flags |= shfOldFormat;
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(sheet->Save());
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, path + Sjis(" は旧形式のデータファイルです\r新形式で上書きして良いのですね？"));
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesCancel);
    EXPECT_EQ(FileBytes(path), HexBytes("4F 4C 44"));

    messages->Answers = {TMsgResult::Yes};
    EXPECT_TRUE(sheet->Save());
    EXPECT_EQ(FileBytes(path).size() > 8, true);
    EXPECT_EQ(sheet->Flags & shfOldFormat, 0u);
}

TEST_F(SheetObjectTest, IsDesignFileWantsTheExtensionAndAReadableHeader)
{
    auto sheet = NewSheet(Grid12());
    const Bytes good = SavedBytes(*sheet);
    Bytes newer = good;
    newer[6] = 0x91;
    struct Row {
        const char* why;
        const char* name;
        Bytes bytes;
        bool expected;
    };
    const Row rows[] = {
        {"a design file", "a.PMD", good, true},
        {"the extension in other letter case", "b.pmd", good, true},
        {"a design file under another extension", "c.BAK", good, false},
        {"a newer version", "d.PMD", newer, false},
        {"no design signature, and the base reads no older format", "e.PMD", HexBytes("41 42 43 44 45 46 47 48"), false},
        {"shorter than the header", "f.PMD", HexBytes("56 52"), false},
    };
    for (const Row& row : rows) {
        WriteFileBytes(PathOf(row.name), row.bytes);
        EXPECT_EQ(TSheetObject::IsDesignFile(PathOf(row.name)), row.expected) << row.why;
    }
    EXPECT_THROW(TSheetObject::IsDesignFile(PathOf("missing.PMD")), EFOpenError);
}

TEST_F(SheetObjectTest, CloneCopiesTheDesignAndPrintSettingsButNotTheName)
{
    auto sheet = NewSheet(MakeGridPaper(3, 2), {0, 1, 1, 1, 0, 0});
    sheet->HorizontalGuides.AddItem().Value = 42;
    sheet->FileName = PathOf("src.PMD");
    sheet->PrintingInfo().Count = 5;
    sheet->PrintingInfo().StartLabel = 3;
    auto copy = sheet->Clone();
    EXPECT_TRUE(copy->FileName.empty());
    EXPECT_EQ(copy->PrintingInfo().Count, 5);
    EXPECT_EQ(copy->PrintingInfo().StartLabel, 3);
    EXPECT_EQ(copy->BackCards().Count(), 6);
    EXPECT_NE(copy->FrontCards().GetItem(0), sheet->FrontCards().GetItem(0));
    TMemoryStream a, b;
    sheet->WriteBody(a);
    copy->WriteBody(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(SheetLayoutChange, FacesBeyondTheNewCountGoAndTheFirstOnesStay)
{
    TSheetObject sheet;
    sheet.NewType(MakeGridPaper(2, 6), {0, 1, 1, 0, 0, 0});
    std::vector<TCardObject*> front, back;
    for (int i = 0; i < 12; ++i) {
        front.push_back(sheet.FrontCards().GetItem(i));
        back.push_back(sheet.BackCards().GetItem(i));
    }
    sheet.NewType(MakeGridPaper(2, 5), {0, 1, 1, 0, 0, 0});
    ASSERT_EQ(sheet.FrontCards().Count(), 10);
    ASSERT_EQ(sheet.BackCards().Count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sheet.FrontCards().GetItem(i), front[i]) << i;
        EXPECT_EQ(sheet.BackCards().GetItem(i), back[i]) << i;
    }

    sheet.NewType(nullptr, {0, 1, 0, 0, 0, 0});
    EXPECT_EQ(sheet.BackCards().Count(), 0) << "switching off double-sided frees every back face";
    EXPECT_EQ(sheet.FrontCards().GetItem(0), front[0]) << "a null paper keeps the paper and the faces";

    sheet.NewType(nullptr, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(sheet.FrontCards().Count(), 1);
    EXPECT_EQ(sheet.FrontCards().GetItem(0), front[0]);
}

TEST(SheetLayoutChange, ThePaperChangeOfADoubleSidedDesignKeepsItsBackFaces)
{
    TSheetObject sheet;
    sheet.NewType(MakeGridPaper(2, 6), {0, 1, 1, 0, 0, 0});
    TCardObject* back0 = sheet.BackCards().GetItem(0);
    // the paper dialog always answers a single-sided layout
    sheet.ChangePaper(MakeGridPaper(2, 5), {0, 1, 0, 0, 0, 0});
    EXPECT_EQ(sheet.Layout.DoubleSided, 1);
    ASSERT_EQ(sheet.BackCards().Count(), 10);
    EXPECT_EQ(sheet.BackCards().GetItem(0), back0);
}

TEST(SheetGeometry, FacesAskThePaperForTheirPositionMirroredOnTheOtherSide)
{
    TSheetObject sheet;
    sheet.NewType(MakeGridPaper(2, 6), {0, 1, 1, 0, 0, 0});
    const TPaperType& paper = *sheet.GetPaperType();
    struct Row {
        const char* why;
        bool back;
        uint8_t backSideMirror;
        bool mirror;
    };
    static const Row rows[] = {
        {"front face", false, 0, false},
        {"back face", true, 0, true},
        {"front face of a design printed on the paper's back", false, 1, true},
        {"back face of such a design", true, 1, false},
    };
    for (const Row& row : rows) {
        sheet.Layout.BackSideMirror = row.backSideMirror;
        const TCardObjList& cards = row.back ? sheet.BackCards() : sheet.FrontCards();
        TLabelGeometry got, expected;
        sheet.GetCardObjectGeometry(*cards.GetItem(3), got);
        paper.GetLabelGeometry(3, false, row.mirror, 0, expected);
        EXPECT_EQ(got, expected) << row.why;
    }
    TCardObject stranger;
    TLabelGeometry g;
    EXPECT_THROW(sheet.GetCardObjectGeometry(stranger, g), ESheetObjectException);
}

TEST(SheetGeometry, TheObjectOffsetIsTheBleedAndAGuardPutsItBack)
{
    TSheetObject sheet;
    sheet.NewType(MakeGridPaper(2, 6), {0, 1, 0, 0, 0, 0});
    TLabelGeometry expected, got;
    try {
        TObjectOffsetGuard guard(sheet, 200);
        sheet.GetCardObjectGeometry(*sheet.FrontCards().GetItem(0), got);
        sheet.GetPaperType()->GetLabelGeometry(0, false, false, 200, expected);
        EXPECT_EQ(got, expected);
        throw Exception(AnsiString("printing failed"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(sheet.GetObjectOffset().Value, 0);
}

TEST(SheetTitle, NamedUntitledDuplicatedAndAddInPrinting)
{
    struct Row {
        const char* why;
        const char* fileName;
        int number;
        const char* source;
        uint32_t flags;
        const char* title;
    };
    static const Row rows[] = {
        {"a named design shows its base name", "/home/u/ラベル/案内.PMD", 0, "", 0, "案内"},
        {"only the last extension goes", "/x/a.b.PMD", 0, "", 0, "a.b"},
        {"an untitled design", "", 3, "", 0, "無題3"},
        {"a duplicate names its source", "", 4, "案内", 0, "無題4(案内の複製)"},
        {"printing for an add-in", "/x/a.PMD", 0, "", shfAddinPrinting, "a(アドイン印刷用)"},
    };
    for (const Row& row : rows) {
        TSheetObject sheet;
        sheet.FileName = Sjis(row.fileName);
        sheet.UntitledNumber = row.number;
        sheet.SourceTitle = Sjis(row.source);
        sheet.Flags = row.flags;
        EXPECT_EQ(SjisToUtf8(sheet.GetTitle()), row.title) << row.why;
    }
}

TEST(SheetModified, TheSheetsOwnFlagAndItsClearing)
{
    struct Listener : TSheetAdapter {
        void SheetChanged() override { ++told; }
        int told = 0;
    } listener;
    TSheetObject sheet;
    sheet.NewType(MakeGridPaper(2, 6), {});
    sheet.AddListener(&listener);
    EXPECT_FALSE(sheet.IsModified());
    sheet.SetModified();
    EXPECT_TRUE(sheet.IsModified());
    sheet.ClearModified();
    EXPECT_FALSE(sheet.IsModified());
    EXPECT_EQ(listener.told, 1);
    sheet.RemoveListener(&listener);
    EXPECT_THROW(sheet.RemoveListener(&listener), Exception);
}

TEST(GuideLineList, ItemsAreAddedFilledAndDeleted)
{
    TGuideLineList list;
    list.AddItem().Value = 10;
    list.AddItem().Value = 20;
    list.AddItem().Value = 30;
    list.DeleteItem(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).Value, 30);
    EXPECT_THROW(list.GetItem(2), EListError);
    EXPECT_THROW(list.DeleteItem(-1), EListError);
    EXPECT_EQ(ToHex(Written([&](TStream& s) { list.SaveToStream(s); })),
              "00 00 02 00 00 00 00 00 0A 00 00 00 00 00 00 00 1E 00 00 00");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(SheetDataSheet, WithoutAnInstalledDataSheetNoneCanBeMade)
{
    const auto saved = SheetManager().DataSheetFactory;
    SheetManager().DataSheetFactory = nullptr;
    TSheetObject sheet;
    EXPECT_THROW(sheet.GetDataSheet(), ESheetObjectException);
    EXPECT_FALSE(sheet.HasDataSheet());
    SheetManager().DataSheetFactory = saved;
}

} // namespace
