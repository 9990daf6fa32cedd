// The grid dialog, the guide-bar dialog and the single-guide dialog, driven as a user would:
// what each writes to the design on OK and leaves alone otherwise, the enabled states, the
// lengths kept on the face, also under a locale with a decimal comma; and the editor's
// commands over them marking the design modified.

#include "FaceEditorFixture.h"

#include "document/SheetObject.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/GridSetDlg.h"
#include "editor/ui/GuideDialogs.h"
#include "editor/ui/GuideLineDlg.h"
#include "editor/ui/GuideSetDlg.h"
#include "editor/ui/GuideHandle.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/CoordEditor.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "support/WidgetFitSupport.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <clocale>
#include <functional>

namespace {

// Replaces the whole list, so a looping test can start each case from the same guides. Order and
// duplicates go in as given; some tests rely on that to tell an untouched list from a rewritten
// one.
void SetGuides(TGuideLineList& list, std::initializer_list<int32_t> positions)
{
    list.Clear();
    for (int32_t p : positions)
        list.AddItem().Value = p;
}

QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

// Runs a modal dialog of type D with act as its user.
template <class D>
void ActOn(std::function<void(D&)> act)
{
    // Only installs the handler, so the caller must open the dialog afterwards. act is captured by
    // copy because the handler runs after ActOn has returned.
    SetModalHandler([act](QDialog& shown) {
        auto* dialog = dynamic_cast<D*>(&shown);
        // A failed assertion here leaves only the handler: act is skipped and the test itself goes
        // on. The class name tells which dialog came up instead.
        ASSERT_NE(dialog, nullptr) << shown.metaObject()->className();
        // Lets pending show and layout events run first, since several callers check visibility,
        // geometry and pixels.
        QApplication::processEvents();
        act(*dialog);
    });
}

class GuideDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sheet = MakeFaceDesign();
        auto messages = std::make_unique<TRecordingMessageService>();
        // Taken before the pointer is moved away; tests read the recorded messages through it
        // until TearDown replaces the service.
        Messages = messages.get();
        SetMessageService(std::move(messages));
    }
    void TearDown() override
    {
        // The handler may hold references to locals of the test body that has just ended, so it
        // must not outlive the test.
        SetModalHandler({});
        SetMessageService(nullptr);
    }
    // The guide-bar dialog over a face of 86.40 x 42.40 mm with bleeds of 2 and 3 mm.
    bool RunGuides(std::function<void(TGuideSetDlg&)> act)
    {
        // The handler has to be in place before the dialog is executed. The result is true when
        // the dialog was left with OK, even if nothing was changed.
        ActOn<TGuideSetDlg>(std::move(act));
        return ExecuteGuideSetDlg(*Sheet, Size, Bleed);
    }

    // Lengths are hundredths of a millimetre. Guides are stored from the sheet's edge but shown
    // from the bleed: a vertical guide at 700 reads (700 - 200) / 100 = 5.00, and a horizontal one
    // at 300 reads 0.00.
    const TPoint Size{8640, 4240};
    const TPoint Bleed{200, 300};
    std::unique_ptr<TSheetObject> Sheet;
    TRecordingMessageService* Messages = nullptr;
};

// --- the grid dialog

struct GridCase {
    const char* why;
    std::function<void(TGridSetDlg&)> act;
    // What Execute returns: true only for OK after a change, so an untouched OK counts the same as
    // a cancel. The fields below are the sheet's state afterwards.
    bool answer;
    bool visible, snap, dotted;
    int32_t step;
};

TEST_F(GuideDialogsTest, TheGridDialogWritesTheSheetOnlyOnOkAfterAChange)
{
    // Builds an act that types the text and presses OK without committing the field first, so OK
    // itself has to take the pending text. Capturing the bare pointer is fine because the callers
    // pass string literals.
    const auto type = [](const char* text) {
        return [text](TGridSetDlg& d) {
            d.SizeEditor().Edit()->setText(QString::fromLatin1(text));
            d.OkButton()->click();
        };
    };
    const GridCase cases[] = {
        {"OK untouched", [](TGridSetDlg& d) { d.OkButton()->click(); }, false, true, false, false, 500},
        {"half a millimetre becomes the 1 mm minimum", type("0.5"), true, true, false, false, 100},
        {"a spacing of 2.5 mm", type("2.5"), true, true, false, false, 250},
        {"hidden, snapped, dotted lines",
         [](TGridSetDlg& d) {
             // In the display and snap groups button 0 means on and button 1 off, while in the
             // style group button 1 means dotted. The three clicks therefore give hidden, snapped
             // and dotted.
             d.GridStyleSelect()->button(1)->click();
             d.DispGridSelect()->button(1)->click();
             d.AdjustGridSelect()->button(0)->click();
             d.OkButton()->click();
         },
         true, false, true, true, 500},
        {"cancel after a change",
         [](TGridSetDlg& d) {
             d.DispGridSelect()->button(1)->click();
             d.CancelButton()->click();
         },
         false, true, false, false, 500},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.why);
        // All cases share one sheet and some of them write to it, so every field is reset. The
        // modified flag is cleared last, after the fields are set.
        Sheet->GridVisible = true;
        Sheet->GridSnap = false;
        Sheet->GridStyle = false;
        Sheet->GridStep = TCoordValue(500);
        Sheet->ClearModified();
        ActOn<TGridSetDlg>(c.act);
        TGridSetDlg dialog;
        EXPECT_EQ(dialog.Execute(*Sheet), c.answer);
        EXPECT_EQ(Sheet->GridVisible, c.visible);
        EXPECT_EQ(Sheet->GridSnap, c.snap);
        EXPECT_EQ(Sheet->GridStyle, c.dotted);
        EXPECT_EQ(Sheet->GridStep.Value, c.step);
        EXPECT_FALSE(Sheet->IsModified()) << "the editor's command marks the design";
    }
}

TEST_F(GuideDialogsTest, TheGridDialogShowsTheSheetAndEnablesWhatApplies)
{
    Sheet->GridVisible = false;
    Sheet->GridSnap = true;
    Sheet->GridStyle = true;
    Sheet->GridStep = TCoordValue(1250);
    ActOn<TGridSetDlg>([](TGridSetDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("グリッドの設定"));
        EXPECT_EQ(d.DispGridSelect()->checkedId(), 1);
        EXPECT_EQ(d.AdjustGridSelect()->checkedId(), 0);
        EXPECT_EQ(d.GridStyleSelect()->checkedId(), 1);
        // The edit field drops trailing zeros: 1250 shows as 12.5, whereas the rows of the
        // guide-bar dialog keep two decimals.
        EXPECT_EQ(d.SizeEditor().Edit()->text(), QStringLiteral("12.5"));
        auto* guideSnap = d.findChild<QGroupBox*>(QStringLiteral("AdjustGuideSelect"));
        ASSERT_NE(guideSnap, nullptr);
        EXPECT_FALSE(guideSnap->isVisible());
        // The spacing matters while the grid is shown or snapped to, the line style only while it
        // is shown. So hidden but snapped, {1, 0}, leaves the spacing enabled and the style
        // disabled, and only hidden and unsnapped, {1, 1}, disables both.
        struct {
            int display, snap;
            bool spacing, style;
        } const states[] = {{1, 0, true, false}, {1, 1, false, false}, {0, 1, true, true}, {0, 0, true, true}};
        // The first state repeats the one the dialog opened with, and each later state changes a
        // single group, so every enabling rule is seen reacting to one click.
        for (const auto& s : states) {
            d.DispGridSelect()->button(s.display)->click();
            d.AdjustGridSelect()->button(s.snap)->click();
            EXPECT_EQ(d.SizeEditor().Edit()->isEnabled(), s.spacing) << s.display << s.snap;
            EXPECT_EQ(d.GridStyleBox()->isEnabled(), s.style) << s.display << s.snap;
        }
        EXPECT_TRUE(TextsFit(d));
        SaveScreenshot(d, QStringLiteral("grid-settings-dialog"));
    });
    TGridSetDlg dialog;
    dialog.Execute(*Sheet);
}

// --- the guide-bar dialog

TEST_F(GuideDialogsTest, GuidesAreListedFromTheBleedInOrderAndWrittenBackUnchangedOnOk)
{
    // Out of order and with a duplicate on purpose. Less the bleed of 200 these are 10, 0, 5 and
    // 10 mm; the dialog shows them sorted and keeps both equal rows.
    SetGuides(Sheet->VerticalGuides, {1200, 200, 700, 1200});
    SetGuides(Sheet->HorizontalGuides, {300, 4000});
    Sheet->ClearModified();
    EXPECT_TRUE(RunGuides([](TGuideSetDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ｶﾞｲﾄﾞﾊﾞｰの設定"));
        EXPECT_EQ(Rows(*d.ValueList()), (QStringList{"0.00", "5.00", "10.00", "10.00"}));
        EXPECT_EQ(d.ValueList()->currentRow(), 0);
        EXPECT_TRUE(d.CoordEditorPanel()->isVisible());
        EXPECT_EQ(d.Editor().Edit()->text(), QStringLiteral("0"));
        EXPECT_TRUE(d.DeleteButton()->isEnabled());
        // The editor lies over the selected row; the other rows end in a grey line.
        const QRect first = d.ValueList()->visualItemRect(d.ValueList()->item(0));
        const QRect second = d.ValueList()->visualItemRect(d.ValueList()->item(1));
        EXPECT_GE(first.height(), TGuideSetDlg::RowHeight);
        EXPECT_EQ(second.top(), first.bottom() + 1) << "rows of one height";
        EXPECT_EQ(d.CoordEditorPanel()->geometry().top(), first.top());
        EXPECT_EQ(d.CoordEditorPanel()->height(), first.height());
        // Item rectangles are in viewport coordinates, so they address the grabbed image directly.
        // The second row is sampled because the editor covers the first. Grey on its bottom pixel
        // row but not on the one above means a line one pixel thick.
        const QImage rows = d.ValueList()->viewport()->grab().toImage();
        EXPECT_EQ(QColor(rows.pixel(second.center().x(), second.bottom())), QColor(128, 128, 128));
        EXPECT_NE(QColor(rows.pixel(second.center().x(), second.bottom() - 1)), QColor(128, 128, 128));
        // Each tab has its own rows and bleed: 4000 - 300 = 3700 reads 37.00. Going back shows
        // that the first tab's rows survive the switch.
        d.TabControl()->setCurrentIndex(1);
        EXPECT_EQ(Rows(*d.ValueList()), (QStringList{"0.00", "37.00"}));
        d.TabControl()->setCurrentIndex(0);
        EXPECT_EQ(Rows(*d.ValueList()), (QStringList{"0.00", "5.00", "10.00", "10.00"}));
        EXPECT_TRUE(TextsFit(d));
        SaveScreenshot(d, QStringLiteral("guide-bar-dialog"));
        d.OkButton()->click();
    }));
    // The original unsorted order is still there, so the sorted rows on display did not replace
    // the stored list.
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1200, 200, 700, 1200})) << "nothing modified";
    EXPECT_FALSE(Sheet->IsModified());
}

struct GuideCase {
    const char* why;
    std::function<void(TGuideSetDlg&)> act;
    // True for OK, with or without a change; modified below tells whether the sheet was marked.
    bool answer;
    // Expected stored positions, bleed included, in the order of the dialog's rows. Edited rows
    // are not sorted again, hence results such as {8440, 700}.
    std::vector<int32_t> vertical, horizontal;
    bool snap, modified;
};

// The row is selected before the text is set, because the editor works on the current row.
// UpdateValue takes the text at once, so a caller can read the clamped row before pressing OK.
void Type(TGuideSetDlg& d, int row, const char* text)
{
    d.ValueList()->setCurrentRow(row);
    d.Editor().Edit()->setText(QString::fromLatin1(text));
    ASSERT_TRUE(d.Editor().UpdateValue());
}

const GuideCase GuideCases[] = {
    {"a value past the face is clamped to its far edge",
     [](TGuideSetDlg& d) {
         // The largest value is 86.40 - 2 x 2.00 = 82.40 mm, so 100 is cut to 8240, and adding the
         // bleed of 200 back stores 8440.
         Type(d, 0, "100");
         EXPECT_EQ(d.ValueList()->item(0)->text(), QStringLiteral("82.40")) << "size - 2 x bleed";
         d.OkButton()->click();
     },
     true, {8440, 700}, {300}, false, true},
    {"a value before the edge is clamped to the edge",
     [](TGuideSetDlg& d) {
         // The smallest value is 0, which is the bleed itself, so the stored position is 200 and
         // not 100.
         Type(d, 0, "-1");
         EXPECT_EQ(d.ValueList()->item(0)->text(), QStringLiteral("0.00"));
         d.OkButton()->click();
     },
     true, {200, 700}, {300}, false, true},
    {"the second of two equal texts is dropped",
     [](TGuideSetDlg& d) {
         // Both rows now read 0.00 and one remains after OK. Duplicates are merged only when the
         // lists are written; an untouched list keeps its own.
         Type(d, 1, "0");
         d.OkButton()->click();
     },
     true, {200}, {300}, false, true},
    {"an added guide lies on the edge",
     [](TGuideSetDlg& d) {
         // Moves the first row off the edge to 300 + 200 = 500. The added guide starts at 0.00,
         // and beside another 0.00 it would be dropped as a duplicate on OK.
         Type(d, 0, "3");
         d.AddButton()->click();
         EXPECT_EQ(d.ValueList()->currentRow(), 2);
         EXPECT_EQ(d.ValueList()->item(2)->text(), QStringLiteral("0.00"));
         d.OkButton()->click();
     },
     true, {500, 700, 200}, {300}, false, true},
    {"typed on the other tab",
     [](TGuideSetDlg& d) {
         d.TabControl()->setCurrentIndex(1);
         d.AddButton()->click();
         // Left uncommitted, so OK must take it: 1234 + 300 = 1534. Otherwise the new row would
         // still read 0.00, like the existing one, and would vanish as its duplicate.
         d.Editor().Edit()->setText(QStringLiteral("12.34"));
         d.OkButton()->click();
     },
     true, {200, 700}, {300, 1534}, false, true},
    {"deleting the last row selects the one before",
     [](TGuideSetDlg& d) {
         d.ValueList()->setCurrentRow(1);
         d.DeleteButton()->click();
         EXPECT_EQ(d.ValueList()->currentRow(), 0);
         // Removes the last remaining row. With nothing selected there is nothing to edit or
         // delete, so the editor hides and the button is disabled. The horizontal guide on the
         // other tab stays.
         d.DeleteButton()->click();
         EXPECT_FALSE(d.DeleteButton()->isEnabled());
         EXPECT_FALSE(d.CoordEditorPanel()->isVisible());
         d.OkButton()->click();
     },
     true, {}, {300}, false, true},
    {"delete all empties both tabs",
     [](TGuideSetDlg& d) {
         d.DeleteAllButton()->click();
         EXPECT_EQ(d.ValueList()->count(), 0);
         d.TabControl()->setCurrentIndex(1);
         EXPECT_EQ(d.ValueList()->count(), 0);
         d.OkButton()->click();
     },
     true, {}, {}, false, true},
    {"only the snap switch",
     [](TGuideSetDlg& d) {
         // The lists stay equal, yet the switch alone is enough to write the sheet and mark it
         // modified.
         d.GuideSnapCheck()->click();
         d.OkButton()->click();
     },
     true, {200, 700}, {300}, true, true},
    {"cancel after changes",
     [](TGuideSetDlg& d) {
         d.DeleteAllButton()->click();
         d.GuideSnapCheck()->click();
         d.CancelButton()->click();
     },
     false, {200, 700}, {300}, false, false},
    {"Up and Down take the text and move the row",
     [](TGuideSetDlg& d) {
         d.Editor().Edit()->setText(QStringLiteral("7"));
         // The key commits the text to row 0 before the selection moves, giving 700 + 200 = 900.
         // At the last row a further Down does nothing, and Up brings back the committed 7.
         QTest::keyClick(d.Editor().Edit(), Qt::Key_Down);
         EXPECT_EQ(d.ValueList()->currentRow(), 1);
         QTest::keyClick(d.Editor().Edit(), Qt::Key_Down);
         EXPECT_EQ(d.ValueList()->currentRow(), 1) << "not below the last row";
         QTest::keyClick(d.Editor().Edit(), Qt::Key_Up);
         EXPECT_EQ(d.ValueList()->currentRow(), 0);
         EXPECT_EQ(d.Editor().Edit()->text(), QStringLiteral("7"));
         d.OkButton()->click();
     },
     true, {900, 700}, {300}, false, true},
};

TEST_F(GuideDialogsTest, TheGuideListsAreWrittenOnOkAndOnlyThen)
{
    for (const GuideCase& c : GuideCases) {
        SCOPED_TRACE(c.why);
        SetGuides(Sheet->VerticalGuides, {200, 700});
        SetGuides(Sheet->HorizontalGuides, {300});
        Sheet->GuideSnap = false;
        Sheet->ClearModified();
        EXPECT_EQ(RunGuides(c.act), c.answer);
        EXPECT_EQ(Positions(Sheet->VerticalGuides), c.vertical);
        EXPECT_EQ(Positions(Sheet->HorizontalGuides), c.horizontal);
        EXPECT_EQ(Sheet->GuideSnap, c.snap);
        // Here the modified flag is set by the time ExecuteGuideSetDlg returns, unlike the grid
        // dialog, which leaves the marking to the editor's command.
        EXPECT_EQ(Sheet->IsModified(), c.modified);
        // Out-of-range values are clamped silently; a message appears only for text that is no
        // length.
        EXPECT_TRUE(Messages->Shown.empty());
    }
}

TEST_F(GuideDialogsTest, TextThatIsNoLengthKeepsTheTabTheRowAndTheDialog)
{
    SetGuides(Sheet->VerticalGuides, {200, 700});
    SetGuides(Sheet->HorizontalGuides, {300});
    EXPECT_FALSE(RunGuides([&](TGuideSetDlg& d) {
        d.Editor().Edit()->setText(QStringLiteral("abc"));
        // Changing tabs has to commit the pending text first. As that fails, the tab is set back
        // and the rows stay those of the vertical guides.
        d.TabControl()->setCurrentIndex(1);
        EXPECT_EQ(d.TabControl()->currentIndex(), 0);
        EXPECT_EQ(Rows(*d.ValueList()), (QStringList{"0.00", "5.00"}));
        ASSERT_EQ(Messages->Shown.size(), 1u);
        // The recorded text is converted to UTF-8 to match the literal.
        EXPECT_EQ(SjisToUtf8(Messages->Shown[0].Text), "書式が違います");
        // Starting with a number is not enough: the text as a whole has to be a length.
        d.Editor().Edit()->setText(QStringLiteral("1mm2"));
        d.ValueList()->setCurrentRow(1);
        EXPECT_EQ(d.ValueList()->currentRow(), 0) << "the selection stays";
        d.Editor().Edit()->setText(QStringLiteral("x"));
        d.OkButton()->click();
        EXPECT_TRUE(d.isVisible()) << "OK refused";
        // Exactly one message for each refused action: the tab change, the row change and OK.
        EXPECT_EQ(Messages->Shown.size(), 3u);
        // Cancel does not check the text, so the dialog can be left while the field still holds x.
        d.CancelButton()->click();
    }));
}

// A decimal comma in the user's locale: the texts shown are typed back and OK still works.
TEST_F(GuideDialogsTest, GuidesRoundTripUnderADecimalCommaLocale)
{
    // Copied into a string because the storage setlocale returns may be overwritten by the next
    // call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        SKIP_FOR_WANT_OF("no de_DE.UTF-8 locale (scripts/setup.sh makes it)");
    // A default-constructed QLocale takes the default in force now, so it must be made before
    // setDefault. The C and the Qt locale are both switched, as numbers may be formatted or read
    // through either.
    const QLocale qtBefore;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetGuides(Sheet->VerticalGuides, {350});
    SetGuides(Sheet->HorizontalGuides, {});
    EXPECT_TRUE(RunGuides([](TGuideSetDlg& d) {
        // 350 - 200 = 150, shown with a point although the locale uses a comma.
        EXPECT_EQ(d.ValueList()->item(0)->text(), QStringLiteral("1.50"));
        d.AddButton()->click();
        d.Editor().Edit()->setText(QStringLiteral("2.25"));
        d.OkButton()->click();
    }));
    // Both locales are process-wide and would leak into later tests. A failed EXPECT does not
    // leave the function, so the restore is still reached.
    std::setlocale(LC_ALL, before.c_str());
    QLocale::setDefault(qtBefore);
    // The typed 2.25 mm becomes 225 + 200 = 425.
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{350, 425}));
    EXPECT_TRUE(Messages->Shown.empty());
}

// --- the single-guide dialog

struct LineCase {
    const char* why;
    const char* typed; // none: nothing typed
    // Object name of the button to press, looked up among the dialog's children.
    const char* button;
    TGuideLineAnswer answer;
    // Compared only when the answer is Changed; in the other rows it just repeats the starting
    // position.
    int32_t position;
};

TEST_F(GuideDialogsTest, TheSingleGuideAnswersMovedKeptOrDeletedAndStaysOnTheFace)
{
    // All cases start at 1200, shown as (1200 - 200) / 100 = 10 mm. The range runs from the bleed,
    // 200, to 8640 - 200 = 8440, so 999 and -3 end on those limits. An untouched OK answers
    // Cancelled, which leaves the caller nothing to do.
    const LineCase cases[] = {
        {"OK untouched", nullptr, "OKBtn", TGuideLineAnswer::Cancelled, 1200},
        {"moved", "20", "OKBtn", TGuideLineAnswer::Changed, 2200},
        {"past the far edge", "999", "OKBtn", TGuideLineAnswer::Changed, 8440},
        {"before the edge", "-3", "OKBtn", TGuideLineAnswer::Changed, 200},
        {"cancelled", "20", "CancelBtn", TGuideLineAnswer::Cancelled, 1200},
        {"deleted", nullptr, "DeleteBtn", TGuideLineAnswer::Deleted, 1200},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.why);
        ActOn<TGuideLineDlg>([&](TGuideLineDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ガイドバー設定"));
            EXPECT_EQ(d.Editor().Edit()->text(), QStringLiteral("10"));
            if (c.typed) {
                d.Editor().Edit()->setText(QString::fromLatin1(c.typed));
                ASSERT_TRUE(d.Editor().UpdateValue());
            }
            d.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        TCoordValue position(1200);
        const TGuideLineAnswer answer = ExecuteGuideLineDlg({400, 300}, position, 8640, 200);
        EXPECT_EQ(answer, c.answer);
        if (answer == TGuideLineAnswer::Changed)
            EXPECT_EQ(position.Value, c.position);
    }
}

TEST_F(GuideDialogsTest, TheSingleGuideDialogOpensBelowThePoint)
{
    const QPoint at(500, 300);
    ActOn<TGuideLineDlg>([&](TGuideLineDlg& d) {
        // The expected place is computed from the dialog's real size and its screen by
        // FormPositionNearPoint, so this checks that the dialog follows that function, not the
        // function's own rule.
        const QSize screen = d.screen()->geometry().size();
        const TPoint expected = FormPositionNearPoint({at.x(), at.y()}, d.width(), d.height(), screen.width(),
                                                      screen.height());
        EXPECT_EQ(d.pos(), QPoint(expected.X, expected.Y));
        EXPECT_EQ(d.OkButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(d.CancelButton()->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(d.DeleteButton()->text(), QStringLiteral("削除"));
        EXPECT_TRUE(TextsFit(d));
        SaveScreenshot(d, QStringLiteral("single-guide-dialog"));
    });
    TCoordValue position(1200);
    ExecuteGuideLineDlg(at, position, 8640, 200);
}

// --- the editor's commands over the program's dialogs

class GuideCommandTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        // Comes after the base SetUp, which has to provide the editor first. The editor is given
        // only the address of Dialogs.
        Editor->SetGuideDialogs(&Dialogs);
        // Forgets whatever the setup marked, so that IsModified speaks for the command alone.
        Sheet->ClearModified();
    }
    void TearDown() override
    {
        SetModalHandler({});
        // Dialogs is a member of this class and dies before the base fixture's members, so the
        // editor must let go of it while both still exist.
        Editor->SetGuideDialogs(nullptr);
        FaceEditorTest::TearDown();
    }
    TGuideDialogs Dialogs;
};

TEST_F(GuideCommandTest, TheGridCommandMarksTheDesignOnlyAfterAChange)
{
    // An untouched OK answers false, and the command then leaves the design unmarked. The second
    // run changes the spacing to 3 mm, stored as 300, and is marked.
    ActOn<TGridSetDlg>([](TGridSetDlg& d) { d.OkButton()->click(); });
    Editor->ExecGridSettings();
    EXPECT_FALSE(Sheet->IsModified());
    ActOn<TGridSetDlg>([](TGridSetDlg& d) {
        d.SizeEditor().Edit()->setText(QStringLiteral("3"));
        d.OkButton()->click();
    });
    Editor->ExecGridSettings();
    EXPECT_EQ(Sheet->GridStep.Value, 300);
    EXPECT_TRUE(Sheet->IsModified());
}

TEST_F(GuideCommandTest, TheGuideCommandRebuildsTheHandles)
{
    ActOn<TGuideSetDlg>([](TGuideSetDlg& d) {
        d.AddButton()->click();
        d.Editor().Edit()->setText(QStringLiteral("10"));
        // Switching tabs commits the pending 10 to the vertical guide. The horizontal guide added
        // next is left at 0.00, which is stored as the bleed alone.
        d.TabControl()->setCurrentIndex(1);
        d.AddButton()->click();
        d.OkButton()->click();
    });
    Editor->ExecGuideSettings();
    const TPoint bleed = Editor->GetPageOrigin();
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1000 + bleed.X}));
    EXPECT_EQ(Positions(Sheet->HorizontalGuides), (std::vector<int32_t>{bleed.Y}));
    // The manager has to hold one handle for each guide written, vertical ones under true and
    // horizontal ones under false.
    EXPECT_EQ(Editor->GuideManager()->Handles(true).size(), 1u);
    EXPECT_EQ(Editor->GuideManager()->Handles(false).size(), 1u);
    EXPECT_TRUE(Sheet->IsModified());
}

TEST_F(GuideCommandTest, TheSingleGuideDialogMovesTheGuideOfItsHandle)
{
    Editor->AddGuide(true, 1600);
    TGuideHandle* handle = Editor->GuideManager()->Handles(true).at(0);
    ActOn<TGuideLineDlg>([](TGuideLineDlg& d) {
        d.Editor().Edit()->setText(QStringLiteral("25"));
        d.OkButton()->click();
    });
    // The centre of the handle, so the press surely falls inside it.
    const QPoint middle(TGuideHandle::Size / 2, TGuideHandle::Size / 2);
    // The modal dialog opens and closes within this right click, which is why its handler is
    // installed beforehand.
    QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, middle);
    QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, middle);
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{2500 + Editor->GetPageOrigin().X}));
    // Objects passed to deleteLater wait for an event loop that this test never runs, so their
    // deletion is carried out here, before TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
