// The printer set-up dialog over fake printers, offscreen: its working copy applied only on
// OK, the bin list and orientation pictures per printer, the property sheet, and printers
// removed or changed while it is open.

#include "../PrintingTestSupport.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// A director works on the form: Start fills it from the printers and Finish ends it, with true for
// OK and false for Cancel. Calling these directly lets a test look at the dialog without running
// it as a modal window.
class PrinterSetupDialogTest : public PrintingTest {
protected:
    // Picks an entry of a combo box as the user does.
    static void Choose(QComboBox* combo, int index)
    {
        // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user,
        // so the signal is sent by hand.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    TPrinterSetupDialog form;
};

TEST_F(PrinterSetupDialogTest, TheCurrentPrinterFillsTheDialog)
{
    // The mark is set before the printers are installed again, so that the dialog meets a default
    // printer and names it in its state label.
    backend->Find(QStringLiteral("Laser"))->Entry.IsDefault = true;
    Install(backend->Devices);
    TPrinterSetupDialogDirector director(form);
    director.Start();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ﾌﾟﾘﾝﾀの設定"));
    ASSERT_EQ(form.PrinterSelector->count(), 2);
    EXPECT_EQ(form.PrinterSelector->currentText(), QStringLiteral("Laser"));
    EXPECT_EQ(form.StateLabel->text(), QStringLiteral("通常使うﾌﾟﾘﾝﾀ"));
    EXPECT_EQ(form.DriverLabel->text(), QStringLiteral("Fake Laser 1000"));
    EXPECT_EQ(form.PortLabel->text(), QString()) << "CUPS queues have no port";
    EXPECT_EQ(form.commentLabel->text(), QStringLiteral("Laser on the second floor"));
    EXPECT_EQ(form.PaperSelector->count(), 3);
    EXPECT_EQ(form.PaperSelector->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(form.BinSelector->isEnabled());
    EXPECT_EQ(form.BinSelector->count(), 2);
    EXPECT_TRUE(form.PortraitBtn->isChecked());
    EXPECT_FALSE(form.PortraitImage->isHidden());
    EXPECT_TRUE(form.landscapeImage->isHidden());
    EXPECT_TRUE(form.OKBtn->isEnabled());
    EXPECT_TRUE(form.PropertyBtn->isEnabled());
    SaveTestPicture(form.grab().toImage(), QStringLiteral("printer-setup"));
    director.Finish(false);
}

TEST_F(PrinterSetupDialogTest, AnotherPrinterAndPaperBecomeCurrentOnOkOnly)
{
    for (const bool accepted : {true, false}) {
        // The OK pass leaves Inkjet as the current printer. Installing the printers again puts
        // Laser back, which the Cancel pass expects to find untouched.
        Install(backend->Devices);
        SCOPED_TRACE(accepted ? "OK" : "Cancel");
        TPrinterSetupDialogDirector director(form);
        int changes = 0;
        // Counts one change each for the printer, the paper and the orientation, hence 3, whether
        // the dialog ends with OK or with Cancel.
        director.OnChange = [&] { ++changes; };
        director.Start();
        // The printer is chosen before the paper because the paper list belongs to the printer.
        Choose(form.PrinterSelector, 1);
        EXPECT_EQ(form.DriverLabel->text(), QStringLiteral("Ink 20"));
        Choose(form.PaperSelector, 1);
        form.LandscapeBtn->click();
        EXPECT_TRUE(form.PortraitImage->isHidden());
        EXPECT_FALSE(form.landscapeImage->isHidden());
        EXPECT_EQ(changes, 3);
        director.Finish(accepted);
        TCurrentPrinter* current = CurrentPrinter();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetDeviceName(), accepted ? "Inkjet" : "Laser");
        EXPECT_EQ(SjisToUtf8(current->GetPapers().GetName(current->GetPapers().GetSelectedIndex())),
                  accepted ? "B5 (JIS)" : "A4");
        EXPECT_EQ(PlatformPrinter().Orientation(),
                  accepted ? TPaperOrientation::Landscape : TPaperOrientation::Portrait);
    }
}

TEST_F(PrinterSetupDialogTest, APrinterWithoutPaperSourcesShowsAnEmptyDisabledBinList)
{
    TFakePrinter plain = FakePrinter(QStringLiteral("Plain"));
    // Clears the bits for the paper source and the orientation, so the driver offers neither. The
    // paper size keeps its bit, and its list therefore stays enabled.
    plain.Defaults.Fields &= ~(DeviceField::DefaultSource | DeviceField::Orientation);
    Install({FakePrinter(QStringLiteral("Laser")), plain});
    TPrinterSetupDialogDirector director(form);
    director.Start();
    Choose(form.PrinterSelector, 1);
    EXPECT_FALSE(form.BinSelector->isEnabled());
    EXPECT_EQ(form.BinSelector->count(), 0);
    EXPECT_FALSE(form.PortraitBtn->isEnabled());
    EXPECT_TRUE(form.PortraitImage->isHidden() && form.landscapeImage->isHidden()) << "no orientation, no picture";
    EXPECT_TRUE(form.PaperSelector->isEnabled());
    director.Finish(false);
}

TEST_F(PrinterSetupDialogTest, ThePropertySheetChangesTheWorkingCopyOnlyWhenAccepted)
{
    TPrinterSetupDialogDirector director(form);
    director.Start();
    // The refused round comes first. An accepted one stays in the working copy, so A4 could no
    // longer be expected after it.
    for (const bool accepted : {false, true}) {
        backend->PropertiesDialog = [accepted](TDeviceSettings& settings) {
            settings.PaperSize = 256;
            settings.Orientation = TPaperOrientation::Landscape;
            return accepted;
        };
        form.PropertyBtn->click();
        EXPECT_EQ(form.PaperSelector->currentText(), accepted ? QStringLiteral("Postcard") : QStringLiteral("A4"));
        EXPECT_EQ(form.LandscapeBtn->isChecked(), accepted);
    }
    // Cancelling drops even the accepted property sheet, because that had reached the working copy
    // only.
    director.Finish(false);
    EXPECT_EQ(PlatformPrinter().Orientation(), TPaperOrientation::Portrait) << "cancelled dialog";
}

TEST_F(PrinterSetupDialogTest, APrinterRemovedWhileOpenIsTold)
{
    struct Case {
        const char* name;
        std::function<void(TFakePrinterBackend&)> change;
        const char* told;
        const char* shownAfter;
    };
    // When the chosen printer is gone, the user is told and the dialog falls back to Laser. A
    // printer that is merely added lengthens the list without a message, and Inkjet stays chosen.
    const Case cases[] = {
        {"removed", [](TFakePrinterBackend& b) { b.Remove(QStringLiteral("Inkjet")); },
         "設定中のプリンタ(Inkjet )が削除されました|", "Laser"},
        {"another added", [](TFakePrinterBackend& b) { b.Devices.push_back(FakePrinter(QStringLiteral("Third"))); }, "",
         "Inkjet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install({FakePrinter(QStringLiteral("Laser")), FakePrinter(QStringLiteral("Inkjet"), QStringLiteral("Ink 20"))});
        messages->Shown.clear();
        // Each case has a dialog of its own, so nothing chosen in the case before is left in the
        // controls.
        TPrinterSetupDialog dialog;
        TPrinterSetupDialogDirector director(dialog);
        director.Start();
        Choose(dialog.PrinterSelector, 1);
        c.change(*backend);
        // The check for changed printers is called directly, while the dialog is still open with
        // its choice not yet applied.
        PrinterControl().CheckPrinterChanges();
        EXPECT_EQ(ShownTexts(), c.told);
        EXPECT_EQ(dialog.PrinterSelector->currentText().toStdString(), c.shownAfter);
        EXPECT_EQ(dialog.PrinterSelector->count(), static_cast<int>(backend->Devices.size()));
        director.Finish(false);
    }
}

TEST_F(PrinterSetupDialogTest, WithoutPrintersTheNoticeComesOnceTheDialogIsUp)
{
    Install({});
    bool shownWhenTold = false;
    // Queued behind the dialog's own notice, which it posts once it runs.
    QTimer::singleShot(0, [&] {
        // The outer call runs once the dialog's event loop turns, and the inner one lines up after
        // the notice posted by then. Rejecting the dialog lets ShowPrinterSetupDialog return, with
        // false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            shownWhenTold = dialog && messages->Shown.size() == 1;
            if (dialog)
                dialog->reject();
        });
    });
    EXPECT_FALSE(ShowPrinterSetupDialog());
    EXPECT_TRUE(shownWhenTold);
    EXPECT_EQ(ShownTexts(), "プリンタがありません|");
}

TEST_F(PrinterSetupDialogTest, WithoutPrintersEverythingIsEmptyAndDisabled)
{
    Install({});
    TPrinterSetupDialogDirector director(form);
    director.Start();
    // Without a printer there is no working copy at all, so the director has to manage with null.
    EXPECT_EQ(director.WorkingRecord(), nullptr);
    EXPECT_FALSE(form.PrinterSelector->isEnabled());
    EXPECT_FALSE(form.OKBtn->isEnabled());
    EXPECT_FALSE(form.PropertyBtn->isEnabled());
    EXPECT_EQ(form.PaperSelector->count(), 0);
    EXPECT_FALSE(form.PaperSelector->isEnabled());
    // Even OK has nothing to apply here and must stay silent. The notice belongs to a dialog that
    // is running, and this one was never run.
    director.Finish(true);
    EXPECT_TRUE(messages->Shown.empty()) << "the notice waits for the dialog";
}

} // namespace
