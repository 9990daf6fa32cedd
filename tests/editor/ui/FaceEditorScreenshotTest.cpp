// The face editor on a real X server, as a person sees it: the test starts Xvfb, runs this
// program again on its display to show the editor with a selection and guide bars, take a
// screenshot of the screen and check it, and stops the server by its process id. The
// screenshot stays in the build folder's test pictures.

#include "FaceEditorFixture.h"

#include "document/SheetObject.h"
#include "document/shape/DrawRectangle.h"
#include "support/PixelSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace {

constexpr const char* ChildVariable = "RM_XVFB_CHILD";
constexpr int ProcessTimeout = 60000;

QRgb At(const QImage& image, const QPoint& p)
{
    return image.pixel(p) | 0xFF000000u;
}

TEST(FaceEditorScreenshot, UnderXvfb)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "this is the child on the X server";
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb comes with scripts/setup.sh";
    QProcess server;
    // The server picks a free display and writes its number to the descriptor given.
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(ProcessTimeout));
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(ProcessTimeout))
        number += server.readAllStandardOutput();
    QProcess child;
    if (number.contains('\n')) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert(ChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FaceEditorOnX.*"});
        child.waitForFinished(ProcessTimeout);
    }
    server.terminate();
    if (!server.waitForFinished(ProcessTimeout))
        server.kill();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb named no display";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

class FaceEditorOnX : public FaceEditorTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(ChildVariable))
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
    // The handles' show events are still queued on a real display.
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
