// "スキャナー読込" over the scanner library's test backend: the two scanners with the one
// used last chosen again, a scan through our settings dialog shown and pasted, a cancelled
// scan keeping the one before, a read status told, and no scanner at all.

#include "images/SaneTestBackend.h"

#include "foundation/ui/ModalDialog.h"
#include "images/ui/ScanSettingsDlg.h"
#include "images/ui/ScannerDlg.h"
#include "platform/MessageService.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include "foundation/ui/BasicForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ScannerDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend must be set before a dialog looks for scanners. Each test begins with this
        // stock setup and may replace it.
        sane_test::UseTestBackend();
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        // One handler serves both dialogs, since the settings open while the scanner dialog is
        // still running. The callbacks are looked up at the moment of the call, so a test can
        // exchange onSettings from inside onScanner and have it used by the next scan.
        SetModalHandler([this](QDialog& dialog) {
            if (auto* scanner = dynamic_cast<TScannerDlg*>(&dialog))
                return onScanner(*scanner);
            if (auto* settings = dynamic_cast<TScanSettingsDlg*>(&dialog))
                return onSettings(*settings);
            // A dialog of another type fails the test and is named, so it cannot pass unnoticed.
            ADD_FAILURE() << dialog.objectName().toStdString();
        });
    }
    void TearDown() override
    {
        SetModalHandler({});
        SetMessageService(nullptr);
    }
    TRecordingMessageService* messages = nullptr;
    // This has no default, and calling an empty std::function throws, so a test must set it before
    // it runs the scanner dialog.
    std::function<void(TScannerDlg&)> onScanner;
    // By default the settings are accepted as they stand, which lets a test scan without caring
    // about them.
    std::function<void(TScanSettingsDlg&)> onSettings = [](TScanSettingsDlg& d) { d.OKBtn->click(); };
};

TEST_F(ScannerDlgTest, AScanIsShownAndPastedAndTheScannerIsChosenAgain)
{
    // Each scan ends in the library's cancel, which can hang its reader: in a process apart.
    sane_test::RunApart([&] {
        onScanner = [&](TScannerDlg& d) {
            ASSERT_EQ(d.SourceSelection->count(), 2);
            EXPECT_TRUE(d.SourceSelection->isEnabled());
            // There is nothing to paste before the first scan, so OK is enabled only once a scan
            // has succeeded.
            EXPECT_FALSE(d.OKBtn->isEnabled());
            EXPECT_GE(d.minimumWidth(), 450);
            // The second scanner is chosen on purpose. Index 0 could also be the plain starting
            // choice, and would not show that the last one is remembered.
            d.SourceSelection->setCurrentIndex(1);
            onSettings = [](TScanSettingsDlg& s) {
                ASSERT_NE(s.ModeCombo, nullptr);
                EXPECT_EQ(s.ModeCombo->currentText(), QStringLiteral("グレースケール"));
                // The entry carries two texts: the Japanese caption for the user and the scanner's
                // own name for the mode as its data.
                EXPECT_EQ(s.ModeCombo->currentData().toString(), QStringLiteral("Gray"));
                ASSERT_NE(s.ResolutionEdit, nullptr);
                EXPECT_EQ(s.ResolutionEdit->value(), 50.0) << "the scanner's own resolution";
                EXPECT_TRUE(TextsFit(s));
                SaveScreenshot(s, QStringLiteral("scan-settings"));
                s.OKBtn->click();
            };
            d.ScanBtn->click();
            ASSERT_NE(d.Reader.Scanned(), nullptr);
            EXPECT_TRUE(d.OKBtn->isEnabled());
            EXPECT_FALSE(d.PaintBox->isHidden());
            // The box takes the size of the scan, the same 157 by 196 the returned picture has, so
            // the scan is shown unscaled.
            EXPECT_EQ(d.PaintBox->size(), QSize(157, 196));
            EXPECT_TRUE(TextsFit(d));
            SaveScreenshot(d, QStringLiteral("scanner-dialog-after-scan"));
            SaveTestPicture(d.grab().toImage(), QStringLiteral("scanner-dialog-after-scan"));
            // The box is grabbed as it is painted, so this checks that the scan reaches the screen
            // and not just the reader.
            const QImage shown = d.PaintBox->grab().toImage();
            EXPECT_EQ(qGray(shown.pixel(10, 10)), 0) << "the solid black scan";
            d.OKBtn->click();
        };
        const std::shared_ptr<I_Illust> picture = RunScannerDialog();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 157);
        EXPECT_EQ(picture->GetHeight(), 196);
        // The second run looks at the selection and returns without OK, which is why no picture
        // comes back.
        onScanner = [&](TScannerDlg& d) { EXPECT_EQ(d.SourceSelection->currentIndex(), 1) << "the last one used"; };
        EXPECT_EQ(RunScannerDialog(), nullptr) << "closed without pasting";
    });
}

TEST_F(ScannerDlgTest, ACancelledOrFailedScanKeepsTheOneBefore)
{
    // Each scan ends in the library's cancel, which can hang its reader: in a process apart,
    // each try from the stock settings.
    sane_test::RunApart([&] {
        sane_test::UseTestBackend();
        onScanner = [&](TScannerDlg& d) {
            d.ScanBtn->click();
            // The address is kept, not a copy. Comparing it later shows that the reader still
            // holds the very same bitmap.
            const TBitmap* first = d.Reader.Scanned();
            ASSERT_NE(first, nullptr);
            onSettings = [](TScanSettingsDlg& s) { s.CancelBtn->click(); };
            d.ScanBtn->click();
            EXPECT_EQ(d.Reader.Scanned(), first) << "the settings cancelled";
            onSettings = [](TScanSettingsDlg& s) { s.OKBtn->click(); };
            // The backend is exchanged while the dialog stays open, so the next scan is the one
            // that meets the read status.
            sane_test::UseTestBackend(true, 2, "SANE_STATUS_NO_MEM");
            d.ScanBtn->click();
            // One message in all: the failed read was told, while cancelling the settings before
            // it was silent.
            ASSERT_EQ(messages->Shown.size(), 1u);
            EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QStringLiteral("メモリ不足"));
            EXPECT_EQ(d.Reader.Scanned(), first) << "a failed scan replaces nothing";
            EXPECT_TRUE(d.OKBtn->isEnabled());
            EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        };
        RunScannerDialog();
    });
}

TEST_F(ScannerDlgTest, TheProgressShowsWholeAndCancels)
{
    QWidget owner;
    TScanProgress progress(&owner);
    // The first report brings up the window, and true means that the scan may go on.
    EXPECT_TRUE(progress.Report(50, 100));
    auto* window = owner.findChild<QDialog*>(QStringLiteral("ScanProgress"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TextsFit(*window));
    SaveScreenshot(*window, QStringLiteral("scan-progress"));
    auto* cancel = window->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    // The click closes no scan by itself. The wish to stop is handed over by the next report,
    // which answers false.
    cancel->click();
    EXPECT_FALSE(progress.Report(60, 100)) << "the scan stops";
}

TEST_F(ScannerDlgTest, TheSettingsStartFromTheScannersOwnResolutionAndNameTheModesInJapanese)
{
    // The backend's configuration without a resolution of its own: the scanner starts at 50.
    QByteArray config = sane_test::TestConfig();
    config.replace("resolution 50.0\n", "");
    // The changed configuration must be written before the scanner dialog runs, or the scan
    // settings would still come from the stock one.
    sane_test::Write("test.conf", config);
    // Starts at a value no check accepts, so the test fails if the settings dialog never opens.
    double offered = 0;
    QStringList modes, names;
    onSettings = [&](TScanSettingsDlg& s) {
        ASSERT_NE(s.ResolutionEdit, nullptr);
        offered = s.ResolutionEdit->value();
        ASSERT_NE(s.ModeCombo, nullptr);
        for (int i = 0; i < s.ModeCombo->count(); ++i) {
            modes << s.ModeCombo->itemText(i);
            names << s.ModeCombo->itemData(i).toString();
        }
        // Cancelling here returns to the scanner dialog with nothing scanned, and that is then
        // cancelled in turn. Hence the null result below.
        s.CancelBtn->click();
    };
    onScanner = [&](TScannerDlg& d) {
        d.ScanBtn->click();
        d.CancelBtn->click();
    };
    EXPECT_EQ(RunScannerDialog(), nullptr);
    EXPECT_EQ(offered, 50.0);
    EXPECT_EQ(modes, (QStringList{QStringLiteral("グレースケール"), QStringLiteral("カラー")}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Gray"), QStringLiteral("Color")}));
    EXPECT_EQ(ScanModeCaption(QStringLiteral("Lineart")), QStringLiteral("白黒（2値）"));
    // A mode without a Japanese caption keeps its own name, so it can still be chosen.
    EXPECT_EQ(ScanModeCaption(QStringLiteral("Infrared")), QStringLiteral("Infrared")) << "one the program does not know";
}

TEST_F(ScannerDlgTest, WithoutAScannerNoDialogStays)
{
    sane_test::UseTestBackend(false);
    // The message must come instead of the dialog, not on top of it, so being called at all is a
    // failure.
    onScanner = [](TScannerDlg&) { ADD_FAILURE() << "no dialog without a scanner"; };
    EXPECT_EQ(RunScannerDialog(), nullptr);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QStringLiteral("TWAINデータソースがありません"));
}

} // namespace
