// The print tab over fake printers, offscreen: the two totals for designs with and without
// merge data, the couplings of the controls, the start-label option, the page list typed in
// full width, binding without a design or a printer, and printing with its side file.

#include "../PrintJobTestSupport.h"
#include "SaveDialogScript.h"
#include "document/SheetPaperChange.h"
#include "document/SheetTestSupport.h"
#include "document/numbering/DrawNumbering.h"
#include "foundation/EnvironPreviewer.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/TempConfigHome.h"
#include "printing/PrintJobNotices.h"
#include "printing/PrintMergeSource.h"
#include "printing/ui/PrintSettingsManager.h"
#include "printing/ui/PrintSettingsPanel.h"
#include "support/PrintQueueSupport.h"
#include "support/SystemNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// A binding of so many labels for every design, with a smaller print-time selection.
class TTestMergeSource : public I_PrintMergeSource {
public:
    // A count of 0 is a source that has no records, which the tests keep apart from having no
    // source at all.
    explicit TTestMergeSource(int32_t count) : Count(count) {}
    bool HasMergeData(TSheetObject&) override { return true; }
    // The two answers differ, for example 20 records against a selection of 3, so a test can tell
    // which of them the manager asked for.
    int32_t DataCount(TSheetObject&, bool printSelection) override { return printSelection ? SelectionCount : Count; }
    // Only counts the calls. SelectionCount stays as it is, so a selection can still be chosen
    // after a binding has cleared the earlier one.
    void ClearPrintSelection(TSheetObject&) override { ++Cleared; }
    bool Readable(TSheetObject&) override { return true; }
    bool AsRead(TSheetObject&) override { return true; }

    int32_t Count;
    int32_t SelectionCount = 3;
    int Cleared = 0;
};

// Makes a sheet in two steps, an empty one first and then its paper and layout through NewType.
// With perLabel each label has a face of its own, otherwise one design is repeated over the grid.
// The caller owns the sheet, while the manager and the panel are given the bare pointer.
std::unique_ptr<TSheetObject> GridSheet(int32_t columns, int32_t rows, bool perLabel = false)
{
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    TSheetLayout layout;
    layout.PerLabelDesigns = perLabel ? 1 : 0;
    sheet->NewType(MakeGridPaper(columns, rows), layout);
    return sheet;
}

// Drives the controls of a real panel and reads back what they show and what they write into the
// settings. Values written straight into the settings reach the labels and buttons only through
// UpdateControls, whereas a click or a finished entry goes through the panel's own handlers.
class PrintSettingsManagerTest : public PrintJobTest {
protected:
    void TearDown() override
    {
        // The merge source is installed for the whole process, not for this panel. Left in place,
        // it would turn the designs of the next test into merge jobs.
        SetPrintMergeSource(nullptr);
        PrintJobTest::TearDown();
    }
    TTestMergeSource& UseMergeData(int32_t records)
    {
        // The reference is taken before the move because the pointer is null afterwards. It is
        // good only while this source stays installed. The tests install the source before
        // BindSheet, so that the binding already sees the records.
        auto source = std::make_unique<TTestMergeSource>(records);
        TTestMergeSource& kept = *source;
        SetPrintMergeSource(std::move(source));
        return kept;
    }
    // Dereferences the manager's pointer without a check, so a sheet has to be bound first.
    TPrintingInfo& Settings() { return *panel.Manager().Settings(); }
    TPrintSettingsManager& Manager() { return panel.Manager(); }
    std::string Totals() const
    {
        // Reads the texts on the panel, not the manager's numbers, so a total that is computed but
        // not shown fails too. The words do not change for one: a single label reads "1 labels, 1
        // sheets".
        return panel.PrintLabelNumPanel->text().toStdString() + " labels, " +
               panel.PrintSheetNumPanel->text().toStdString() + " sheets";
    }

    TPrintSettingsPanel panel;
};

TEST_F(PrintSettingsManagerTest, TotalsFollowTheSettings)
{
    // One row of settings with the totals expected from it. startLabel counts from 0, so 3 means
    // that printing begins at the fourth label. For a repeated design count is a number of labels,
    // for one face per label it is a number of sheets.
    struct Case {
        const char* name;
        int32_t rows;  // two columns
        bool perLabel;
        int32_t records;  // -1: no merge data
        int32_t count, iterations, startLabel;
        const char* pageList;
        const char* totals;
        bool printable;
        int32_t copies = 1;
    };
    // A sheet holds 2 x 5 = 10 labels. From label 4, 3 skipped places and 25 labels fill 28
    // places, hence 3 sheets. With 20 records from label 6, page 1 takes 5, page 2 takes 10 and
    // page 3 the last 5, so "1" and "3" give 5 labels each. Copies multiply both totals: 25 labels
    // on 3 sheets become 75 on 9, and pages 2-3 of 30 records, 20 labels, become 40 on 4.
    const Case cases[] = {
        {"repeated design from label 4", 5, false, -1, 25, 1, 3, "", "25 labels, 3 sheets", true},
        {"repeated design twice each", 5, false, -1, 25, 2, 0, "", "50 labels, 5 sheets", true},
        {"one face per label, 2 sheets", 5, true, -1, 2, 1, 0, "", "20 labels, 2 sheets", true},
        {"no count is one label", 5, false, -1, 0, 1, 0, "", "1 labels, 1 sheets", true},
        {"merge, all pages", 5, false, 20, 0, 1, 0, "", "20 labels, 2 sheets", true},
        {"merge, page 2 of 2", 5, false, 20, 0, 1, 0, "2", "10 labels, 1 sheets", true},
        {"merge from label 6, first page", 5, false, 20, 0, 1, 5, "1", "5 labels, 1 sheets", true},
        {"merge from label 6, last page", 5, false, 20, 0, 1, 5, "3", "5 labels, 1 sheets", true},
        {"merge from label 6, all listed", 5, false, 20, 0, 1, 5, "1-3", "20 labels, 3 sheets", true},
        {"merge, page beyond the last", 5, false, 20, 0, 1, 0, "4", "0 labels, 0 sheets", false},
        {"merge without records", 5, false, 0, 0, 1, 0, "", "0 labels, 0 sheets", false},
        {"three copies of a repeated design", 5, false, -1, 25, 1, 0, "", "75 labels, 9 sheets", true, 3},
        {"two copies of merge pages 2-3", 5, false, 30, 0, 1, 0, "2-3", "40 labels, 4 sheets", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain case can follow a merge case, as the one with three copies does, and would
        // otherwise inherit its records.
        SetPrintMergeSource(nullptr);
        if (c.records >= 0)
            UseMergeData(c.records);
        auto sheet = GridSheet(2, c.rows, c.perLabel);
        ASSERT_TRUE(Manager().BindSheet(sheet.get()));
        // The merge controls depend on there being merge data, not on the number of records: with
        // 0 records they still show, though nothing can be printed.
        EXPECT_EQ(panel.PrnPutinPanel->isHidden(), c.records < 0);
        Settings().Count = c.count;
        Settings().Iterations = c.iterations;
        Settings().StartLabel = c.startLabel;
        Settings().PageList = c.pageList;
        Settings().Copies = c.copies;
        // The fields above were written behind the controls' backs, so the totals and the buttons
        // are stale until this call.
        Manager().UpdateControls();
        EXPECT_EQ(Totals(), c.totals);
        EXPECT_EQ(panel.PrintBtn->isEnabled(), c.printable);
        EXPECT_EQ(panel.PreviewBtn->isEnabled(), c.printable);
        // SheetTotal leaves the copies out and the panel counts them in. For 25 labels in three
        // copies that is 3 against 9.
        EXPECT_EQ(Manager().SheetTotal() * c.copies, panel.PrintSheetNumPanel->text().toInt())
            << "the document's pages are those of one copy";
    }
}

TEST_F(PrintSettingsManagerTest, MergeDataShowsItsCountAndPages)
{
    TTestMergeSource& source = UseMergeData(20);
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    // One binding clears the selection exactly once. The count is taken before any click, so it
    // belongs to BindSheet alone.
    EXPECT_EQ(source.Cleared, 1) << "a print-time selection does not outlive the binding";
    EXPECT_EQ(panel.RecordAllCountLabel->text(), QStringLiteral("20件"));
    // 20 records at 10 labels a sheet make the 2 pages named in the text.
    EXPECT_EQ(panel.AllPageRatio->text(), QStringLiteral("全ページを印刷（2ページ）"));
    EXPECT_TRUE(panel.AllPageRatio->isChecked());
    EXPECT_FALSE(panel.SelectPageEdit->isEnabled());
    // Choosing single pages puts page 1 into the list at once, so the job is never left without a
    // page by the click itself. The total falls from 20 labels to the 10 of that page.
    panel.SelectPageRatio->click();
    EXPECT_EQ(Settings().PageList, "1");
    EXPECT_TRUE(panel.SelectPageEdit->isEnabled());
    EXPECT_EQ(Totals(), "10 labels, 1 sheets");
    // RecordCount follows the record choice alone. The page list is still "1" here and does not
    // reduce the 3 or the 20.
    panel.SelectRecordRatio->click();
    EXPECT_EQ(Manager().RecordCount(), 3) << "the selection made for printing";
    panel.AllRecordRatio->click();
    EXPECT_EQ(Manager().RecordCount(), 20);
}

TEST_F(PrintSettingsManagerTest, FullWidthPageListsNormaliseOnLeavingTheField)
{
    // 50 records fill 5 sheets, so that page 5 in the list below exists.
    UseMergeData(50);
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    panel.SelectPageRatio->click();
    panel.SelectPageEdit->setText(QStringLiteral("２－３，５"));
    // setText does not emit editingFinished, so the test sends the signal that leaving the field
    // would bring. Pages 2, 3 and 5 are three full sheets, hence 30 labels.
    emit panel.SelectPageEdit->editingFinished();
    EXPECT_EQ(panel.SelectPageEdit->text(), QStringLiteral("2-3,5"));
    EXPECT_EQ(Settings().PageList, "2-3,5");
    EXPECT_EQ(Totals(), "30 labels, 3 sheets");

    // Typed but not yet delivered: a button delivers it first.
    panel.SelectPageEdit->setText(QStringLiteral("４"));
    // setText clears the modified mark of a QLineEdit, and typing sets it. It is set by hand so
    // that the entry looks typed and still undelivered.
    panel.SelectPageEdit->setModified(true);
    // No editingFinished was sent for this text, so the new list can only come from this call.
    Manager().CommitPendingEntry();
    EXPECT_EQ(Settings().PageList, "4");
    EXPECT_EQ(Totals(), "10 labels, 1 sheets");
}

// "ページ指定" with a box that names no page of the job prints nothing and says so, also when
// the entry is still being typed as a button is pressed: an entry beyond the job's pages is
// refused by name and the list before it stays; an entry without a page number leaves the
// list empty.
TEST_F(PrintSettingsManagerTest, APageListNamingNoPagePrintsNothing)
{
    Install(backend->Devices);
    PrintAtDpi(30);
    UseMergeData(20);
    auto sheet = GridSheet(2, 5);
    // A preview or job window that opens is closed again, and counted.
    int windows = 0;
    QTimer closer;
    // A modal window runs its own event loop inside click(), which would not return until the
    // window closes. A timer of interval 0 fires in that loop as well, so an unexpected window
    // shows up as a count and not as a hanging test.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++windows;
            modal->close();
        }
    });
    closer.start();
    struct Row {
        const char* typed;
        const char* message;
        const char* totals; // after the message
    };
    // 20 records make 2 pages. The entries without a number empty the list, which gives 0 labels.
    // "4" and "0" lie outside 1 to 2, so the "1" listed before stays in force with its 10 labels.
    const Row rows[] = {
        {"", "印刷するページを指定してください。", "0 labels, 0 sheets"},
        {"abc", "印刷するページを指定してください。", "0 labels, 0 sheets"},
        {"4", "ページ指定の 「4」 は使えません。\r印刷できるのは 1～2 ページです（例：1-3,5）。",
         "10 labels, 1 sheets"},
        {"0", "ページ指定の 「0」 は使えません。\r印刷できるのは 1～2 ページです（例：1-3,5）。",
         "10 labels, 1 sheets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ASSERT_TRUE(Manager().BindSheet(sheet.get()));
        panel.SelectPageRatio->click();
        // Both buttons have to deliver the typed text before they act, so each row is tried with
        // each of them.
        for (QPushButton* button : {panel.PrintBtn, panel.PreviewBtn}) {
            panel.SelectPageEdit->setText(QString::fromLatin1(row.typed));
            panel.SelectPageEdit->setModified(true);
            messages->Shown.clear();
            // The Yes is there for a job that gets through by mistake: it would pass the question
            // before printing and be seen in Jobs.
            messages->Answers = {TMsgResult::Yes};
            ASSERT_TRUE(button->isEnabled()) << "page 1 was listed";
            button->click();
            // Exactly one message means that the refusal was not followed by the question that
            // comes before a job.
            ASSERT_EQ(messages->Shown.size(), 1u);
            EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), row.message);
            EXPECT_TRUE(backend->Jobs.empty());
            EXPECT_EQ(windows, 0);
            EXPECT_EQ(Totals(), row.totals);
            // Puts page 1 back before the next button is tried. After an entry without a number
            // the total is 0, and with a total of 0 both buttons are disabled.
            panel.SelectPageEdit->setText(QStringLiteral("1"));
            emit panel.SelectPageEdit->editingFinished();
            EXPECT_EQ(Totals(), "10 labels, 1 sheets");
        }
    }
    panel.AllPageRatio->click();
    EXPECT_EQ(Totals(), "20 labels, 2 sheets") << "all pages are one choice away";
}

// The box as the user meets it: a click or the Tab key into it selects what it holds, so that
// what is typed replaces it; a range of pages the job has not is refused by name and the list
// before it stays.
TEST_F(PrintSettingsManagerTest, TheTypedPageListReplacesTheBoxAndAnUnusableRangeIsRefusedByName)
{
    UseMergeData(30);
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    // A widget has keyboard focus only in an active window, so the panel is shown and activated
    // before the box is clicked.
    panel.show();
    QApplication::setActiveWindow(&panel);
    panel.SelectPageRatio->click();
    ASSERT_EQ(panel.SelectPageEdit->text(), QStringLiteral("1"));
    QLineEdit& box = *panel.SelectPageEdit;
    // The box holds "1" here. If the click only placed the cursor, typing "2-3" would leave the
    // old digit beside the new text.
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QApplication::processEvents();
    ASSERT_TRUE(box.hasFocus());
    QTest::keyClicks(&box, QStringLiteral("2-3"));
    EXPECT_EQ(box.text(), QStringLiteral("2-3")) << "a click selects what the box holds";
    // A QLineEdit emits editingFinished when it loses the focus, so no signal is sent by hand in
    // this test.
    panel.SelectPageRatio->setFocus(Qt::TabFocusReason); // leaving the box delivers it
    EXPECT_EQ(Settings().PageList, "2-3");
    EXPECT_EQ(Totals(), "20 labels, 2 sheets");

    box.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    messages->Shown.clear();
    // 30 records make 3 pages, so page 2 is valid but 12 is not. One bad part refuses the whole
    // entry: the message names just "12-3", and the 2 behind it is not taken over either.
    QTest::keyClicks(&box, QStringLiteral("12-3,2"));
    EXPECT_EQ(box.text(), QStringLiteral("12-3,2")) << "so does the Tab key";
    panel.SelectPageRatio->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "ページ指定の 「12-3」 は使えません。\r印刷できるのは 1～3 ページです（例：1-3,5）。");
    // The box goes back to the list in force, so what it shows and what would be printed agree
    // again.
    EXPECT_EQ(box.text(), QStringLiteral("2-3"));
    EXPECT_EQ(Settings().PageList, "2-3");
    EXPECT_EQ(Totals(), "20 labels, 2 sheets");
    EXPECT_TRUE(panel.PrintBtn->isEnabled());
}

TEST_F(PrintSettingsManagerTest, MirrorAndUpsideDownNeedTheBitmapPath)
{
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    // The coupling works in both directions. Ticking mirror or upside down switches the bitmap
    // path on, and unticking the bitmap path switches both of them off.
    panel.MirrorCheck->click();
    EXPECT_TRUE(panel.BitmapCheck->isChecked());
    EXPECT_TRUE(Settings().ViaBitmap && Settings().Mirror);
    panel.VertReverseCheck->click();
    EXPECT_TRUE(Settings().VertReverse);
    panel.BitmapCheck->click();
    EXPECT_FALSE(panel.MirrorCheck->isChecked());
    EXPECT_FALSE(panel.VertReverseCheck->isChecked());
    EXPECT_FALSE(Settings().ViaBitmap || Settings().Mirror || Settings().VertReverse);
    // Only upside down is ticked again. Mirror must stay off, which shows that the bitmap path
    // does not bring back what it had cleared.
    panel.VertReverseCheck->click();
    EXPECT_TRUE(panel.BitmapCheck->isChecked() && Settings().ViaBitmap && !Settings().Mirror);
    panel.FrameCheck->click();
    EXPECT_TRUE(Settings().PrintFrame);
    // The bitmap path is a setting of its own: unticking what asked for it leaves it on.
    panel.VertReverseCheck->click();
    EXPECT_TRUE(panel.BitmapCheck->isChecked() && Settings().ViaBitmap && !Settings().VertReverse);
}

TEST_F(PrintSettingsManagerTest, TheStartLabelOptionPrintsOneCopy)
{
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    // Copies and collating start away from their plain values, so that the reset by the
    // start-label option below can be seen.
    Settings().Copies = 3;
    Settings().Collate = true;
    Manager().UpdateControls();
    EXPECT_TRUE(panel.NumberCopiesSpin->isEnabled());
    EXPECT_TRUE(panel.ContinuousCopyCheck->isEnabled());
    EXPECT_FALSE(panel.RemoveLabelNumSpin->isEnabled());

    // Ticking the option gives StartLabel 1, counted from 0, which the spin box shows as label 2.
    // Label 1 would mean skipping nothing, so the range runs from 2 to the 10 labels of the sheet.
    panel.UseRemoveLabelCheck->click();
    EXPECT_EQ(Settings().StartLabel, 1);
    EXPECT_EQ(Settings().Copies, 1);
    EXPECT_FALSE(Settings().Collate);
    EXPECT_FALSE(panel.NumberCopiesSpin->isEnabled());
    EXPECT_FALSE(panel.ContinuousCopyCheck->isEnabled());
    EXPECT_TRUE(panel.RemoveLabelNumSpin->isEnabled());
    EXPECT_EQ(panel.RemoveLabelNumSpin->MinValue(), 2);
    EXPECT_EQ(panel.RemoveLabelNumSpin->MaxValue(), 10);
    EXPECT_EQ(panel.RemoveLabelNumSpin->Value(), 2);

    panel.RemoveLabelNumSpin->SetValue(7);
    // The handler is called directly to report the new value, as a change by the user would. The 7
    // in the box is stored as 6.
    panel.RemoveLabelNumSpin->OnChange(panel.RemoveLabelNumSpin);
    EXPECT_EQ(Settings().StartLabel, 6);
    // Unticking sets the start back to 0, the value for a full first sheet, and frees the copies
    // again.
    panel.UseRemoveLabelCheck->click();
    EXPECT_EQ(Settings().StartLabel, 0);
    EXPECT_TRUE(panel.NumberCopiesSpin->isEnabled());
}

TEST_F(PrintSettingsManagerTest, OneLabelPapersHaveNoStartLabel)
{
    // With one label on the sheet there is no second one to start from, so the range of 2 up to
    // the last label would be empty.
    auto sheet = GridSheet(1, 1);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    EXPECT_FALSE(panel.UseRemoveLabelCheck->isEnabled());
    EXPECT_FALSE(panel.UseRemoveLabelCheck->isChecked());
}

TEST_F(PrintSettingsManagerTest, WithoutPrinterOrDesignNothingIsBound)
{
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    EXPECT_EQ(panel.PrinterNamePanel->text(), QStringLiteral("Laser"));
    // Binding null reports failure and also drops the sheet bound before. Keeping it would leave a
    // pointer to a design that may already be deleted.
    EXPECT_FALSE(Manager().BindSheet(nullptr));
    EXPECT_EQ(Manager().Sheet(), nullptr) << "a closed design is never kept";
    EXPECT_FALSE(panel.PrintBtn->isEnabled());
    // The click still reaches the handler although there are no settings, so the handler has to
    // cope with an unbound manager.
    panel.FrameCheck->click();  // unbound: nothing to write into

    Install({});
    // The same sheet was bound a moment ago, so it is the lack of printers that makes this fail.
    // The manager ends up without a sheet, as it does for null.
    EXPECT_FALSE(Manager().BindSheet(sheet.get()));
    EXPECT_EQ(ShownTexts(), "このコンピュータにはプリンタがインストールされていません。\r"
                            "プリンタで印刷を行うには、プリンタをインストールしてから、VARNEK ペルマロ３を再起動してください。|");
    EXPECT_EQ(Manager().Sheet(), nullptr);
    EXPECT_EQ(panel.PrinterNamePanel->text(), QStringLiteral("プリンタがありません"));
}

TEST_F(PrintSettingsManagerTest, TheTabBindsTheDesignItFollowsWhenItShows)
{
    auto sheet = GridSheet(2, 5);
    // While the panel is hidden SetSheet only notes the design, and show() then binds it. Once
    // visible, SetSheet binds at once, and null unbinds.
    panel.SetSheet(sheet.get());
    EXPECT_EQ(Manager().Sheet(), nullptr) << "a hidden tab binds nothing yet";
    panel.show();
    EXPECT_EQ(Manager().Sheet(), sheet.get());
    auto other = GridSheet(2, 6);
    panel.SetSheet(other.get());
    EXPECT_EQ(Manager().Sheet(), other.get());
    panel.SetSheet(nullptr);
    EXPECT_EQ(Manager().Sheet(), nullptr);
    panel.hide();
}

// A repeated design printing "No.0001" on its first label, "No.0002" on the next and so on.
std::unique_ptr<TSheetObject> NumberedGridSheet(int32_t columns, int32_t rows)
{
    // The sheet repeats a single design, so one numbering object on its only face counts through
    // all labels: the step of 1 is taken from label to label.
    auto sheet = GridSheet(columns, rows);
    TCardObject* face = sheet->FrontCards().GetItem(0);
    auto numbering = std::make_unique<TDrawNumbering>();
    numbering->Frame() = TCoordRect(0, 0, 3000, 1000);
    // The quoted part is printed as it stands and the zeros give the width of the number, so 1
    // becomes "No.0001".
    numbering->Numbering().Format = "\"No.\"0000";
    numbering->Numbering().InitialValue = 1;
    numbering->Numbering().Step = 1;
    numbering->SetCard(face);
    // release() gives up the ownership here, so from then on the object belongs to the list of the
    // face.
    face->Objects.Add(numbering.release());
    return sheet;
}

// A4 with 3 x 8 labels of 70 x 37 mm.
std::unique_ptr<TFixedPaperType> Grid24()
{
    auto paper = MakeGridPaper(3, 8);
    // Sizes are in hundredths of a millimetre. Without a margin, 3 x 70 = 210 mm fill the width of
    // A4 and 8 x 37 = 296 mm fit into its 297 mm.
    paper->Margin = TCoordPoint(0, 0);
    paper->LabelSize = TCoordPoint(7000, 3700);
    return paper;
}

// A sheet's worth of labels stays a sheet's worth when the paper changes, whether the tab
// shows while it changes or is shown after, and whether the settings were printed before; a
// count of another size stays as it is.
TEST_F(PrintSettingsManagerTest, ASheetsWorthOfARepeatedDesignFollowsAPaperChange)
{
    PrintAtDpi(30);
    for (const bool shown : {true, false})
        for (const bool printedBefore : {true, false}) {
            SCOPED_TRACE(std::string(shown ? "shown" : "hidden") + (printedBefore ? ", printed before" : ""));
            // The sheet has 2 x 6 = 12 labels and the count starts at 12, one full sheet. This
            // equality is what lets the count follow the paper later.
            auto sheet = NumberedGridSheet(2, 6);
            sheet->FileName = ModelPath(files.filePath("numbered.lbx"));
            panel.SetSheet(sheet.get());
            panel.show();
            EXPECT_EQ(Totals(), "12 labels, 1 sheets");
            if (printedBefore) {
                messages->Answers = {TMsgResult::Yes};
                panel.PrintBtn->click();
                // Printing marks the settings as used. The count must follow the new paper even
                // so, since 12 is still a full sheet of the old one.
                ASSERT_TRUE(Settings().Used);
            }
            if (!shown)
                panel.hide();
            // In the hidden passes the paper changes while the tab cannot see it, so the old
            // sheet's worth has to be recognised when the tab shows again. The 12 then becomes 3 x
            // 8 = 24.
            ApplyPaperChange(*sheet, Grid24(), sheet->Layout);
            panel.SetSheet(sheet.get()); // as the main window's refresh does
            panel.show();
            EXPECT_EQ(Settings().Count, 24);
            EXPECT_EQ(Totals(), "24 labels, 1 sheets");
            messages->Answers = {TMsgResult::Yes};
            panel.PrintBtn->click();
            // Looks into the printed document because the total on the panel could be right while
            // the job still used the old count. 24 numbers ending in No.0024 prove that each label
            // was printed once.
            const QString printed = PdfText(LastJobFile());
            ASSERT_FALSE(printed.isNull());
            EXPECT_EQ(printed.count(QStringLiteral("No.")), 24) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("No.0024")));
            // The sheet is destroyed at the end of this pass, so the panel has to let go of it
            // first.
            panel.SetSheet(nullptr);
            panel.hide();
        }

    auto sheet = GridSheet(2, 6);
    panel.SetSheet(sheet.get());
    panel.show();
    // Marks the settings as used without running a job. The count of 5 differs from the 12 labels
    // of the old sheet, so it must survive the change to 24.
    Settings().Used = true;
    Settings().Count = 5;
    ApplyPaperChange(*sheet, Grid24(), sheet->Layout);
    panel.SetSheet(sheet.get());
    EXPECT_EQ(Totals(), "5 labels, 1 sheets") << "five labels are no sheet's worth";
    panel.SetSheet(nullptr);
    panel.hide();
}

// A check before the job that takes a while: 200 steps of 5 ms while it is switched on.
struct TSlowCheck {
    // The notice source stays registered for the rest of the process. With this off its loop ends
    // before the first step, and the other tests lose no time to it.
    bool On = false;
    int Steps = 0;
};

TSlowCheck& SlowCheck()
{
    static TSlowCheck check;
    // The static initialiser registers the source once, however often SlowCheck is called. The
    // source reaches the check through SlowCheck itself, so it must not be run during the
    // registration, when this initialiser has not finished.
    static const bool added = [] {
        AddPrintNoticeSource([](TSheetObject&, const TStepProgress& progress) -> std::vector<AnsiString> {
            for (int i = 0; SlowCheck().On && i < 200; ++i) {
                QThread::msleep(5);
                ++SlowCheck().Steps;
                // The callback may be empty, in which case the check runs to its end. A false from
                // it means cancelled, and the check then gives up without notices.
                if (progress && !progress(i + 1, 200))
                    return {};
            }
            return {};
        });
        return true;
    }();
    (void)added;
    return check;
}

// The check shows how far it has come and stops at its キャンセル: no question, no job.
TEST_F(PrintSettingsManagerTest, ALongCheckBeforeTheJobShowsItsProgressAndStopsAtCancel)
{
    TSlowCheck& check = SlowCheck();
    // Switches the check on and sets the steps back, so that the count below covers this job
    // alone.
    check = {true, 0};
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    QString title;
    int shownValue = -1;
    QTimer watcher;
    watcher.setInterval(10);
    // PrintBtn->click() does not return before the check has ended, so the progress window can
    // only be watched from a timer that fires meanwhile.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible()) {
                title = progress->windowTitle();
                shownValue = progress->value();
                // Cancels only after the gauge has left 0. The last value seen then proves that
                // progress was shown before the stop.
                if (shownValue > 0)
                    for (QPushButton* button : progress->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("ｷｬﾝｾﾙ"))
                            button->click();
            }
    });
    watcher.start();
    panel.PrintBtn->click();
    watcher.stop();
    // Later tests print through the same registered source and would otherwise wait for the whole
    // check, about a second.
    check.On = false;
    EXPECT_EQ(title, QStringLiteral("印刷前の確認"));
    EXPECT_GT(shownValue, 0) << "the gauge moved";
    EXPECT_LT(check.Steps, 200) << "the check stopped at once";
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    EXPECT_TRUE(backend->Jobs.empty());
    EXPECT_FALSE(Settings().Used);
}

// The geometry of the preview the preview button opens; the step acts on the preview before
// it is closed.
QRect PreviewGeometry(QPushButton& previewButton, const std::function<void(QWidget&)>& step = {})
{
    QRect geometry;
    // The timer is queued before the click because the click runs the preview as a modal window
    // and returns only after it has closed. The geometry is read after the step, so it includes a
    // move, and before close().
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        ASSERT_NE(preview, nullptr);
        if (step)
            step(*preview);
        geometry = preview->geometry();
        preview->close();
    });
    previewButton.click();
    return geometry;
}

void LoadSettings()
{
    // Replaces the global settings by a fresh object, so a second call stands for a restart:
    // nothing in memory carries over. The extension is added before Load so that it is in place
    // when the settings are read.
    AppEnviron = std::make_unique<TLBLEnviron>();
    AppEnviron->AddExtension(std::make_unique<TEnvPreviewerExt>());
    AppEnviron->Load();
}

TEST_F(PrintSettingsManagerTest, ThePreviewOpensWhereItWasLastClosedAlsoAfterARestart)
{
    TempConfigHome config;
    LoadSettings();
    auto sheet = GridSheet(2, 5);
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    const QRect moved(130, 90, 620, 460); // within the offscreen screen of 800 x 600
    // The first call moves the window. The later ones pass no step, so the position they find can
    // only have been remembered.
    EXPECT_EQ(PreviewGeometry(*panel.PreviewBtn, [&](QWidget& preview) { preview.setGeometry(moved); }), moved);
    EXPECT_EQ(PreviewGeometry(*panel.PreviewBtn), moved) << "in the same session";
    // Saving comes before the new object is made. The third preview can then get its position only
    // from the stored settings.
    AppEnviron->Save();
    LoadSettings();
    EXPECT_EQ(PreviewGeometry(*panel.PreviewBtn), moved) << "after the settings were saved and read again";
    // AppEnviron is global, so it is emptied to keep this test's settings from reaching the tests
    // after it.
    AppEnviron.reset();
}

TEST_F(PrintSettingsManagerTest, ThePrinterSetUpOpensWithOrWithoutADesign)
{
    int repainted = 0;
    // Called once for each set-up, also when the dialog was cancelled as it is here, hence 2 after
    // two rounds.
    Manager().OnPrinterSetupDone = [&] { ++repainted; };
    auto sheet = GridSheet(2, 5);
    for (TSheetObject* bound : {static_cast<TSheetObject*>(nullptr), sheet.get()}) {
        // The result is ignored on purpose: binding null reports false, and the set-up has to open
        // all the same.
        Manager().BindSheet(bound);
        QString opened;
        // Queued ahead of the click, since the modal dialog keeps click() from returning until it
        // is rejected here.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->windowTitle();
                dialog->reject();
            }
        });
        panel.PrnSetBtn->click();
        EXPECT_EQ(opened, QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
    }
    EXPECT_EQ(repainted, 2) << "the sheet view shows the new printer's area";
}

TEST_F(PrintSettingsManagerTest, PrintingSavesTheSettingsWithTheirPrinterWhateverTheJobDid)
{
    for (const bool jobStarts : {true, false}) {
        SCOPED_TRACE(jobStarts ? "job printed" : "job failed");
        Install(backend->Devices);
        // With false the fake printer refuses the job. The settings must be saved and marked as
        // used in both passes, although only the first one leaves a job.
        backend->TakesJobs = jobStarts;
        PrintAtDpi(30);
        auto sheet = GridSheet(2, 5);
        // A file name of its own for each pass, so that the second one cannot find the side file
        // written by the first.
        sheet->FileName = ModelPath(files.filePath(jobStarts ? "printed.lbx" : "failed.lbx"));
        ASSERT_TRUE(Manager().BindSheet(sheet.get()));
        messages->Answers = {TMsgResult::Yes};
        panel.PrintBtn->click();
        EXPECT_EQ(backend->Jobs.size(), jobStarts ? 1u : 0u);
        if (jobStarts)
            EXPECT_EQ(backend->Jobs.back().Pages, 1);
        EXPECT_TRUE(Settings().Used);
        const AnsiString sideFile = TPrintingInfo::GetInfoFileName(sheet->FileName);
        ASSERT_TRUE(QFile::exists(SjisToQString(sideFile)));
        TPrintingInfo read;
        // LoadFromFile is given the name of the design, not that of the side file. A new object
        // reads it, so the values can only come from the disk.
        read.LoadFromFile(sheet->FileName);
        ASSERT_NE(read.GetPrinter(), nullptr);
        EXPECT_EQ(read.GetPrinter()->DeviceName, "Laser");
        EXPECT_TRUE(read.Used);
    }
}

// Printed to a file, a design of any name proposes a PDF of its name; the PDF lands in the
// folder chosen, whatever its name, the next job starts there, and the side file sits beside
// the design. Qt's file dialog names files in UTF-8 only.
TEST_F(PrintSettingsManagerTest, ADesignOfAnyNamePrintsToAPdfFileNamedAfterIt)
{
    TempConfigHome settingsHome;
    TFakePrinter printer = FakePrinter(QStringLiteral("File"));
    // A printer that writes to a file makes the print button ask for the file name, which is what
    // the script below answers.
    printer.Entry.WritesFile = true;
    Install({printer});
    PrintAtDpi(30);
    QString previousFolder;
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QString folder = files.filePath(name.Text());
        ASSERT_TRUE(QDir().mkdir(folder));
        auto sheet = GridSheet(1, 1);
        sheet->FileName = PathToModel(folder + QLatin1Char('/') + name.Text() + QStringLiteral(".lbx"));
        ASSERT_TRUE(Manager().BindSheet(sheet.get()));
        messages->Answers = {TMsgResult::Yes};
        // Set up before the click because the dialog opens and closes within it. The answer has no
        // extension, yet the file is looked for with .pdf, so printing has to add it.
        TSaveDialogScript script({folder + QLatin1Char('/') + name.Text()});
        panel.PrintBtn->click();
        ASSERT_EQ(script.Shown.size(), 1u) << ShownTexts();
        EXPECT_EQ(script.Shown[0].Proposed, name.Text() + QStringLiteral(".pdf")) << "named after the design";
        // The first name has no earlier job to compare with. From the second on, the dialog must
        // start in the folder of the job before, not in that of the design.
        if (!previousFolder.isEmpty())
            EXPECT_EQ(script.Shown[0].Folder, previousFolder) << "where the last job went";
        QFile pdf(folder + QLatin1Char('/') + name.Text() + QStringLiteral(".pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // A PDF begins with this mark, so an empty or foreign file does not pass.
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
        EXPECT_TRUE(NativeFileExists(ModelPathToNative(TPrintingInfo::GetInfoFileName(sheet->FileName))));
        previousFolder = folder;
    }
}

TEST_F(PrintSettingsManagerTest, ADeclinedPaperCheckPrintsAndSavesNothing)
{
    auto sheet = GridSheet(2, 5);
    sheet->FileName = ModelPath(files.filePath("declined.lbx"));
    ASSERT_TRUE(Manager().BindSheet(sheet.get()));
    // Unlike a job that fails, a declined question leaves no trace: the settings stay unused and
    // no side file is written.
    messages->Answers = {TMsgResult::Cancel};
    panel.PrintBtn->click();
    EXPECT_TRUE(backend->Jobs.empty());
    EXPECT_FALSE(Settings().Used);
    EXPECT_FALSE(QFile::exists(SjisToQString(TPrintingInfo::GetInfoFileName(sheet->FileName))));
}

TEST_F(PrintSettingsManagerTest, TheTabHasItsPagesAndTexts)
{
    EXPECT_EQ(panel.HeaderLabel->text(), QStringLiteral("印刷設定と印刷を行います。"));
    ASSERT_EQ(panel.PageControl->count(), 2);
    EXPECT_EQ(panel.PageControl->tabText(0), QStringLiteral("印刷設定"));
    EXPECT_EQ(panel.PageControl->tabText(1), QStringLiteral("印刷オプション"));
    EXPECT_EQ(panel.PrintBtn->text(), QStringLiteral("印    刷"));
    // Accepts either way of being out of sight, hidden itself or inside a hidden parent.
    EXPECT_TRUE(panel.TomboCheck->isHidden() || !panel.TomboCheck->isVisibleTo(&panel));
    auto sheet = GridSheet(2, 5);
    Manager().BindSheet(sheet.get());
    for (const bool merge : {false, true}) {
        // The source is changed before the sheet is bound again, since the binding decides whether
        // the merge controls show.
        SetPrintMergeSource(nullptr);
        if (merge)
            UseMergeData(20);
        Manager().BindSheet(sheet.get());
        panel.resize(420, 460);
        for (int page = 0; page < 2; ++page) {
            panel.PageControl->setCurrentIndex(page);
            // Keeps one picture for each tab page and kind of job, four in all, numbered from 1:
            // print-tab-1-plain to print-tab-2-merge.
            SaveTestPicture(panel.grab().toImage(),
                           QStringLiteral("print-tab-%1-%2").arg(page + 1).arg(merge ? "merge" : "plain"));
        }
    }
}

} // namespace
