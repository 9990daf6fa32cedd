// Test entry: a QApplication on the offscreen platform, so widget and drawing tests run
// without a display, the start-up constants set as the program sets them, and the libraries
// under test installed as the program installs them.

#include "foundation/StartupConstants.h"
#include "support/LibrariesUnderTest.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class LibrariesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallLibrariesUnderTest(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetStartupConstants();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new LibrariesEnvironment);
    return RUN_ALL_TESTS();
}
