// "JPEG圧縮品質の設定" through the modal hook: the sizes before and after, the track bar and
// number box following each other, cancel and OK on the program's quality, the warning, and
// the dialog lent to the one-face output.

#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyTrackBar.h"
#include "images/JpegConversion.h"
#include "images/ui/JpegQualityDlg.h"
#include "platform/image/ImageFixtures.h"
#include "printing/BoxedSheet.h"
#include "printing/ui/OneCardDlg.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

// A picture with detail everywhere, as a photograph has: JPEG at 100 still saves space.
QImage Photo(int w, int h)
{
    // Red and green are waves around 128 with a swing of 100, so they stay between 28 and 228 and
    // never leave the byte range. Blue wraps x * y at 256 and brings sharp jumps.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(128 + 100 * std::sin(x / 7.0), 128 + 100 * std::cos(y / 5.0), (x * y) % 256));
    return image;
}

// Turns a size label back into a number: "32,454 ﾊﾞｲﾄ" loses its unit and comma and gives 32454.
// Text that is still no number gives 0, so a changed unit shows up as a failed comparison.
int64_t ByteCountIn(const QString& text)
{
    QString digits = text;
    digits.remove(QStringLiteral(" ﾊﾞｲﾄ")).remove(QLatin1Char(','));
    return digits.toLongLong();
}

class JpegQualityDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A row of 120 pixels at 3 bytes is 360 bytes, already a multiple of 4, so the BMP size
        // expected below has no row padding in it.
        bitmap.SetImage(Photo(120, 90), TPixelFormat::pf24bit);
        // The quality belongs to the whole program, not to the dialog. Each test therefore starts
        // at 100, and TearDown puts 100 back for whatever runs next.
        SetJpegQuality(100);
    }
    void TearDown() override
    {
        // The handler set by Run refers to that call's act, which is gone once Run has returned,
        // so it must not stay installed for a later dialog.
        SetModalHandler({});
        SetJpegQuality(100);
    }
    // Runs the dialog; act plays its user while it is shown.
    std::shared_ptr<I_Illust> Run(const std::function<void(TJpegQualityDlg&)>& act, const QString& warning = {})
    {
        // The handler has to be in place before the dialog is opened, because it runs during that
        // call. A failed ASSERT in here leaves just the lambda; Run still goes on to return the
        // dialog's result.
        SetModalHandler([&](QDialog& shown) {
            auto* dialog = dynamic_cast<TJpegQualityDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return ShowJpegQualityDialog(bitmap, warning);
    }

    TBitmap bitmap;
};

TEST_F(JpegQualityDlgTest, TheSizeBoxTellsBothSizesAndTheRoundedShare)
{
    Run([&](TJpegQualityDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("JPEG圧縮品質の設定"));
        EXPECT_EQ(dialog.BMPFileSizeLabel->text(), QStringLiteral("32,454 ﾊﾞｲﾄ")) << "54 + 360 x 90";
        EXPECT_EQ(dialog.QualityTrack->value(), 100);
        EXPECT_EQ(dialog.QualityEdit->Value(), 100);
        const int64_t jpeg = ByteCountIn(dialog.JPGFileSizeLabel->text());
        // The expected size comes from compressing the same bitmap at the same quality, not from a
        // fixed number, so another JPEG encoder does not break the test.
        EXPECT_EQ(jpeg, CompressJpeg(bitmap, 100).Size);
        // The pattern is anchored at both ends, so it checks the whole title and picks out the
        // percentage at the same time.
        const QRegularExpressionMatch share =
            QRegularExpression(QStringLiteral("^圧縮後サイズ\\( (\\d+)% \\)$")).match(dialog.SizeBox->title());
        ASSERT_TRUE(share.hasMatch()) << dialog.SizeBox->title().toStdString();
        // The share is rounded to the nearest whole percent: 16,000 bytes of 32,454 would be 49.3
        // and show as 49.
        EXPECT_EQ(share.captured(1).toLongLong(), std::llround(jpeg * 100.0 / 32454));
        EXPECT_LT(share.captured(1).toInt(), 100) << "quality 100 still saves on a photograph";
        EXPECT_TRUE(dialog.OKBtn->isEnabled());
        EXPECT_TRUE(dialog.WarnPanel->isHidden()) << "no warning given";
        EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        EXPECT_TRUE(TextsFit(dialog));
        SaveTestPicture(dialog.grab().toImage(), QStringLiteral("jpeg-quality-dialog"));
        EXPECT_GE(dialog.minimumWidth(), 470);
        EXPECT_GE(dialog.minimumHeight(), 350);
        dialog.resize(dialog.minimumSize());
        // The layout has to take in the new size before the texts are measured again.
        QApplication::processEvents();
        EXPECT_TRUE(TextsFit(dialog)) << "at the smallest size";
    });
}

TEST_F(JpegQualityDlgTest, TrackBarAndNumberBoxFollowEachOtherAndCompressAgain)
{
    Run([&](TJpegQualityDlg& dialog) {
        const QString best = dialog.JPGFileSizeLabel->text();
        dialog.QualityEdit->SetValue(20);
        // The number is put in first and the change notice is then called by hand, playing what a
        // user's entry brings. The track bar and the size label are expected to be up to date when
        // it returns.
        dialog.QualityEdit->OnChange(dialog.QualityEdit);
        EXPECT_EQ(dialog.QualityTrack->value(), 20);
        const QString low = dialog.JPGFileSizeLabel->text();
        EXPECT_LT(ByteCountIn(low), ByteCountIn(best));
        EXPECT_EQ(ByteCountIn(low), CompressJpeg(bitmap, 20).Size);

        // Outside a drag, a new track bar value compresses at once, so the label can be compared
        // on the next lines.
        dialog.QualityTrack->setValue(60);
        EXPECT_EQ(dialog.QualityEdit->Value(), 60);
        EXPECT_EQ(ByteCountIn(dialog.JPGFileSizeLabel->text()), CompressJpeg(bitmap, 60).Size);

        // While the user drags, the number follows but nothing is compressed until the end.
        const QString before = dialog.JPGFileSizeLabel->text();
        // Position 5 comes with a SliderMove action, which marks it as part of a drag, unlike the
        // plain setValue(60) above. The label must therefore still show the size for 60.
        dialog.QualityTrack->setSliderPosition(5);
        dialog.QualityTrack->triggerAction(QAbstractSlider::SliderMove);
        dialog.QualityTrack->setValue(5);
        EXPECT_EQ(dialog.QualityEdit->Value(), 5);
        EXPECT_EQ(dialog.JPGFileSizeLabel->text(), before);
        // Letting go of a key ends the move and starts the compression that was held back.
        // sendEvent delivers the event before it returns, so the label can be read straight away.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(dialog.QualityTrack, &release);
        EXPECT_EQ(ByteCountIn(dialog.JPGFileSizeLabel->text()), CompressJpeg(bitmap, 5).Size);
    });
}

TEST_F(JpegQualityDlgTest, CancelKeepsTheQualityAndOKSetsIt)
{
    const auto cancelled = Run([](TJpegQualityDlg& dialog) {
        // Moving the bar to 30 changes the dialog's own state; the program's quality must still be
        // 100 after the reject.
        dialog.QualityTrack->setValue(30);
        dialog.reject();
    });
    EXPECT_EQ(cancelled, nullptr);
    EXPECT_EQ(GetJpegQuality(), 100);

    const auto chosen = Run([](TJpegQualityDlg& dialog) {
        dialog.QualityTrack->setValue(40);
        dialog.OKBtn->click();
    });
    // This one is an ASSERT because the picture is dereferenced below.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(GetJpegQuality(), 40);
    EXPECT_EQ(chosen->GetFormatCode(), ImageFormatJPEG);
    EXPECT_EQ(chosen->GetWidth(), 120);
    Run([](TJpegQualityDlg& dialog) {
        EXPECT_EQ(dialog.QualityTrack->value(), 40) << "the next run starts at the program's quality";
        dialog.reject();
    });
}

TEST_F(JpegQualityDlgTest, AWarningIsShownOnlyWhenGiven)
{
    // The callback neither accepts nor rejects. The returned picture is of no interest here, so it
    // is dropped.
    Run(
        [](TJpegQualityDlg& dialog) {
            EXPECT_FALSE(dialog.WarnPanel->isHidden());
            EXPECT_EQ(dialog.WarnPanel->text(), QStringLiteral("注意：透過"));
        },
        QStringLiteral("注意：透過"));
}

TEST(ByteCountTextTest, GroupsWithCommasWhateverTheLocale)
{
    // A default-constructed QLocale takes the current default, which makes this the copy to put
    // back at the end.
    const QLocale saved;
    // German groups digits with a full stop, so 1234567 would read 1.234.567 if the text followed
    // the default locale. 0 and 999 show that nothing is grouped below a thousand.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ByteCountText(0), QStringLiteral("0 ﾊﾞｲﾄ"));
    EXPECT_EQ(ByteCountText(999), QStringLiteral("999 ﾊﾞｲﾄ"));
    EXPECT_EQ(ByteCountText(1234567), QStringLiteral("1,234,567 ﾊﾞｲﾄ"));
    QLocale::setDefault(saved);
}

TEST(OneFaceQualityTest, TheOneFaceOutputRunsTheDialogAndShowsTheChosenQuality)
{
    const std::unique_ptr<TSheetObject> sheet = CardSheet();
    TDrawingContext context;
    TOneCardDlg output;
    output.TakeFace(*sheet->FrontCards().GetItem(0), context);
    // Choosing this kind is what makes the quality button usable, so it has to come before the
    // click that opens the quality dialog.
    output.KindButtons[1]->click();
    ASSERT_TRUE(output.JpegQualityBtn->isEnabled()) << "the images library lent its dialog";
    SetModalHandler([](QDialog& shown) {
        auto* dialog = dynamic_cast<TJpegQualityDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(dialog->PaintBox->width(), 100) << "the face rendered at its pixel size";
        dialog->QualityEdit->SetValue(55);
        dialog->QualityEdit->OnChange(dialog->QualityEdit);
        dialog->OKBtn->click();
    });
    // The handler runs inside this click. When it returns, 55 has been accepted, and both the
    // label and the file model can be checked.
    output.JpegQualityBtn->click();
    SetModalHandler({});
    EXPECT_EQ(output.JpegQualityLabel->text(), QStringLiteral("圧縮品質: 55"));
    EXPECT_EQ(output.FileModel().JpegQuality(), 55);
    // This test has no fixture to clean up after it, so it takes away the handler and puts back
    // the program's quality itself.
    SetJpegQuality(100);
}

} // namespace
