// The print settings meeting the sheet: every new sheet's settings are the printing
// subsystem's, and they are fitted to the sheet's paper and layout (counts, sides, pages).

#include "PrintingTestSupport.h"
#include "document/SheetTestSupport.h"
#include "printing/PrintingInfo.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The labels have a size but no position, since these tests depend only on how many there are. The
// paper is A4 in hundredths of a millimetre, and it takes ownership of its labels.
std::unique_ptr<TPaperType> FreePaper(int labels)
{
    auto free = std::make_unique<TFreePaperType>();
    free->Size = TCoordPoint(21000, 29700);
    for (int i = 0; i < labels; ++i) {
        auto label = std::make_unique<TLabelType>();
        label->Size = TCoordPoint(5000, 3000);
        free->AddLabel(std::move(label));
    }
    return free;
}

TSheetLayout Layout(bool perLabel, bool doubleSided)
{
    TSheetLayout layout;
    layout.PerLabelDesigns = perLabel;
    layout.DoubleSided = doubleSided;
    return layout;
}

class PrintingInfoSheetTest : public PrintingTest {
protected:
    // The settings come with the new sheet; the paper and layout follow through NewType, which
    // takes the paper over. By default one design is repeated on the labels of a single-sided
    // sheet.
    std::unique_ptr<TSheetObject> Sheet(std::unique_ptr<TPaperType> paper, bool perLabel = false, bool doubleSided = false)
    {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(std::move(paper), Layout(perLabel, doubleSided));
        return sheet;
    }
    // A cast to a reference throws if the sheet was made with plain base settings, so a missing
    // connection to the printing subsystem fails the test at once. The result belongs to the sheet
    // and must not outlive it.
    static TPrintingInfo& Info(TSheetObject& sheet) { return dynamic_cast<TPrintingInfo&>(sheet.PrintingInfo()); }
};

TEST_F(PrintingInfoSheetTest, EverySheetsSettingsAreThePrintingSettings)
{
    const auto sheet = Sheet(Grid12());
    TPrintingInfo& info = Info(*sheet);
    // Base settings know no printer, so having one shows that the printing subsystem made these.
    ASSERT_NE(info.GetPrinter(), nullptr);
    info.Used = true;
    info.PrintTombo = true;
    info.PageList = "2";
    const auto copy = sheet->Clone();
    EXPECT_TRUE(Info(*copy).PrintTombo) << "a duplicated design keeps its settings";
    EXPECT_EQ(Info(*copy).PageList, "2");
    // The copy owns a record of its own; sharing one would let a change of printer in one design
    // reach the other.
    EXPECT_NE(Info(*copy).GetPrinter(), info.GetPrinter());
}

// The sheet and the editing unit know only the base settings: saving, reading and the stored
// printer reach the side file and the printer control through them.
TEST_F(PrintingInfoSheetTest, TheSheetsHooksReachTheSideFileAndThePrinter)
{
    QTemporaryDir files;
    const AnsiString design = ModelPath(files.filePath("design.PMD"));
    const auto saved = Sheet(Grid12());
    // Without Used, SaveToFile would leave no side file at all.
    Info(*saved).Used = true;
    Info(*saved).Copies = 4;
    Info(*saved).SetPrinterRecord(TPrinterRecord("Inkjet", "", "", true).Clone());
    // The calls go through the base class on purpose, because that is all the sheet and the
    // editing unit can see.
    TSheetPrintSettings& savedHooks = saved->PrintingInfo();
    savedHooks.SaveToFile(design);
    ASSERT_TRUE(QFileInfo::exists(files.filePath("design.PMI")));

    const auto reopened = Sheet(Grid12());
    TSheetPrintSettings& hooks = reopened->PrintingInfo();
    hooks.LoadFromFile(design);
    EXPECT_TRUE(Info(*reopened).Used);
    EXPECT_EQ(Info(*reopened).Copies, 4);
    // Loading a design's settings does not touch the current printer; that takes the separate call
    // below.
    ASSERT_EQ(CurrentPrinter()->GetDeviceName(), "Laser");
    hooks.SelectStoredPrinter();
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");

    // Saving settings that are not in use removes the side file left by the earlier save.
    Info(*reopened).Used = false;
    hooks.SaveToFile(design);
    EXPECT_FALSE(QFileInfo::exists(files.filePath("design.PMI"))) << "settings never saved leave no side file";
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

TEST_F(PrintingInfoSheetTest, PageCountRoundsUpPartSheets)
{
    struct Row {
        const char* why;
        int columns, rows;
        bool perLabel;
        // With merge data the number of records decides and the count is ignored; -1 records means
        // no merge data, and then the count decides. The start label counts from 0, so 3 is the
        // fourth label.
        int32_t count, iterations, startLabel, records;
        int32_t pages;
    };
    // The labels skipped at the start take up room: 3 + 25 = 28 labels on sheets of 10 make 3
    // pages. 12 labels printed twice are 24, exactly 2 sheets of 12, while 13 labels spill onto a
    // second. With a design per label the count is in sheets, so 2 stays 2. Merge data with no
    // records gives 0 pages, whatever the count says.
    const Row rows[] = {
        {"25 records on 10 labels from label 4", 2, 5, false, 1, 1, 3, 25, 3},
        {"25 labels without merge data", 2, 5, false, 25, 1, 3, -1, 3},
        {"two per-label sheets", 2, 5, true, 2, 1, 0, -1, 2},
        {"12 labels twice each", 2, 6, false, 12, 2, 0, -1, 2},
        {"no records", 2, 6, false, 12, 1, 0, 0, 0},
        {"a full sheet and one label", 2, 6, false, 13, 1, 0, -1, 2},
    };
    for (const Row& row : rows) {
        const auto sheet = Sheet(MakeGridPaper(row.columns, row.rows), row.perLabel);
        TPrintingInfo& info = Info(*sheet);
        info.Count = row.count;
        info.Iterations = row.iterations;
        info.StartLabel = row.startLabel;
        EXPECT_EQ(info.GetPageCount(*sheet, row.records), row.pages) << row.why;
    }
}

TEST_F(PrintingInfoSheetTest, AFreeLayoutPaperWithAFacePerLabelPrintsASheetPerRecord)
{
    const auto sheet = Sheet(FreePaper(2), true);
    TPrintingInfo& info = Info(*sheet);
    info.PrepareForSheet(*sheet, -1);
    EXPECT_EQ(info.Count, 1) << "fresh settings print one sheet";
    EXPECT_EQ(info.GetPageCount(*sheet, -1), 1);
    // The two labels are two faces of one design, both filled from the same record, so 3000
    // records make 3000 sheets and not 1500.
    EXPECT_EQ(info.GetPageCount(*sheet, 3000), 3000);
    EXPECT_EQ(info.GetPageCount(*sheet, 3001), 3001);
    // The repetitions multiply the sheets: 3000 records twice are 6000.
    info.Iterations = 2;
    EXPECT_EQ(info.GetPageCount(*sheet, 3000), 6000);
}

TEST_F(PrintingInfoSheetTest, SelectedPagesAreCountedWithinThePageCount)
{
    const auto sheet = Sheet(Grid12());
    TPrintingInfo& info = Info(*sheet);
    info.Count = 36; // 3 sheets
    // Full-width digits, as typed with a Japanese keyboard. With 3 sheets the range from 2 to 5 is
    // dropped whole and not cut down to 2 and 3.
    info.PageList = Sjis("２－５");
    const TSelectedPages pages = info.CountSelectedPages(*sheet, -1);
    EXPECT_EQ(pages.Count, 0) << "a range past the last sheet names none";
    // Single numbers are judged one by one: 9 is past the last sheet and goes, 3 and 2 stay. Page
    // 1 is not among them, page 3 is the last.
    info.PageList = "3,2,9";
    const TSelectedPages listed = info.CountSelectedPages(*sheet, -1);
    EXPECT_EQ(listed.Count, 2);
    EXPECT_FALSE(listed.HasFirstPage);
    EXPECT_TRUE(listed.HasLastPage);
    // The order the user typed is kept, since it need not be ascending.
    EXPECT_EQ(info.NormalizePageList(*sheet, -1), "3,2");
}

TEST_F(PrintingInfoSheetTest, PrepareForSheetFitsFreshAndUsedSettings)
{
    struct Row {
        const char* why;
        bool used;
        bool perLabel, doubleSided;
        // As above, -1 records means that there is no merge data. The start index is the first
        // record to print, from 0.
        int32_t records, startIndex;
        TPrintSides sidesBefore;
        int32_t count, iterations;
        TPrintSides sidesAfter;
    };
    // Fresh settings are filled from the sheet: 12 labels, 1 sheet of per-label designs, or the 25
    // records, with one repetition. Used ones keep the user's 7 and 3, except that merge data sets
    // the count to the records left after the start: 20 - 5 = 15, and 3 - 5 stops at 0. A
    // double-sided layout turns an unchosen side into both but respects a choice of the back; a
    // single-sided one clears the choice.
    const Row rows[] = {
        {"fresh, 12 repeated labels", false, false, false, -1, 0, TPrintSides::Unchosen, 12, 1, TPrintSides::Unchosen},
        {"fresh, per label", false, true, false, -1, 0, TPrintSides::Unchosen, 1, 1, TPrintSides::Unchosen},
        {"fresh, 25 records", false, false, false, 25, 0, TPrintSides::Unchosen, 25, 1, TPrintSides::Unchosen},
        {"fresh, double-sided", false, false, true, -1, 0, TPrintSides::Unchosen, 12, 1, TPrintSides::Both},
        {"used, records after the start", true, false, false, 20, 5, TPrintSides::Unchosen, 15, 3, TPrintSides::Unchosen},
        {"used, fewer records than the start", true, false, false, 3, 5, TPrintSides::Unchosen, 0, 3, TPrintSides::Unchosen},
        {"used, no merge data", true, false, false, -1, 5, TPrintSides::Unchosen, 7, 3, TPrintSides::Unchosen},
        {"used, double-sided unchosen", true, false, true, -1, 0, TPrintSides::Unchosen, 7, 3, TPrintSides::Both},
        {"used, double-sided back only", true, false, true, -1, 0, TPrintSides::Back, 7, 3, TPrintSides::Back},
        {"used, single-sided", true, false, false, -1, 0, TPrintSides::Both, 7, 3, TPrintSides::Unchosen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const auto sheet = Sheet(Grid12(), row.perLabel, row.doubleSided);
        TPrintingInfo& info = Info(*sheet);
        info.Used = row.used;
        // 7 and 3 match none of the values a fresh sheet would give, so a kept value can be told
        // from a replaced one.
        info.Count = 7;
        info.Iterations = 3;
        info.StartIndex = row.startIndex;
        info.PrintSides = row.sidesBefore;
        info.PrepareForSheet(*sheet, row.records);
        EXPECT_EQ(info.Count, row.count);
        EXPECT_EQ(info.Iterations, row.iterations);
        EXPECT_EQ(info.PrintSides, row.sidesAfter);
    }
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

TEST_F(PrintingInfoSheetTest, PrepareForSheetRestoresThePrinterOrSaysWhyNot)
{
    const auto sheet = Sheet(Grid12());
    TPrintingInfo& info = Info(*sheet);
    info.SetPrinterRecord(TPrinterRecord("Inkjet", "", "", true).Clone());
    info.PrepareForSheet(*sheet, -1);
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), "Inkjet");

    // Only the name in the record is changed, after the first call has already made the inkjet
    // current.
    info.GetPrinter()->DeviceName = Sjis("本社");
    // RestorePrinter throws for a missing printer. Here the exception is turned into a message box
    // and preparing the sheet goes on.
    info.PrepareForSheet(*sheet, -1);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "プリンタ 本社  が見つかりません。\r[印刷]から[プリンタ設定]を行ってプリンタを選び直してください。");
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Information);
    EXPECT_EQ(info.GetPrinter()->DeviceName, Sjis("本社")) << "the settings keep their printer";
}

TEST_F(PrintingInfoSheetTest, TheStartLabelAppliesOnlyToSheetsOfSeveralLabels)
{
    struct Row {
        const char* why;
        // A function and not a paper, because the sheet takes ownership and the rows of an
        // initializer list can only be copied.
        std::function<std::unique_ptr<TPaperType>()> paper;
        bool perLabel;
        bool ignores;
    };
    // The start label matters where one design is repeated over several places. One label leaves
    // no choice, and on a free paper with a design per label the whole sheet is printed at once,
    // so three labels still ignore it.
    const Row rows[] = {
        {"a 12-label grid", [] { return std::unique_ptr<TPaperType>(Grid12()); }, false, false},
        {"a one-label grid", [] { return std::unique_ptr<TPaperType>(MakeGridPaper(1, 1)); }, false, true},
        {"a free paper, repeated", [] { return FreePaper(3); }, false, false},
        {"a free paper, per label", [] { return FreePaper(3); }, true, true},
        {"a one-label free paper", [] { return FreePaper(1); }, false, true},
    };
    for (const Row& row : rows) {
        const auto sheet = Sheet(row.paper(), row.perLabel);
        EXPECT_EQ(TPrintingInfo::IgnoresStartLabel(*sheet), row.ignores) << row.why;
    }
}

} // namespace
