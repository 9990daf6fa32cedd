// The printer's own settings dialog (Qt's page set-up) over the program's device settings:
// what the user picks there comes back, and a cancelled dialog changes nothing.

#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Plays the user in the dialog once it is up.
void WhenTheDialogIsUp(std::function<void(QDialog&)> play)
{
    // Must be called before the dialog is opened: the zero timer fires only when an event loop
    // runs, and that is the dialog's own. The function is copied into the timer because this call
    // returns first.
    QTimer::singleShot(0, [play] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        play(*dialog);
    });
}

TEST(PrinterProperties, WhatTheUserPicksComesBack)
{
    TQtPrinters printers;
    const QString pdf = BuiltInPdfPrinterName();
    TDeviceSettings settings = *printers.DefaultSettings(pdf);
    WhenTheDialogIsUp([](QDialog& dialog) {
        // The controls are found by the object names Qt gives them in its page set-up.
        auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(sizes, nullptr);
        // The beginning of the entry is enough, whatever text follows the paper's name.
        const int b5 = sizes->findText(QStringLiteral("JIS B5"), Qt::MatchStartsWith);
        ASSERT_GE(b5, 0);
        sizes->setCurrentIndex(b5);
        dialog.accept();
    });
    // Blocks until the lambda above accepts the dialog, and writes the picks into settings.
    ASSERT_TRUE(printers.EditProperties(pdf, settings));
    EXPECT_EQ(settings.Orientation, TPaperOrientation::Landscape);
    EXPECT_EQ(settings.PaperSize, 13);
    // Width and length stay those of the upright sheet; only Orientation tells that it is turned.
    EXPECT_EQ(settings.PaperWidth, 1820);
    EXPECT_EQ(settings.PaperLength, 2570);
}

TEST(PrinterProperties, ACancelledDialogChangesNothing)
{
    TQtPrinters printers;
    const QString pdf = BuiltInPdfPrinterName();
    TDeviceSettings settings = *printers.DefaultSettings(pdf);
    const TDeviceSettings before = settings;
    WhenTheDialogIsUp([](QDialog& dialog) {
        // Something is changed before the cancel, so that there is a pick to throw away.
        dialog.findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
        dialog.reject();
    });
    EXPECT_FALSE(printers.EditProperties(pdf, settings));
    EXPECT_EQ(settings, before);
}

} // namespace
