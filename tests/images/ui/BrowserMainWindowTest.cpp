// The browser in the main window: an image object dragged out with the image tool takes the
// file chosen in the browser, and a colour chosen for "背景設定..." is the face's background
// in one undoable step.

#include "images/ImageFolderFixture.h"
#include "platform/TempConfigHome.h"

#include "app/ui/LPMainForm.h"
#include "document/CardObject.h"
#include "document/SheetTestSupport.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustPlugins.h"
#include "editor/ui/CardEdDrawModes.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ColorDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyColorGrid.h"
#include "images/ui/ImageBrowser.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the real main window with no one at the screen. Each modal dialog goes to the handler set
// in SetUp: a browser is passed to the test's script, which plays the user, and a colour dialog is
// answered with a fixed colour.
class BrowserMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window is made, so a message raised during its construction is recorded
        // as well.
        SetMessageService(std::make_unique<TRecordingMessageService>());
        window = std::make_unique<TLPMainForm>();
        // Replaces the dialog for a new sheet, so that ActionNew below makes a sheet of 2 by 5
        // labels without asking.
        DocumentDialogs().NewSheet = [] {
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(MakeGridPaper(2, 5), TSheetLayout{});
            return sheet;
        };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        window->resize(1000, 750);
        // The window is shown and its events are handled before a test turns card points into
        // mouse positions, which depend on the editor's final size.
        window->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(folder.isValid());
        image_folder::WriteSampleFolder(folder.path());
        // The handler can be entered again while a script is running: clicking the colour button
        // in the browser opens the colour dialog inside that click.
        SetModalHandler([this](QDialog& dialog) {
            if (auto* browser = dynamic_cast<TImageBrowser*>(&dialog)) {
                ++browsed;
                return script(*browser);
            }
            auto* colours = dynamic_cast<TColorDlg*>(&dialog);
            ASSERT_NE(colours, nullptr) << dialog.objectName().toStdString();
            colours->ColorGrid()->SetForegroundColor(0x0000FF);
            dialog.accept();
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it goes first. The window goes before
        // the services and settings that it uses.
        SetModalHandler({});
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    TCardEditor& Editor() const { return *window->CardEditor(); }
    TCardObject& Face() const { return *Editor().GetCard(); }
    // Takes points in the card's coordinates and turns them into device pixels. The moves go in
    // thirds, and each is multiplied before it is divided, so the third lands exactly on the
    // release point.
    void DragOnFace(const TPoint& from, const TPoint& to)
    {
        const TPoint a = Editor().CoordSystem().ToDevice(from, true);
        const TPoint b = Editor().CoordSystem().ToDevice(to, true);
        QTest::mousePress(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(a.X, a.Y));
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&Editor(), QPoint(a.X + (b.X - a.X) * i / 3, a.Y + (b.Y - a.Y) * i / 3));
        QTest::mouseRelease(&Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(b.X, b.Y));
    }

    TempConfigHome config;
    QTemporaryDir folder;
    std::unique_ptr<TLPMainForm> window;
    // Must be set before anything opens the browser, since calling an empty std::function throws.
    std::function<void(TImageBrowser&)> script;
    // Counts browsers only. The colour dialog does not add to it.
    int browsed = 0;
};

TEST_F(BrowserMainWindowTest, TheImageToolTakesTheFileChosenInTheBrowser)
{
    script = [&](TImageBrowser& b) {
        EXPECT_FALSE(b.SaveAspectCheck->isHidden());
        b.ShowFolder(folder.path());
        // Runs the browser's pending work here until none is left, so the row is there to be
        // chosen on the next line.
        while (b.StepWorker()) {
        }
        b.SelectRow(1);  // b.jpg, 64 x 48
        b.OKBtn->click();
    };
    ASSERT_NE(DrawIllustPlugins().Selector, nullptr) << "the main window lent the browser to image objects";
    static_cast<TCardEdDrawModes*>(Editor().DrawModes())->SelectToolAt(5);
    ASSERT_NE(static_cast<TCardEdDrawModes*>(Editor().DrawModes())->CurrentCreator(), nullptr);
    // The drag is a square of 3000 by 3000, so a frame of 4 : 3 afterwards can only come from
    // fitting it to the picture of 64 by 48.
    DragOnFace({500, 500}, {3500, 3500});
    EXPECT_EQ(browsed, 1);
    ASSERT_EQ(Face().Objects.Count(), 1);
    auto* image = dynamic_cast<TDrawIllust*>(Face().Objects[0]);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Illust().GetIllust(), nullptr);
    EXPECT_EQ(image->Illust().GetIllust()->GetWidth(), 64);
    EXPECT_TRUE(image->Illust().KeepAspect);
    const TCoordRect frame = image->Frame();
    // Multiplying across avoids a division: 3000 by 2250 would give 9000 on both sides. The
    // tolerance of 4 allows the height to be one unit off through rounding.
    EXPECT_NEAR((frame.Right() - frame.Left()) * 3, (frame.Bottom() - frame.Top()) * 4, 4) << "fitted to 4 : 3";

    // The script returns without clicking a button, so the dialog ends without being accepted.
    script = [](TImageBrowser&) {};  // closed without a choice
    DragOnFace({500, 500}, {3500, 3500});
    EXPECT_EQ(Face().Objects.Count(), 1) << "a cancel makes nothing";
}

TEST_F(BrowserMainWindowTest, AColourForTheBackgroundIsOneUndoableStep)
{
    QAction* backSet = window->Action(QStringLiteral("ActionBackSet"));
    ASSERT_TRUE(backSet->isEnabled()) << "the browser is installed";
    script = [](TImageBrowser& b) {
        EXPECT_FALSE(b.NoPrintCheck->isHidden());
        EXPECT_FALSE(b.ColorBtn->isHidden());
        // The colour dialog is opened, answered and closed within this click, so the colour is
        // already chosen when OK is clicked.
        b.ColorBtn->click();
        b.OKBtn->click();
    };
    // The count is compared with this starting value, so steps recorded earlier do not matter.
    const int steps = Face().Performer().GetCount();
    backSet->trigger();
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(Face().Background->Kind, 1);
    EXPECT_EQ(Face().Background->Color, 0x0000FF);
    EXPECT_EQ(Face().Performer().GetCount(), steps + 1);
    Editor().Undo();
    EXPECT_EQ(Face().Background->Kind, 0);
}

} // namespace
