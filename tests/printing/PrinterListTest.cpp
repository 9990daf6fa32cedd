// The installed printers in the model's text: the default with its fallback, the look-up by
// names, what counts as a change, and the papers and sources a record chooses.

#include "PrintingTestSupport.h"
#include "printing/PrinterList.h"
#include "printing/PrinterPapers.h"
#include "printing/PrinterRecord.h"

namespace {

class PrinterListTest : public PrintingTest {};

// FakePrinter leaves the default flag off, so a test that needs a printer named by the system gets
// it here.
TFakePrinter DefaultOne(const char* name)
{
    TFakePrinter p = FakePrinter(QString::fromUtf8(name));
    p.Entry.IsDefault = true;
    return p;
}

TEST_F(PrinterListTest, TheDefaultIsTheSystemsElseTheFirst)
{
    struct Row {
        const char* why;
        std::vector<TFakePrinter> printers;
        int expected;
    };
    const Row rows[] = {
        {"no printers", {}, -1},
        {"the system names the second", {FakePrinter("A"), DefaultOne("B")}, 1},
        // CUPS names no default printer on most machines: printing must work all the same.
        {"the system names none", {FakePrinter("A"), FakePrinter("B")}, 0},
    };
    for (const Row& row : rows) {
        Install(row.printers);
        // Built after Install, since a list reads the installed printers when it is made.
        const TPrinterList list;
        EXPECT_EQ(list.GetDefaultIndex(), row.expected) << row.why;
        // The control keeps a list of its own, and both must follow the same rule: the printer the
        // system flags, else index 0, else -1 when there are none.
        EXPECT_EQ(PrinterControl().GetDefaultIndex(), row.expected) << row.why;
    }
}

TEST_F(PrinterListTest, EntriesCarryNamesDriversAndTheDefaultAttribute)
{
    Install({FakePrinter("A"), DefaultOne("B")});
    const TPrinterList list;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).GetDeviceName(), "B");
    // The driver name FakePrinter gives when the test names none.
    EXPECT_EQ(list.GetItem(1).GetDriverName(), "Fake Laser 1000");
    EXPECT_EQ(list.GetItem(1).GetPortName(), "");
    // The attributes are a bit set indexed by the enum's value, hence the cast.
    EXPECT_TRUE(list.GetAttributes(1).test(static_cast<size_t>(TPrinterAttribute::Default)));
    EXPECT_FALSE(list.GetAttributes(0).test(static_cast<size_t>(TPrinterAttribute::Default)));
    EXPECT_EQ(list.GetLocation(0), "2F");
    // Valid indexes are 0 and 1. One past the end throws instead of giving back an empty name.
    EXPECT_THROW(list.GetDeviceName(2), EListError);
}

TEST_F(PrinterListTest, IndexOfMatchesAnyDriverWhenNoneIsGiven)
{
    const TPrinterList list;
    struct Row {
        const char* device;
        const char* driver;
        const char* port;
        int expected;
    };
    // An empty driver matches any, so "Inkjet" alone finds index 1, but a driver that is given
    // must be equal: "Ink 30" fails against "Ink 20". A given port is compared too, so "LPT1:"
    // fails. Names are compared with their case, so "inkjet" is not found.
    for (const Row& row : {Row{"Inkjet", "Ink 20", "", 1}, Row{"Inkjet", "", "", 1}, Row{"Inkjet", "Ink 30", "", -1},
                           Row{"Inkjet", "", "LPT1:", -1}, Row{"inkjet", "", "", -1}, Row{"Gone", "", "", -1}})
        EXPECT_EQ(list.IndexOf(row.device, row.driver, row.port), row.expected) << row.device << " " << row.driver;
}

TEST_F(PrinterListTest, RefreshTellsOfPrintersComingGoingOrChangingDefault)
{
    struct Row {
        const char* why;
        std::function<void(TFakePrinterBackend&)> change;
        bool changed;
    };
    // What counts is the names and the default. A renamed printer leaves the count at 2, so
    // counting alone would miss it. A new driver under the same name is no change here; the
    // record's own driver check finds that one when a design's printer is restored.
    const Row rows[] = {
        {"nothing", [](TFakePrinterBackend&) {}, false},
        {"a printer added", [](TFakePrinterBackend& b) { b.Devices.push_back(FakePrinter("New")); }, true},
        {"a printer removed", [](TFakePrinterBackend& b) { b.Remove("Inkjet"); }, true},
        {"another default", [](TFakePrinterBackend& b) { b.Find("Inkjet")->Entry.IsDefault = true; }, true},
        {"renamed", [](TFakePrinterBackend& b) { b.Find("Inkjet")->Entry.Name = "Inkjet2"; }, true},
        {"only the driver", [](TFakePrinterBackend& b) { b.Find("Inkjet")->Entry.Driver = "Ink 21"; }, false},
    };
    for (const Row& row : rows) {
        Install({FakePrinter("Laser"), FakePrinter("Inkjet")});
        // The list must exist before the change, because Refresh compares what it holds with what
        // the system reports now.
        TPrinterList list;
        row.change(*backend);
        EXPECT_EQ(list.Refresh(), row.changed) << row.why;
        // Checked for the rows that report false as well: the return value says whether to tell
        // others, not whether the list was read again.
        EXPECT_EQ(list.Count(), static_cast<int>(backend->Devices.size())) << "the new list replaces the old";
    }
}

TEST_F(PrinterListTest, NamesWithoutShiftJisFormAreLeftOutAndShownTextsKeepWhatConverts)
{
    // The two texts are treated differently. The device name identifies the printer, so one
    // character without a Shift-JIS form drops the whole printer; the driver name is only shown,
    // so it merely loses that character.
    TFakePrinter odd = FakePrinter(QStringLiteral("Emoji\U0001F5A8"));
    TFakePrinter japanese = FakePrinter(QStringLiteral("事務所"), QStringLiteral("レーザー \u2603 1000"));
    Install({odd, japanese});
    const TPrinterList list;
    ASSERT_EQ(list.Count(), 1) << "a name that cannot be stored with a design is not offered";
    // The backend has this printer at index 1 and the list at 0. Once a printer is left out, the
    // list's indexes no longer match the system's.
    EXPECT_EQ(list.GetDeviceName(0), Sjis("事務所"));
    // The snowman is dropped and the spaces on both sides of it stay, hence two in a row.
    EXPECT_EQ(list.GetDriverName(0), Sjis("レーザー  1000"));
}

// --- papers and sources

class PrinterPapersTest : public PrintingTest {};

TEST_F(PrinterPapersTest, TheSelectedPaperByIdElseBySizeEitherWayRound)
{
    TPrinterRecord record("Laser", "", "", true);
    // The papers work on the record itself: changes made through the record show in the selection,
    // and SelectPaper writes back into it. The record must outlive them.
    TPrinterPapers papers(record);
    ASSERT_EQ(papers.Count(), 3);
    EXPECT_EQ(papers.GetName(1), "B5 (JIS)");
    EXPECT_EQ(papers.GetSize(1), (TPoint{1820, 2570}));

    struct Row {
        const char* why;
        uint16_t id;
        int32_t width, length;
        int expected;
    };
    // The id is looked up first: 9 gives index 0 although 1000 by 1480 is the size of index 2. An
    // id the driver lacks, such as 999, falls back to the size, as given or turned, so 1480 by
    // 1000 finds index 2 too. A size of 1000 by 1000 fits neither way and gives -1.
    for (const Row& row : {Row{"by id", 13, 0, 0, 1}, Row{"by size", 999, 1000, 1480, 2},
                           Row{"by size turned", 999, 1480, 1000, 2}, Row{"the id wins", 9, 1000, 1480, 0},
                           Row{"none", 999, 1000, 1000, -1}}) {
        TDeviceSettings& s = *record.MutableSettings();
        s.PaperSize = row.id;
        s.PaperWidth = row.width;
        s.PaperLength = row.length;
        EXPECT_EQ(papers.GetSelectedIndex(), row.expected) << row.why;
    }
    // Choosing a paper writes its id, its size and its key together, so that the three cannot name
    // different papers.
    papers.SelectPaper(1);
    EXPECT_EQ(record.Settings()->PaperSize, 13);
    EXPECT_EQ(record.Settings()->PaperWidth, 1820);
    EXPECT_EQ(record.Settings()->PaperKey, "B5") << "the job asks for this very paper";
    // With three papers the last index is 2.
    EXPECT_THROW(papers.SelectPaper(3), EListError);

    // The last argument leaves the settings out, and the look-up must cope with that instead of
    // falling back to the first paper.
    TPrinterRecord without("Laser", "", "", false);
    EXPECT_EQ(TPrinterPapers(without).GetSelectedIndex(), -1) << "no settings choose no paper";
}

TEST_F(PrinterPapersTest, TheSelectedSourceById)
{
    TPrinterRecord record("Laser", "", "", true);
    TPrinterBins bins(record);
    ASSERT_EQ(bins.Count(), 2);
    EXPECT_EQ(bins.GetName(1), Sjis("手差し"));
    EXPECT_EQ(bins.GetSelectedIndex(), 0);
    // As with papers, the id and the keyword are set together.
    bins.SelectBin(1);
    EXPECT_EQ(record.Settings()->DefaultSource, 4);
    EXPECT_EQ(record.Settings()->SourceKeyword, "manual");
    EXPECT_EQ(bins.GetSelectedIndex(), 1);
    // No source has the id 0. There is no second way to find a source as there is for papers, so
    // nothing is selected.
    record.MutableSettings()->DefaultSource = 0;
    EXPECT_EQ(bins.GetSelectedIndex(), -1);
}

} // namespace
