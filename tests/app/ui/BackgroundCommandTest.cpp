// The face-background command through the main window's action: the browser gets the face's
// background and what it answers becomes the face's background as one undoable step; a
// cancel changes nothing. Without a browser the command is off.

#include "app/ui/LPMainForm.h"
#include "app/ui/V3CardEdOperator.h"
#include "document/SheetTestSupport.h"
#include "document/illust/IllustProperty.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Stands in for the browser: keeps the arguments of the last call for the test to check and
// returns the Answer set beforehand. A default Answer is what the command takes as a cancel.
class TScriptedBrowser : public I_FaceBackgroundBrowser {
public:
    TFaceBackgroundChoice SelectFaceBackground(TColor color, const std::shared_ptr<I_Illust>& image, bool noPrint) override
    {
        ++Calls;
        GivenColor = color;
        GivenImage = image;
        GivenNoPrint = noPrint;
        return Answer;
    }
    TFaceBackgroundChoice Answer;
    int Calls = 0;
    TColor GivenColor = 0;
    std::shared_ptr<I_Illust> GivenImage;
    bool GivenNoPrint = false;
};

// Opens a main window with a new design for each test. The browser and message service are
// process-wide, so they are set before the window is made and reset after it is gone.
class BackgroundCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageService(std::make_unique<TRecordingMessageService>());
        // The test keeps its own share of the browser, so it can change the Answer between
        // commands and read what was given.
        browser = std::make_shared<TScriptedBrowser>();
        SetFaceBackgroundBrowser(browser);
        window = std::make_unique<TLPMainForm>();
        // Replaces the dialog for a new design by a function that returns a sheet on grid paper,
        // so ActionNew runs without a user.
        DocumentDialogs().NewSheet = [] {
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(MakeGridPaper(2, 5), TSheetLayout{});
            return sheet;
        };
        window->Action(QStringLiteral("ActionNew"))->trigger();
    }
    void TearDown() override
    {
        // The window goes first, while the browser and services it was made with are still set.
        window.reset();
        SetFaceBackgroundBrowser(nullptr);
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    // Asks the editor anew on each call, so no reference to a card is kept across commands and
    // undos.
    TCardObject& Face() const { return *window->CardEditor()->GetCard(); }
    void BackSet() { window->Action(QStringLiteral("ActionBackSet"))->trigger(); }

    TempConfigHome config;
    std::shared_ptr<TScriptedBrowser> browser;
    std::unique_ptr<TLPMainForm> window;
};

// Kind is 0 for no background, 1 for a colour and 2 for an image. Printed is the opposite of the
// answer's last field: true there, as in the first case, gives Printed false. When an answer has
// both a colour and an image, the colour is used.
TEST_F(BackgroundCommandTest, TheAnswerBecomesTheBackgroundAsOneUndoableStep)
{
    const std::shared_ptr<I_Illust> picture = IllustFromImage(QImage(8, 4, QImage::Format_RGB32));
    const struct {
        const char* Name;
        TFaceBackgroundChoice Answer;
        int Kind;
        bool Printed;
    } cases[] = {
        {"colour", {false, 0x00ff00, nullptr, true}, 1, false},
        {"colour wins over image", {true, 0x0000ff, picture, false}, 1, true},
        {"image", {false, NoBackgroundColor, picture, false}, 2, true},
        {"image off the print", {false, NoBackgroundColor, picture, true}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        browser->Answer = c.Answer;
        BackSet();
        EXPECT_EQ(Face().Background->Kind, c.Kind);
        EXPECT_EQ(Face().Background->Printed, c.Printed);
        if (c.Kind == 1)
            EXPECT_EQ(Face().Background->Color, c.Answer.Color);
        else
            EXPECT_EQ(Face().Background->Image, picture);
        EXPECT_TRUE(window->GetCurrentSheet()->IsModified());
        // Also readies the next case, which relies on starting from an empty background.
        window->CardEditor()->Undo();
        EXPECT_EQ(Face().Background->Kind, 0) << "one undo brings the empty background back";
    }
}

// Each background is set by one command and read back by a second, whose default answer cancels
// but whose arguments the browser has recorded by then. A colour comes with a null image, and an
// image comes with NoBackgroundColor.
TEST_F(BackgroundCommandTest, TheBrowserSeesTheFacesBackground)
{
    browser->Answer = {false, 0x123456, nullptr, true};
    BackSet();
    browser->Answer = {};
    BackSet();
    EXPECT_EQ(browser->GivenColor, 0x123456);
    EXPECT_EQ(browser->GivenImage, nullptr);
    EXPECT_TRUE(browser->GivenNoPrint);
    const std::shared_ptr<I_Illust> picture = IllustFromImage(QImage(8, 4, QImage::Format_RGB32));
    browser->Answer = {false, NoBackgroundColor, picture, false};
    BackSet();
    browser->Answer = {};
    BackSet();
    EXPECT_EQ(browser->GivenColor, NoBackgroundColor);
    EXPECT_EQ(browser->GivenImage, picture);
    EXPECT_FALSE(browser->GivenNoPrint);
}

TEST_F(BackgroundCommandTest, ACancelLeavesTheBackgroundAndTheClearButtonRemovesColourAndImage)
{
    browser->Answer = {false, 0x00ff00, nullptr, false};
    BackSet();
    ASSERT_EQ(Face().Background->Kind, 1);
    browser->Answer = {};
    BackSet();
    EXPECT_EQ(Face().Background->Kind, 1);
    EXPECT_EQ(Face().Background->Color, 0x00ff00);
    // Had the cancel made a step, this undo would take back only that and Kind would still be 1.
    window->CardEditor()->Undo();
    EXPECT_EQ(Face().Background->Kind, 0) << "the cancel left no step of its own";
    // Brings the colour back, so that the clear below has something to remove.
    window->CardEditor()->Redo();

    // With no colour and no image, the true first field asks for the background's removal, while
    // the default answer above changes nothing.
    browser->Answer = {true, NoBackgroundColor, nullptr, false};
    BackSet();
    EXPECT_EQ(Face().Background->Kind, 0);
    EXPECT_EQ(Face().Background->Image, nullptr);
    window->CardEditor()->Undo();
    EXPECT_EQ(Face().Background->Kind, 1) << "the clear is undoable";
}

// Sets no browser before making the window; the fixture's TearDown resets it to null, so the tests
// above do not affect this one.
TEST(BackgroundCommandWithoutBrowserTest, TheCommandIsOff)
{
    TempConfigHome config;
    SetMessageService(std::make_unique<TRecordingMessageService>());
    {
        // The inner block destroys the window before the services below are reset.
        TLPMainForm window;
        DocumentDialogs().NewSheet = [] {
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(MakeGridPaper(2, 5), TSheetLayout{});
            return sheet;
        };
        window.Action(QStringLiteral("ActionNew"))->trigger();
        // With a face open for editing, the disabled action cannot be put down to there being no
        // design.
        ASSERT_EQ(window.GetEditorState(), TEditorState::OneFace);
        EXPECT_FALSE(window.Action(QStringLiteral("ActionBackSet"))->isEnabled());
    }
    DocumentDialogs() = {};
    SetMessageService(nullptr);
    AppEnviron.reset();
}

} // namespace
