// "画像のサイズ変更" through the modal hook: width and height kept in proportion, smoothing
// offered only for shrinking, the image kind before, BMP or JPEG after, the quality
// preview, and a size too large to hold.

#include "foundation/JpegQuality.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyTrackBar.h"
#include "images/ui/JpegQualityDlg.h"
#include "images/ui/ResolutionDlg.h"
#include "platform/MessageService.h"
#include "platform/image/ImageFixtures.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <functional>

using namespace fixtures;

namespace {

// Reads the bytes as a file would be read, so the picture gets its format from the data. The
// dialog tests depend on that to start with either a BMP or a JPEG.
std::shared_ptr<I_Illust> Load(const Bytes& file)
{
    TMemoryStream s(file);
    auto illust = NewIllust();
    illust->LoadFromStream(s);
    return illust;
}

// Plays one entry by the user. The value must be in place before the notice, since the dialog
// works out the other side and the smoothing from it.
void Enter(TMySpinEdit* edit, int32_t value)
{
    edit->SetValue(value);
    edit->OnChange(edit);
}

class ResolutionDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The plain pointer is taken before ownership moves to the message service. It is good for
        // reading what was shown until TearDown replaces the service.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        SetModalHandler({});
        SetMessageService(nullptr);
        // Accepting the quality preview changes the program-wide quality, which would otherwise
        // carry over into the next test.
        SetJpegQuality(100);
    }
    // Runs the dialog on image; act plays its user.
    std::shared_ptr<I_Illust> Run(const std::shared_ptr<I_Illust>& image,
                                  const std::function<void(TResolutionDlg&)>& act)
    {
        SetModalHandler([&](QDialog& shown) {
            auto* dialog = dynamic_cast<TResolutionDlg*>(&shown);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return ShowResolutionDialog(image);
    }

    TRecordingMessageService* messages = nullptr;
    // The sides are 2:1, which every expected size below follows. Each test gets a freshly loaded
    // picture, because the fixture is built anew for each.
    std::shared_ptr<I_Illust> bmp = Load(Bmp(Quadrants(200, 100), TPixelFormat::pf24bit));
};

TEST_F(ResolutionDlgTest, TheSidesKeepTheProportionAndSmoothingIsForShrinking)
{
    Run(bmp, [](TResolutionDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像のサイズ変更"));
        EXPECT_EQ(dialog.ManualWidthEdit->Value(), 200);
        EXPECT_EQ(dialog.ManualheightEdit->Value(), 100);
        EXPECT_EQ(dialog.BeforeWidthLabel->text(), QStringLiteral("200ﾋﾟｸｾﾙ"));
        EXPECT_EQ(dialog.BeforeHeightLabel->text(), QStringLiteral("100ﾋﾟｸｾﾙ"));
        EXPECT_EQ(dialog.BeforeTypeLabel->text(), QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ"));
        EXPECT_TRUE(dialog.BMPCheck->isChecked());
        EXPECT_FALSE(dialog.SmoothCheck->isEnabled()) << "the same size is no shrinking";
        // The rows run in order on one dialog, so each starts from the sizes the row before left.
        // The other side still follows the picture's own 2:1: width 101 would give 50.5 and comes
        // out as 50, and height 33 then gives width 66. Heights of 200 and 250 for widths of 400
        // and 500 enlarge the picture, so smoothing is no longer offered.
        struct TCase {
            const char* Why;
            TMySpinEdit* Edit;
            int Value, Width, Height;
            bool Smooth;
        } cases[] = {
            {"narrower", dialog.ManualWidthEdit, 150, 150, 75, true},
            {"a rounded height", dialog.ManualWidthEdit, 101, 101, 50, true},
            {"lower", dialog.ManualheightEdit, 33, 66, 33, true},
            {"enlarged", dialog.ManualWidthEdit, 400, 400, 200, false},
            {"enlarged by the height", dialog.ManualheightEdit, 250, 500, 250, false},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Why);
            // The box is ticked again before every entry. Without this the last row would find it
            // already cleared by the row before, and would prove nothing about its own entry.
            dialog.SmoothCheck->SetChecked(true);
            Enter(c.Edit, c.Value);
            EXPECT_EQ(dialog.ManualWidthEdit->Value(), c.Width);
            EXPECT_EQ(dialog.ManualheightEdit->Value(), c.Height);
            EXPECT_EQ(dialog.SmoothCheck->isEnabled(), c.Smooth);
            if (!c.Smooth)
                EXPECT_FALSE(dialog.SmoothCheck->Checked()) << "disabled and cleared";
        }
        dialog.reject();
    });
}

TEST_F(ResolutionDlgTest, OKGivesABitmapOrAJpegOfTheChosenSize)
{
    const auto asBmp = Run(bmp, [](TResolutionDlg& dialog) {
        // The quality means nothing for a BMP, so its button and label stay disabled until JPEG is
        // chosen.
        EXPECT_FALSE(dialog.JpegQualityBtn->isEnabled());
        EXPECT_FALSE(dialog.JpegQualityLabel->isEnabled());
        Enter(dialog.ManualWidthEdit, 50);
        dialog.OKBtn->click();
    });
    ASSERT_NE(asBmp, nullptr);
    EXPECT_EQ(asBmp->GetFormatCode(), ImageFormatBMP);
    // Width 50 of a 200 by 100 picture is a quarter, so the height follows to 25.
    EXPECT_EQ(asBmp->GetWidth(), 50);
    EXPECT_EQ(asBmp->GetHeight(), 25);

    const auto jpeg = Load(Jpeg(Quadrants(64, 32)));
    const auto asJpeg = Run(jpeg, [](TResolutionDlg& dialog) {
        EXPECT_TRUE(dialog.JPGCheck->isChecked()) << "a JPEG stays one";
        EXPECT_EQ(dialog.BeforeTypeLabel->text(), QStringLiteral("JPEGﾌｧｲﾙ"));
        EXPECT_TRUE(dialog.JpegQualityBtn->isEnabled());
        EXPECT_EQ(dialog.JpegQualityLabel->text(), QStringLiteral("圧縮品質: 100"));
        // The picture is 64 by 32, so a height of 64 doubles it and the width becomes 128.
        // Enlarging is allowed; it just has no smoothing.
        Enter(dialog.ManualheightEdit, 64);
        dialog.OKBtn->click();
    });
    ASSERT_NE(asJpeg, nullptr);
    EXPECT_EQ(asJpeg->GetFormatCode(), ImageFormatJPEG);
    EXPECT_EQ(asJpeg->GetWidth(), 128);

    // Cancelling gives no picture at all, not the unchanged one, so a caller can tell it from an
    // OK at the same size.
    EXPECT_EQ(Run(bmp, [](TResolutionDlg& dialog) { dialog.CancelBtn->click(); }), nullptr);
}

TEST_F(ResolutionDlgTest, TheQualityPreviewChangesOnlyTheProgramsQuality)
{
    Run(bmp, [](TResolutionDlg& dialog) {
        // The starting picture is a BMP, so JPEG has to be picked before the quality button can be
        // used.
        dialog.JPGCheck->click();
        ASSERT_TRUE(dialog.JpegQualityBtn->isEnabled());
        Enter(dialog.ManualWidthEdit, 100);
        // The quality dialog opens from within this one, so the handler is exchanged before the
        // click. The one from Run expects a TResolutionDlg and would fail on it.
        SetModalHandler([](QDialog& shown) {
            auto* quality = dynamic_cast<TJpegQualityDlg*>(&shown);
            ASSERT_NE(quality, nullptr);
            EXPECT_EQ(quality->WarnPanel->text(),
                      QStringLiteral("注意：JPGに変換すると、圧縮ノイズのためにうまく透過できなくなる場合があります。"));
            // The preview gets the picture already resized: width 100 entered above brings height
            // 50.
            EXPECT_EQ(quality->PaintBox->size(), QSize(100, 50)) << "the image at the chosen size";
            quality->QualityTrack->setValue(35);
            quality->OKBtn->click();
        });
        dialog.JpegQualityBtn->click();
        EXPECT_EQ(dialog.JpegQualityLabel->text(), QStringLiteral("圧縮品質: 35"));
        EXPECT_EQ(dialog.ManualWidthEdit->Value(), 100) << "the dialog itself is unchanged";
        EXPECT_TRUE(TextsFit(dialog));
        SaveTestPicture(dialog.grab().toImage(), QStringLiteral("resolution-dialog"));
        dialog.reject();
    });
    // The resize itself was rejected, yet 35 stays: OK in the quality dialog had already set it
    // for the program.
    EXPECT_EQ(GetJpegQuality(), 35);
}

TEST_F(ResolutionDlgTest, ASizeTooLargeIsToldAndTheDialogStays)
{
    bool stayed = false;
    const auto result = Run(bmp, [&](TResolutionDlg& dialog) {
        Enter(dialog.ManualWidthEdit, 99999);
        // The second entry works out the width anew from the height, so the size tried is the one
        // that follows from this last value.
        Enter(dialog.ManualheightEdit, 99999);
        dialog.OKBtn->click();
        // The state is read inside the callback and before the reject, because afterwards the
        // dialog is closed in either case. Both parts count: it was not accepted, and it is still
        // on the screen.
        stayed = dialog.result() != QDialog::Accepted && dialog.isVisible();
        dialog.reject();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, nullptr);
    // The count is asserted first so that the index below is valid. It also shows that the user is
    // told once, not twice.
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QStringLiteral("画像が大きすぎます"));
}

TEST(ImageKindNameTest, EveryKnownKindHasItsName)
{
    // The position in this list is the kind's code, 0 to 6, so the order must not change.
    const char* names[] = {"ﾒﾀﾌｧｲﾙ", "拡張ﾒﾀﾌｧｲﾙ", "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ", "ｱｲｺﾝ･ﾌｧｲﾙ", "JPEGﾌｧｲﾙ", "GIFﾌｧｲﾙ", "TIFFﾌｧｲﾙ"};
    for (uint8_t kind = 0; kind < 7; ++kind)
        EXPECT_EQ(ImageKindName(kind), QString::fromUtf8(names[kind]));
    // 7 is the first code past the list and 255 the largest a byte can hold. Both give an empty
    // name and not a read past the end.
    EXPECT_EQ(ImageKindName(7), QString());
    EXPECT_EQ(ImageKindName(255), QString());
}

} // namespace
