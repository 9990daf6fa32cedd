// The print settings of a design: their record and side file (layout, round trips, files of
// other kinds and versions left alone, damaged ones changing nothing, atomic writes, the
// name beside the design), copies, and the sheet's print settings made of them.

#include "PrintingTestSupport.h"
#include "document/SheetTestSupport.h"
#include "foundation/BinaryRecords.h"
#include "printing/PrintingInfo.h"
#include "support/SystemNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

class PrintingInfoTest : public PrintingTest {
protected:
    // Paths are handed over in the model's own text, as the program does, while the test's names
    // are written in UTF-8.
    AnsiString PathOf(const std::string& name) const
    {
        return ModelPath(files.path() + QLatin1Char('/') + QString::fromUtf8(name.c_str()));
    }
    // The record alone, without the signature and version that WriteInfoFile puts in front of it.
    // Comparing it before and after a call shows whether a stored setting changed.
    static Bytes RecordOf(const TPrintingInfo& info)
    {
        return Written([&](TStream& s) { info.SaveToStream(s); });
    }
    static Bytes FileOf(const TPrintingInfo& info)
    {
        return Written([&](TStream& s) { info.WriteInfoFile(s); });
    }
    // Settings that use every optional item, on the inkjet with its B5 paper.
    static std::unique_ptr<TPrintingInfo> Everything()
    {
        auto info = std::make_unique<TPrintingInfo>();
        info->Used = true;
        info->PrintFrame = info->PrintTombo = info->Collate = info->FromLastSheet = info->Flag3 = true;
        // Through the setter, because mirroring also needs the bitmap path switched on.
        info->SetMirrorPrinting(true);
        info->PrintSides = TPrintSides::Both;
        info->ConfirmSides = false;
        // The numbers here differ from those of fresh settings, so an item lost on the way through
        // a file shows.
        info->StartIndex = 4;
        info->Count = 30;
        info->Iterations = 2;
        info->Copies = 3;
        info->VertAdjust.Value = -150;
        info->HorzAdjust.Value = 250;
        info->StartLabel = 2;
        info->PageList = "1-3";
        info->PrintPageNumber = true;
        info->NumberingStart = 5;
        auto printer = TPrinterRecord("Inkjet", "", "", true).Clone();
        // Paper 13 and not the driver's default 9, so that the stored settings can be told from
        // defaults loaded anew.
        printer->MutableSettings()->PaperSize = 13;
        info->SetPrinterRecord(std::move(printer));
        return info;
    }

    // A folder of its own for each test, removed with its contents when the test ends.
    QTemporaryDir files;
};

TEST_F(PrintingInfoTest, FreshSettingsHoldTheDefaultsAndTheDefaultPrinter)
{
    const TPrintingInfo info;
    EXPECT_FALSE(info.Used);
    EXPECT_EQ(info.Count, 1);
    EXPECT_EQ(info.Iterations, 1);
    EXPECT_EQ(info.Copies, 1);
    EXPECT_TRUE(info.SidesInPasses);
    EXPECT_TRUE(info.ConfirmSides);
    EXPECT_EQ(info.PrintSides, TPrintSides::Unchosen);
    ASSERT_NE(info.GetPrinter(), nullptr);
    EXPECT_EQ(info.GetPrinter()->DeviceName, "Laser");
    // Fresh settings keep the driver name, unlike a record that went through Clone.
    EXPECT_EQ(info.GetPrinter()->DriverName, "Fake Laser 1000");
    EXPECT_EQ(info.GetPrinter()->Settings(), backend->DefaultSettings("Laser"));

    Install({});
    EXPECT_EQ(TPrintingInfo().GetPrinter(), nullptr) << "no printer, no record";
}

TEST_F(PrintingInfoTest, TheFileLayoutItemByItem)
{
    // Without a printer the names and the device settings are empty, which keeps the expected
    // bytes short and independent of any driver.
    Install({});
    TPrintingInfo info;
    info.PrintFrame = true;
    info.SetMirrorPrinting(true);
    info.PrintSides = TPrintSides::Both;
    info.ConfirmSides = false;
    info.VertAdjust.Value = -150;
    info.HorzAdjust.Value = 250;
    info.StartLabel = 2;
    info.PageList = "1-3";
    info.PrintPageNumber = true;
    info.NumberingStart = 5;
    // Numbers are stored low byte first: version 400 is 0x0190 and gives 90 01, the adjustment
    // -150 is 0xFFFFFF6A and gives 6A FF FF FF. Texts have a four-byte length in front, so "1-3"
    // is 03 00 00 00 31 2D 33. Designs already saved depend on this layout, so a change that
    // breaks this check also breaks reading them.
    EXPECT_EQ(ToHex(FileOf(info)), "56 52 4B 2D 50 49 90 01"  // "VRK-PI", 400
                                   " C7 F1 00 00"             // flags
                                   " 00 00 00 00 00 00 00 00 00 00 00 00" // no printer: three empty names
                                   " 00 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00" // start, count, iterations, copies
                                   " 00 00 6A FF FF FF 00 00 FA 00 00 00" // adjustments
                                   " 00 00 00 00"             // no device settings
                                   " 02 00 00 00"             // start label
                                   " 03 00 00 00 31 2D 33"    // page list
                                   " 01 00"                   // page-number word
                                   " 05 00 00 00");           // numbering start
}

TEST_F(PrintingInfoTest, OptionalItemsAreWrittenOnlyWhenTheyHoldSomething)
{
    Install({});
    TPrintingInfo info;
    // Flags 0x0300 (both side questions), no optional item after the empty device block.
    EXPECT_EQ(ToHex(RecordOf(info)), "00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                     " 00 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
                                     " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(PrintingInfoTest, RecordsRoundTrip)
{
    struct Row {
        const char* why;
        // Applied on top of Everything, so a row names only what it changes.
        std::function<void(TPrintingInfo&)> set;
    };
    const Row rows[] = {
        {"fresh", [](TPrintingInfo&) {}},
        {"page number and numbering start together",
         [](TPrintingInfo& i) {
             i.PrintPageNumber = true;
             i.NumberingStart = 77;
         }},
        {"back side only, page by page", [](TPrintingInfo& i) {
             i.PrintSides = TPrintSides::Back;
             i.SidesInPasses = false;
         }},
        {"a negative numbering start", [](TPrintingInfo& i) { i.NumberingStart = -3; }},
        {"a Japanese page list", [](TPrintingInfo& i) { i.PageList = Sjis("１－３"); }},
        {"a turned printer", [](TPrintingInfo& i) { i.GetPrinter()->SetOrientation(true); }},
        {"no printer", [](TPrintingInfo& i) { i.SetPrinterRecord(nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const auto written = Everything();
        row.set(*written);
        const Bytes bytes = RecordOf(*written);
        // Starts with the laser as its printer, so the record's printer has to replace one that is
        // already there.
        TPrintingInfo read;
        TMemoryStream stream(bytes);
        read.LoadFromStream(stream);
        // Nothing may be left over: with optional items, a reader that skips one would otherwise
        // stop early without notice.
        EXPECT_EQ(stream.Remaining(), 0);
        EXPECT_EQ(RecordOf(read), bytes);
        // Compared one by one as well, because an item that is never written would pass the
        // comparison of bytes.
        EXPECT_EQ(read.NumberingStart, written->NumberingStart);
        EXPECT_EQ(read.PrintSides, written->PrintSides);
        EXPECT_EQ(read.PageList, written->PageList);
    }
}

TEST_F(PrintingInfoTest, ReadingFillsFlagsAndKeepsWhatTheRecordLeavesOut)
{
    Install({});
    TPrintingInfo info;
    // Set beforehand to show which items a record without them resets and which it leaves alone.
    info.StartLabel = 4;
    info.NumberingStart = 9;
    info.PageList = "2";
    TPrintingInfo mirror;
    // Set directly and not through SetMirrorPrinting, which would turn the bitmap path on as well.
    // The reader has to supply it.
    mirror.Mirror = true; // written without the bitmap flag
    mirror.SidesInPasses = false;
    Bytes bytes = RecordOf(mirror);
    // Makes sure of the premise: the low flag byte holds the mirror flag and nothing else, so the
    // bitmap flag really is missing.
    ASSERT_EQ(bytes[0], 0x04);
    TMemoryStream stream(bytes);
    info.LoadFromStream(stream);
    EXPECT_TRUE(info.Mirror);
    EXPECT_TRUE(info.ViaBitmap) << "mirroring needs the bitmap path";
    EXPECT_FALSE(info.SidesInPasses);
    // An absent start label or numbering start leaves the old value, while an absent page list
    // clears it. Settings read into an object already in use are therefore a mixture; a fresh
    // object gives the defaults.
    EXPECT_EQ(info.StartLabel, 4) << "kept: the record has none";
    EXPECT_EQ(info.NumberingStart, 9) << "kept: the record has none";
    EXPECT_EQ(info.PageList, "") << "cleared: an empty list is written as none";
    // No printer is written as three empty names, and reading that gives a record and not null.
    // Code that looks for a printer after reading must not rely on the pointer alone.
    ASSERT_NE(info.GetPrinter(), nullptr) << "a record of empty names and no settings";
    EXPECT_FALSE(info.GetPrinter()->HasDeviceMode());
}

// A damaged record, cut anywhere, leaves the settings as they were.
TEST_F(PrintingInfoTest, ADamagedRecordChangesNothing)
{
    const Bytes bytes = RecordOf(*Everything());
    TPrintingInfo info;
    // Different from both the fresh value and the record's "1-3", so a list cleared or taken over
    // too early would show.
    info.PageList = "9";
    const Bytes before = RecordOf(info);
    // Every third length from nothing up to just short of the whole, so the cut falls in numbers,
    // texts and the device block alike.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        TMemoryStream stream(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_ANY_THROW(info.LoadFromStream(stream)) << cut;
        // Reading must therefore collect the values aside and take them over only after the last
        // one has been read.
        EXPECT_EQ(RecordOf(info), before) << "cut at " << cut;
    }
}

TEST_F(PrintingInfoTest, SettingsAndPrinterSurviveSaveAndReopenByteForByte)
{
    const auto saved = Everything();
    // The caller passes the design's own path; the side file's name is made from it.
    saved->SaveToFile(PathOf("design.PMD"));
    const Bytes file = FileBytes(PathOf("design.PMI"));
    EXPECT_EQ(file, FileOf(*saved));

    TPrintingInfo reopened;
    reopened.LoadFromFile(PathOf("design.PMD"));
    // Reading a side file marks the settings as used. Without that, the save below would write no
    // file.
    EXPECT_TRUE(reopened.Used);
    reopened.SaveToFile(PathOf("copy.PMD"));
    // The whole way round, from file to settings to file, must not change a byte, the driver's
    // block included.
    EXPECT_EQ(FileBytes(PathOf("copy.PMI")), file);
    ASSERT_NE(reopened.GetPrinter(), nullptr);
    EXPECT_EQ(reopened.GetPrinter()->DeviceName, "Inkjet");
    EXPECT_EQ(reopened.GetPrinter()->Settings()->PaperSize, 13);
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

// Another program's file of that name, or one of a later version, is neither read nor removed.
TEST_F(PrintingInfoTest, FilesOfOtherKindsOrLaterVersionsAreLeftAlone)
{
    Bytes later = FileOf(*Everything());
    // Byte 6 is the low byte of the version: 0x0190 becomes 0x0191.
    later[6] = 0x91; // 401
    Bytes other = FileOf(*Everything());
    // Byte 4 lies within the six bytes of the signature.
    other[4] = 'X';
    // Cut from the later version, so its version byte has to be put back below before the damage
    // itself can be tested.
    const Bytes damaged(later.begin(), later.begin() + 30);
    struct Row {
        const char* why;
        Bytes file;
    };
    // Two bytes cannot even hold the signature, so the reader must cope with a file shorter than
    // its header.
    for (const Row& row : {Row{"a later version", later}, Row{"another signature", other},
                           Row{"too short for a header", Bytes{0x56, 0x52}}}) {
        SCOPED_TRACE(row.why);
        WriteFileBytes(PathOf("design.PMI"), row.file);
        TPrintingInfo info;
        const Bytes before = RecordOf(info);
        info.LoadFromFile(PathOf("design.PMD"));
        EXPECT_FALSE(info.Used);
        EXPECT_EQ(RecordOf(info), before);
        EXPECT_EQ(FileBytes(PathOf("design.PMI")), row.file) << "the file is still there as it was";
    }
    Bytes version400 = damaged;
    // Back to version 400: the header is now accepted and the reader fails inside the record.
    version400[6] = 0x90;
    WriteFileBytes(PathOf("design.PMI"), version400);
    TPrintingInfo info;
    const Bytes before = RecordOf(info);
    info.LoadFromFile(PathOf("design.PMD"));
    EXPECT_FALSE(info.Used) << "a damaged file";
    EXPECT_EQ(RecordOf(info), before);
}

TEST_F(PrintingInfoTest, UnusedSettingsRemoveTheSideFile)
{
    WriteFileBytes(PathOf("design.PMI"), FileOf(*Everything()));
    TPrintingInfo info;
    // Fresh settings are not marked as used, so saving them means removing the file.
    info.SaveToFile(PathOf("design.PMD"));
    EXPECT_FALSE(QFileInfo::exists(files.filePath("design.PMI")));
    info.SaveToFile(PathOf("design.PMD"));
    EXPECT_TRUE(messages->Shown.empty()) << "no file to remove is no failure";
}

TEST_F(PrintingInfoTest, TheSideFileIsNamedFromTheDesignsFileNameOnly)
{
    struct Row {
        const char* design;
        const char* side;
    };
    // Only a dot in the last part of the path starts an extension, and only the last such dot:
    // "a.b.pmd" gives "a.b.PMI", while the dot in "v1.2" is left alone. The second byte of ソ in
    // Shift-JIS has the value of a backslash and must not be taken for a separator. An empty name
    // stays empty.
    for (const Row& row : {Row{"/d/design.PMD", "/d/design.PMI"}, Row{"/d/a.b.pmd", "/d/a.b.PMI"},
                           Row{"/home/u/v1.2/design", "/home/u/v1.2/design.PMI"}, Row{"design.", "design.PMI"},
                           Row{"/d/ソ.PMD", "/d/ソ.PMI"}, Row{"", ""}})
        EXPECT_EQ(TPrintingInfo::GetInfoFileName(Sjis(row.design)), Sjis(row.side)) << row.design;

    // A dot in a folder's name: removing the side file of "v1.2/design" spares "v1.PMI".
    ASSERT_TRUE(QDir(files.path()).mkdir("v1.2"));
    WriteFileBytes(PathOf("v1.PMI"), {1, 2, 3});
    // Unused settings, so this removes a file. Searching the whole path for the last dot would cut
    // it at "v1" and delete the neighbour.
    TPrintingInfo().SaveToFile(PathOf("v1.2/design"));
    EXPECT_EQ(FileBytes(PathOf("v1.PMI")), (Bytes{1, 2, 3}));
}

// The side file sits beside a design of any name, is found by a fresh read and goes when the
// settings are no longer used.
TEST_F(PrintingInfoTest, TheSideFileOfADesignOfAnyNameIsFoundAgainAndRemoved)
{
    const auto saved = Everything();
    const Bytes file = FileOf(*saved);
    const QByteArray fileBytes(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    for (const TSystemName& name : SystemNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        // Paths are built from raw bytes, and the folder has the same name as the design, so each
        // name is tried in both places.
        const QByteArray folder = QFile::encodeName(files.path()) + "/" + name.Bytes;
        ASSERT_TRUE(MakeNativeFolder(folder));
        const AnsiString design = ModelPathOf(folder + "/" + name.Bytes + ".PMD");
        const QByteArray side = folder + "/" + name.Bytes + ".PMI";
        // A name Qt cannot express cannot be saved, but it must still be read and removed, so in
        // that case the test places the file itself.
        if (name.QtReaches()) {
            saved->SaveToFile(design);
            EXPECT_EQ(ReadNativeFile(side), fileBytes) << "saved beside the design under its name";
        } else {
            // Saved files are written through Qt, which cannot name this one.
            ASSERT_TRUE(WriteNativeFile(side, ViewOf(fileBytes)));
        }
        TPrintingInfo reopened;
        // A fresh object, so whatever it holds afterwards came from the file.
        reopened.LoadFromFile(design);
        EXPECT_TRUE(reopened.Used);
        EXPECT_EQ(RecordOf(reopened), RecordOf(*saved));
        TPrintingInfo().SaveToFile(design);
        // Asked through the native call, because Qt could not see some of these names and would
        // report them as missing.
        EXPECT_FALSE(NativeFileExists(side)) << "settings no longer used leave no side file";
    }
    EXPECT_TRUE(messages->Shown.empty());
}

// A save that fails half-way leaves the side file as it was and tells the user.
TEST_F(PrintingInfoTest, AFailedSaveKeepsTheOldFile)
{
    struct TFailing : TPrintingInfo {
        void SaveToStream(TStream& stream) const override
        {
            // Four bytes go out before the exception, so the failure comes in the middle of
            // writing and not before it.
            WriteLong(stream, 0);
            throw EWriteError("Stream write error");
        }
    };
    const Bytes old = FileOf(*Everything());
    WriteFileBytes(PathOf("design.PMI"), old);
    TFailing failing;
    // Needed to reach the writing at all; unused settings would remove the old file instead.
    failing.Used = true;
    // The failure ends in SaveToFile as a message to the user. Callers get no exception and cannot
    // tell from the call that the save failed.
    EXPECT_NO_THROW(failing.SaveToFile(PathOf("design.PMD")));
    EXPECT_EQ(FileBytes(PathOf("design.PMI")), old);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "印刷情報ファイルが作成できません");
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::None);

    // Cleared so that the second failure is counted by itself. It is of another kind: the folder
    // does not exist, so the file cannot even be created.
    messages->Shown.clear();
    TPrintingInfo used;
    used.Used = true;
    used.SaveToFile(PathOf("no such folder/design.PMD"));
    EXPECT_EQ(ShownTexts(), "印刷情報ファイルが作成できません|");
}

TEST_F(PrintingInfoTest, AssignCopiesEverySettingAndThePrinter)
{
    const auto source = Everything();
    TPrintingInfo target;
    // Starts without a printer, so Assign has to make a record and not just fill one.
    target.SetPrinterRecord(nullptr);
    target.Assign(*source);
    EXPECT_EQ(RecordOf(target), RecordOf(*source));
    EXPECT_TRUE(target.Used);
    EXPECT_NE(target.GetPrinter(), source->GetPrinter()) << "a copy of its own";

    // Settings made on the default laser take the inkjet whole: the laser's driver name left
    // in the record would make the inkjet unknown when the copy is restored.
    TPrintingInfo withPrinter;
    ASSERT_EQ(withPrinter.GetPrinter()->DriverName, "Fake Laser 1000");
    withPrinter.Assign(*source);
    EXPECT_EQ(withPrinter.GetPrinter()->DeviceName, "Inkjet");
    EXPECT_EQ(withPrinter.GetPrinter()->DriverName, "");
    EXPECT_NO_THROW(PrinterControl().RestorePrinter(*withPrinter.GetPrinter()));
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");
    // Null is copied too: the target's own record goes instead of staying behind.
    source->SetPrinterRecord(nullptr);
    target.Assign(*source);
    EXPECT_EQ(target.GetPrinter(), nullptr);

    // Assigning from the base type copies the items the base has, such as the count, and leaves
    // Used and the rest of the printing settings alone.
    TSheetPrintSettings base;
    base.Count = 7;
    target.Assign(base);
    EXPECT_EQ(target.Count, 7);
    EXPECT_TRUE(target.Used) << "the base settings carry only theirs";
}

TEST_F(PrintingInfoTest, BitmapAndMirrorGoTogether)
{
    TPrintingInfo info;
    info.SetMirrorPrinting(true);
    EXPECT_TRUE(info.ViaBitmap);
    // Mirroring depends on the bitmap path, so switching that off takes mirroring with it.
    // Switching it on again does not bring mirroring back.
    info.SetBitmapPrinting(false);
    EXPECT_FALSE(info.Mirror);
    info.SetBitmapPrinting(true);
    EXPECT_FALSE(info.Mirror);
}

TEST_F(PrintingInfoTest, SelectStoredPrinterIsSilent)
{
    const auto info = Everything();
    info->SelectStoredPrinter();
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");
    EXPECT_EQ(CurrentPrinter()->GetRecord().Settings()->PaperSize, 13);
    // With the printer gone, RestorePrinter would throw and PrepareForSheet would show a message.
    // This call swallows the failure and does neither.
    info->GetPrinter()->DeviceName = "Gone";
    EXPECT_NO_THROW(info->SelectStoredPrinter());
    EXPECT_TRUE(messages->Shown.empty());
}

} // namespace
