// Test entry: a QApplication on the offscreen platform, so widget and drawing tests run
// without a display, and the start-up constants set as the program sets them.

#include "foundation/StartupConstants.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetStartupConstants();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
