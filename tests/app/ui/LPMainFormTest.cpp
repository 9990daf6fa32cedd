// The main window as the main control's host, offscreen.

#include "app/StartupSetup.h"
#include "app/ui/LPMainForm.h"
#include "app/ui/StartDlg.h"
#include "app/ui/SetupProgressForm.h"
#include "app/ui/V3SystemState.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/EnvironDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/Environ.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Gives each case a recording message service, an empty clipboard and a settings home of its own.
class LPMainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // Taken before the move, because the global service owns the recorder from then on. The
        // pointer must not be used after TearDown.
        messages = service.get();
        SetMessageService(std::move(service));
        // Objects an earlier case copied would be asked about when the window closes.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        SetMessageService(nullptr);
        // The settings are global too; dropping them keeps the values of one case out of the next.
        AppEnviron.reset();
    }

    TempConfigHome config;
    TRecordingMessageService* messages = nullptr;
};

TEST_F(LPMainFormTest, TheWindowStartsTransparentAndTurnsOpaqueOnceTheCommandLineIsHandled)
{
    TLPMainForm window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VARNEK ペルマロ３"));
    EXPECT_EQ(window.minimumSize(), QSize(400, 300));
    EXPECT_TRUE(window.acceptDrops()) << "the drop hook is installed";
    EXPECT_EQ(window.StatusPanel(1)->width(), 200);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 0.0);
    // Without files the start dialog comes; leaving it closes the window.
    QStringList shown;
    // Stands in for the user whenever a modal dialog would run. Each title is noted, so an
    // unexpected dialog fails the comparison below, and only the start dialog gets its exit button
    // clicked.
    SetModalHandler([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* start = dynamic_cast<TStartDlg*>(&dialog))
            start->ExitBtn()->click();
    });
    window.show();
    // An empty file list is what leads to the start dialog. The call only queues that step, so the
    // window is still transparent right after it.
    window.WindowProcedure()->ReceiveCommandLine({TCommandLineSender::OwnStartup, {}});
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 0.0) << "the step waits for the event loop";
    // Runs the queued step, so the modal handler must still be in place here.
    QApplication::processEvents();
    // The handler refers to a local list and must not outlive the case.
    SetModalHandler({});
    EXPECT_EQ(shown, QStringList{QStringLiteral("ペルマロ３")});
    EXPECT_FALSE(window.isVisible()) << "終　了 ends the program";
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_TRUE(messages->Shown.empty()) << (messages->Shown.empty() ? "" : SjisToUtf8(messages->Shown.front().Text));
}

TEST_F(LPMainFormTest, TheMousePositionGoesToTheSecondStatusPanel)
{
    TLPMainForm window;
    // Positions count hundredths of a millimetre: 123456 becomes 1,234.56 with a thousands
    // separator, and 789 becomes 7.89.
    window.ShowMousePosition({123456, 789}, TPositionDisplay::Both);
    EXPECT_EQ(window.StatusPanel(1)->text(), QStringLiteral("↑　1,234.56, 7.89 mm"));
}

TEST_F(LPMainFormTest, AWheelNotchOnTheWindowIsConsumed)
{
    TLPMainForm window;
    // Qt reports one notch of a common wheel as 120; the negative sign turns it towards the user.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
}

TEST_F(LPMainFormTest, AWindowWithoutDesignsClosesAndKeepsItsPlacement)
{
    TLPMainForm window;
    window.resize(640, 480);
    QCloseEvent close;
    // The event is delivered directly and handled before the call returns, so its accepted flag
    // can be read at once.
    QApplication::sendEvent(&window, &close);
    EXPECT_TRUE(close.isAccepted());
    // The width is read from the settings while the window still exists, so it was stored during
    // the close event.
    EXPECT_EQ(AppEnviron->MainSetting().Bounds.Width(), 640);
}

TEST_F(LPMainFormTest, TheSettingsCommandRunsTheSettingsDialogAndItsOkRefreshesTheWindow)
{
    TLPMainForm window;
    ASSERT_NE(dynamic_cast<TV3SystemState*>(window.SystemState()), nullptr);
    QAction* close = window.Action(QStringLiteral("ActionCloseFile"));
    close->setEnabled(true);  // a refresh of the window turns it off again: there is no design
    QWidget* parent = nullptr;
    SetModalHandler([&parent](QDialog& dialog) {
        // A cast to a reference throws if another kind of dialog opens, so the wrong dialog cannot
        // pass unnoticed.
        auto& settings = dynamic_cast<TEnvironDlg&>(dialog);
        parent = settings.parentWidget();
        settings.PathEdit(0)->setText(QStringLiteral("/srv/designs"));
        settings.OkButton()->click();
    });
    // The dialog is run inside this call, so the path and the parent are set when it returns.
    window.Action(QStringLiteral("ActionEnvironSet"))->trigger();
    SetModalHandler({});
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(messages->Shown.empty()) << "the command no longer fails";
    EXPECT_EQ(AppEnviron->PathSettings().GetPath(0), "/srv/designs");
    EXPECT_FALSE(close->isEnabled());
}

// Needs none of the window fixture, as the form is used on its own.
TEST(SetupProgressFormTest, TheBarCountsTheCopiedFiles)
{
    TSetupProgressForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("初期化しています…"));
    const auto labels = form.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("ただ今、初期設定を行っています。しばらくお待ち下さい。"));
    form.Show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    form.Begin(3);
    // Begin sets the length of the bar to the number of files and each Step moves it by one: two
    // of three files give 2 out of 3.
    form.Step();
    form.Step();
    EXPECT_EQ(form.ProgressBar()->maximum(), 3);
    EXPECT_EQ(form.ProgressBar()->value(), 2);
    form.Hide();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hour-glass goes with the form";
}

} // namespace
