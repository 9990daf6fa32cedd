// The places where the main window hosts panels of libraries above it: each registered
// factory's panel sits in its page, follows the current design, and the kind panels get the
// newest selected object of their kind.

#include "CataloguePaper.h"

#include "app/ui/LPMainForm.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// A merge barcode as far as the main window can tell: a rectangle under the merge barcode's id.
class TStandInMergeBarcode : public TDrawRectangle {
    // Provides the StaticClass that a case below registers under the merge barcode's id.
    RM_DRAW_OBJECT_CLASS(TStandInMergeBarcode)
};
RM_DRAW_OBJECT_CLASS_IMPL(TStandInMergeBarcode)

struct TPanelCalls {
    // Both lists grow with each call, so the last element is the present state. A null entry is
    // recorded as well and means that there is no design or no object.
    std::vector<TSheetObject*> Sheets;
    std::vector<TDrawObject*> Targets;
    int Refreshes = 0;
};

// Keeps no record of its own but writes into the TPanelCalls it was given, which must therefore
// outlive the panel.
class TRecordingPanel : public I_MainPanel {
public:
    TRecordingPanel(QWidget* parent, TPanelCalls& calls, bool popup) : m_calls(calls)
    {
        // The binding pop-up floats over the main window, a child of it, as the real one does.
        m_widget = popup ? new QLabel(parent, Qt::FramelessWindowHint) : new QLabel(parent);
    }
    // The label belongs to its Qt parent, which deletes it; the panel only points to it.
    QWidget* Widget() override { return m_widget; }
    void BindSheet(TSheetObject* sheet) override { m_calls.Sheets.push_back(sheet); }
    void SetTarget(TDrawObject* target) override { m_calls.Targets.push_back(target); }
    void Refresh() override { ++m_calls.Refreshes; }

private:
    TPanelCalls& m_calls;
    QLabel* m_widget;
};

// Registers a recording panel for every place, then builds the window, so each case begins with
// all panels hosted.
class MainPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageService(std::make_unique<TRecordingMessageService>());
        // Must come before the window is built, as the factories are called during its
        // construction.
        for (int i = 0; i < MainPanelPlaceCount; ++i) {
            const auto place = static_cast<TMainPanelPlace>(i);
            // The factory keeps a pointer to this fixture, so it has to be taken out again before
            // the fixture goes. The place is captured by value, since it ends with the loop step.
            RegisterMainPanel(place, [this, place](const TMainPanelHost& host, QWidget* parent) {
                hosts.push_back(&host.Control);
                return std::make_unique<TRecordingPanel>(parent, calls[static_cast<int>(place)],
                                                         place == TMainPanelPlace::MergePopup);
            });
        }
        {
            // The capture lives in a block of its own, so that it holds just what was logged while
            // the window was built.
            const TLogCapture log;
            window = std::make_unique<TLPMainForm>();
            startLog = log.Messages();
        }
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
    }
    void TearDown() override
    {
        // The window and its panels go before the factories are removed. A factory left behind
        // would reach into a destroyed fixture when the next window is built.
        window.reset();
        for (int i = 0; i < MainPanelPlaceCount; ++i)
            RegisterMainPanel(static_cast<TMainPanelPlace>(i), nullptr);
        SetOneCardOutput(nullptr);
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    TPanelCalls& Calls(TMainPanelPlace place) { return calls[static_cast<int>(place)]; }
    // Needs a panel in that place: HostedPanel gives null where no factory was registered.
    QWidget* PanelWidget(TMainPanelPlace place) const { return window->HostedPanel(place)->Widget(); }
    void NewDesign() { window->Action(QStringLiteral("ActionNew"))->trigger(); }

    TempConfigHome config;
    // Indexed by the place's number, the same cast the factories use.
    TPanelCalls calls[MainPanelPlaceCount];
    std::vector<TMainControl*> hosts;
    // Declared after the records, so the window is also destroyed before them if a case ends
    // early.
    std::unique_ptr<TLPMainForm> window;
    QStringList startLog;
};

TEST_F(MainPanelsTest, EveryRegisteredPanelSitsInItsPage)
{
    // The window asked each factory exactly once while it was built.
    ASSERT_EQ(hosts.size(), static_cast<size_t>(MainPanelPlaceCount));
    // The cast makes the comparison one between pointers to the base the host refers to.
    EXPECT_EQ(hosts.front(), static_cast<TMainControl*>(window.get()));
    const struct {
        TMainPanelPlace Place;
        const char* Page;
    } cases[] = {
        {TMainPanelPlace::PrintTab, "TabSheetPrint"},  {TMainPanelPlace::DataGrid, "PutinPanel"},
        {TMainPanelPlace::Barcode, "TabSheetBarcode"}, {TMainPanelPlace::MergeBarcode, "PI_BarcodePanel"},
        {TMainPanelPlace::MergeText, "PI_CharPanel"},  {TMainPanelPlace::MergePopup, "LPMainForm"},
    };
    for (const auto& c : cases) {
        QWidget* widget = PanelWidget(c.Place);
        ASSERT_NE(widget, nullptr) << c.Page;
        // The parent's object name tells the page. The pop-up has no page; its parent is the main
        // window itself.
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.Page));
    }
    EXPECT_EQ(window->PutinNotebook()->count(), 3);
}

TEST_F(MainPanelsTest, TheWindowIsBuiltOnAFreshHomeWithoutAWordInTheLog)
{
    EXPECT_EQ(startLog.join(u'\n').toStdString(), "");
}

TEST_F(MainPanelsTest, PanelsFollowTheCurrentDesignAndForgetItWhenNoneIsLeft)
{
    NewDesign();
    TSheetObject* sheet = window->GetCurrentSheet();
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < MainPanelPlaceCount; ++i) {
        // Stops the case on an empty list, whose last element must not be read.
        ASSERT_FALSE(calls[i].Sheets.empty()) << i;
        EXPECT_EQ(calls[i].Sheets.back(), sheet) << i;
        EXPECT_GT(calls[i].Refreshes, 0) << i;
    }
    // Closing the last design has to send the panels a null sheet, or they would go on pointing to
    // a design that is gone.
    window->Action(QStringLiteral("ActionCloseAllFile"))->trigger();
    ASSERT_EQ(window->GetCurrentSheet(), nullptr);
    for (int i = 0; i < MainPanelPlaceCount; ++i)
        EXPECT_EQ(calls[i].Sheets.back(), nullptr) << "place " << i << " keeps the closed design";
}

TEST_F(MainPanelsTest, KindPanelsGetTheNewestSelectedObjectOfTheirKind)
{
    // The static runs the registration once in the process, so repeating the case does not
    // register the class a second time.
    static const bool registered = [] {
        DrawObjManager().RegisterClass(TDrawObjClassId::PutinBarcode, TStandInMergeBarcode::StaticClass());
        return true;
    }();
    (void)registered;
    NewDesign();
    TCardEditor& editor = *window->CardEditor();
    TCardObject* face = editor.GetCard();
    ASSERT_NE(face, nullptr);
    auto older = CreateDrawObjectOf<TStandInMergeBarcode>();
    auto newer = CreateDrawObjectOf<TStandInMergeBarcode>();
    auto plain = CreateDrawObjectOf<TDrawRectangle>();
    // The plain pointers are taken before the objects are moved into the face, which owns them
    // afterwards.
    TDrawObject* olderObject = older.get();
    TDrawObject* newerObject = newer.get();
    TDrawObject* plainObject = plain.get();
    face->AddObject(std::move(older));
    face->AddObject(std::move(newer));
    face->AddObject(std::move(plain));
    // The order of selection decides. The rectangle comes last of all, but it is of another kind,
    // so the newer barcode must still be the one handed to the merge barcode panel.
    editor.AddSelection(olderObject);
    editor.AddSelection(newerObject);
    editor.AddSelection(plainObject);
    // Brings the panels up to date at once, so their last target can be checked without waiting
    // for events.
    window->UpdateMainWindow(0);
    EXPECT_EQ(Calls(TMainPanelPlace::MergeBarcode).Targets.back(), newerObject);
    EXPECT_EQ(Calls(TMainPanelPlace::Barcode).Targets.back(), nullptr) << "no numbering barcode is selected";
    EXPECT_EQ(Calls(TMainPanelPlace::PrintTab).Targets.back(), nullptr);
    editor.ClearSelection();
    window->UpdateMainWindow(0);
    // With nothing selected the panel is told null, so it does not hold on to the former object.
    EXPECT_EQ(Calls(TMainPanelPlace::MergeBarcode).Targets.back(), nullptr);
}

TEST_F(MainPanelsTest, TheOneFaceOutputRunsOverTheEditingUnitOnlyWhileOneFaceIsEdited)
{
    std::vector<std::pair<TEditingUnit*, QWidget*>> runs;
    QAction* output = window->Action(QStringLiteral("ActionOneCard"));
    QMenu* fileMenu = window->menuBar()->actions().value(0)->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_TRUE(fileMenu->actions().contains(output));
    // The rows build on one another, each starting from the state the row before has left. The
    // output is installed at first but no design is open; later a design exists without the
    // output; only in design mode with the output installed is the command enabled. Sheet mode,
    // removing the output or closing all designs turns it off again.
    const struct {
        bool Installed;
        const char* Step;  // the action that brings the state, nullptr for none
        bool Enabled;
    } cases[] = {
        {true, nullptr, false},           {false, "ActionNew", false},         {true, "ActionDesignMode", true},
        {true, "ActionSheetMode", false}, {true, "ActionDesignMode", true},    {false, "ActionDesignMode", false},
        {true, "ActionCloseAllFile", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Step ? c.Step : "start");
        if (c.Installed)
            SetOneCardOutput([&runs](TEditingUnit& unit, QWidget* parent) { runs.emplace_back(&unit, parent); });
        else
            SetOneCardOutput(nullptr);
        if (c.Step)
            window->Action(QString::fromLatin1(c.Step))->trigger();
        // The command's state is worked out anew here, after the output and the mode have been
        // changed.
        window->UpdateMainWindow(0);
        EXPECT_EQ(output->isEnabled(), c.Enabled);
        const size_t before = runs.size();
        // Triggering a disabled action does nothing in Qt, so the count may rise only in the rows
        // that expect it enabled.
        output->trigger();
        ASSERT_EQ(runs.size(), before + (c.Enabled ? 1 : 0));
        if (c.Enabled) {
            // The output receives the window's own editing unit, and the window as parent for its
            // dialogs.
            EXPECT_EQ(runs.back().first, static_cast<TEditingUnit*>(&window->EditingUnit()));
            EXPECT_EQ(runs.back().second, static_cast<QWidget*>(window.get()));
        }
    }
}

TEST(MainPanelPlaces, APlaceWithoutFactoryStaysAnEmptyPage)
{
    // Works without the fixture, so this case registers no panel. It relies on the other cases
    // having removed their factories.
    TempConfigHome config;
    SetMessageService(std::make_unique<TRecordingMessageService>());
    {
        // The block ends the window's life before the message service and the settings are
        // cleared.
        TLPMainForm window;
        for (int i = 0; i < MainPanelPlaceCount; ++i)
            EXPECT_EQ(window.HostedPanel(static_cast<TMainPanelPlace>(i)), nullptr);
        // The page itself is still there without a panel, just with nothing in it.
        EXPECT_EQ(window.PutinNotebook()->widget(1)->children().size(), 0);
    }
    SetMessageService(nullptr);
    AppEnviron.reset();
}

} // namespace
