// Test entry: an application on the offscreen platform, so drawing and widget tests run
// without a display, and the libraries under test installed as the program installs them. The model tests get a QGuiApplication
// and link no widgets; the widget tests build this file with RM_TEST_WIDGETS.

#include "platform/ForeignText.h"
#include "platform/ShowingOnly.h"
#include "support/LibrariesUnderTest.h"

#include <gtest/gtest.h>

#include <clocale>

#ifdef RM_TEST_WIDGETS
#include "platform/ui/PaintingWatch.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

namespace {

class LibrariesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallLibrariesUnderTest(); }
};

// Each test starts as a new run of the program would: no note of changed text told yet.
class NewRunListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ForgetToldTextChanges(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TTestApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");  // as the program does: numbers never follow the locale
#ifdef RM_TEST_WIDGETS
    InstallQtTranslations();  // Qt's own dialogs in Japanese, as in the program
    WatchForAskingWhilePainting();
#endif
    // A box or dialog asked for while the program only draws fails the test that asked.
    SetAskedWhileShowingOnlyHook(
        [](const QString& what) { ADD_FAILURE() << "asked while only drawing: " << what.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new LibrariesEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NewRunListener);
    return RUN_ALL_TESTS();
}
