// The face editor on a real X server, as a person sees it: the test starts Xvfb, runs this
// program again on its display to show the editor with a selection and guide bars, take a
// screenshot of the screen and check it, and stops the server by its process id. The
// screenshot stays in the build folder's test pictures.

#include "FaceEditorFixture.h"

#include "document/SheetObject.h"
#include "document/shape/DrawRectangle.h"
#include "support/PixelSupport.h"
#include "support/XvfbSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(FaceEditorScreenshot, UnderXvfb)
{
    if (qEnvironmentVariableIsSet(XvfbChildVariable))
        GTEST_SKIP() << "this is the child on the X server";
    const TXvfbServer server;
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb comes with scripts/setup.sh";
    const auto child = server.Child("FaceEditorOnX.*");
    const QString output = RunChildToEnd(*child);
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(ChildPassed(output, 1)) << output.toStdString();
}

class FaceEditorOnX : public FaceEditorTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(XvfbChildVariable))
            GTEST_SKIP() << "run by FaceEditorScreenshot.UnderXvfb";
        FaceEditorTest::SetUp();
    }
};

TEST_F(FaceEditorOnX, ShowsASelectionAndGuides)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Click(Middle(R1));
    Click(Middle(R2), Qt::ShiftModifier);
    Editor->AddGuide(true, 3000);
    Editor->AddGuide(false, 2000);
    QWidget* window = View->Window.get();
    // The selection's repaints are still queued on a real display.
    QCoreApplication::processEvents();
    window->repaint();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    SaveTestPicture(screen, "face-editor-on-x");
    const auto onScreen = [&](const QPoint& editorPoint) { return Editor->mapToGlobal(editorPoint); };
    EXPECT_EQ(At(screen, onScreen(Px(3000, 4100))), qRgb(255, 0, 0)) << "the vertical guide";
    EXPECT_EQ(At(screen, onScreen(Px(8200, 2000))), qRgb(255, 0, 0)) << "the horizontal guide";
    const TRect box = R2->GetBoundingBox(Editor->CoordSystem());
    EXPECT_EQ(At(screen, onScreen({box.Right, box.Bottom})), qRgb(0, 0, 0)) << "a grab handle";
    EXPECT_EQ(At(screen, window->mapToGlobal(QPoint(10, 10))), qRgb(200, 220, 242)) << "the rulers' corner";
    EXPECT_EQ(At(screen, onScreen(Px(-100, 1000))), qRgb(240, 243, 255)) << "the plane beside the face";
}

} // namespace
