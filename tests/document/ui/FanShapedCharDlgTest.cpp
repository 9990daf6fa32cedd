// "扇形文字設定" and its angle dial: the prompt and the angle range it opens with, the dial's
// picture and clicks, the arc text tool answered through the modal hook as a user would, and
// the dialog opened on an existing arc text's settings.

#include "PixelGestureSite.h"

#include "document/CardObject.h"
#include "document/ObjectGesture.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/character/FanShapedCharCreator.h"
#include "document/ui/FanAngleDial.h"
#include "document/ui/FanShapedCharDlg.h"
#include "foundation/Environ.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MyRichEdit.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the arc text dialog from its parts upwards: the angle computed from a point, the dial's
// pixels, the dialog by itself, then the insert tool and the editing call that open it modally.
// Angles in the dial and the model are tenths of a degree clockwise from the top, while the pixel
// helpers At and OnRay take degrees. Modal tests install a handler first, then start the drag or
// the edit, and check the model once it returns. The modal handler and the message service are
// global, and the base fixture that the later ones derive from resets both.
struct TPointAngle {
    TPoint Point;
    int32_t Angle;
};

TEST(FanAngleDial, AnglesOfPointsAroundTheCentre)
{
    const TRect box = Rect(0, 0, 101, 81); // centre (50, 40)
    // (90, 0) lies 40 right of the centre and 40 above it, hence 450. Straight left still counts
    // on to 2700, but a point inside the upper left quarter is negative: (10, 0) gives -450, not
    // 3150.
    const TPointAngle cases[] = {
        {Point(50, 0), 0}, {Point(100, 40), 900}, {Point(50, 80), 1800}, {Point(0, 40), 2700},
        {Point(90, 0), 450}, {Point(10, 0), -450}, // the upper left quarter counts back from the top
    };
    for (const TPointAngle& c : cases)
        EXPECT_EQ(FanAngleFromPoint(c.Point, box), c.Angle) << c.Point.X << "," << c.Point.Y;
}

// Paints the dial over a grey ground, so the white of the disc can be told from pixels the drawing
// never touched. The box fills the image, which puts the centre at (55, 55), where At() expects
// it.
QImage Dial(int32_t angle)
{
    QImage image = WhiteImage(110, 110);
    image.fill(Qt::gray);
    TCanvas canvas(&image);
    DrawFanAngleDial(canvas, Rect(0, 0, 110, 110), angle, TFanDialMode::CentredOn);
    return image;
}

// The pixel at radius r and angle (degrees clockwise from the top) about the dial's centre.
QRgb At(const QImage& image, double r, double degrees)
{
    // Sine gives x and cosine y, the latter subtracted because y grows downwards: radius 20 at 90
    // degrees is pixel (75, 55).
    const double a = degrees * std::numbers::pi / 180;
    return image.pixel(static_cast<int>(std::lround(55 + r * std::sin(a))),
                       static_cast<int>(std::lround(55 - r * std::cos(a))));
}

// Whether some pixel between radius from and to on the ray at the angle has the colour.
bool OnRay(const QImage& image, double from, double to, double degrees, QRgb colour)
{
    // Steps of half a pixel with both ends included. A range is searched because rounding can put
    // a thin curve a pixel nearer or further out than its nominal radius.
    for (double r = from; r <= to; r += 0.5)
        if (At(image, r, degrees) == colour)
            return true;
    return false;
}

TEST(FanAngleDial, ADiscWithArcsCentredOnTheAngleAndARedNeedle)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb white = qRgb(255, 255, 255);
    // Two angles a quarter turn apart, with every probe below given relative to the angle, so the
    // needle and the arcs must turn together.
    for (const int32_t angle : {0, 900}) {
        SCOPED_TRACE(angle);
        const QImage image = Dial(angle);
        SaveTestPicture(image, QStringLiteral("fan-angle-dial-%1").arg(angle));
        // From tenths to the degrees that At() and OnRay() take: 900 becomes 90.
        const double degrees = angle / 10.0;
        EXPECT_EQ(image.pixel(2, 2), QColor(Qt::gray).rgb()) << "nothing outside the disc";
        EXPECT_EQ(At(image, 30, degrees + 180), white) << "white opposite the needle";
        // A 110-pixel box: the disc's radius is 50, the needle 55 long.
        EXPECT_EQ(At(image, 20, degrees), red) << "the needle";
        // Radius 54 lies between the disc's edge at 50 and the needle's tip at 55.
        EXPECT_EQ(At(image, 54, degrees), red) << "it reaches past the disc";
        EXPECT_NE(At(image, 20, degrees + 90), red);
        EXPECT_TRUE(OnRay(image, 48, 51, degrees + 90, qRgb(0, 0, 0))) << "the outline";
        // The outer arc (60°) lies 6 pixels inside the disc, centred on the angle.
        EXPECT_TRUE(OnRay(image, 42, 45, degrees + 25, silver));
        EXPECT_TRUE(OnRay(image, 42, 45, degrees - 25, silver));
        // An arc of 60 degrees reaches 30 to either side, so 25 lies on it and 35 is past its end.
        EXPECT_FALSE(OnRay(image, 42, 45, degrees + 35, silver));
        EXPECT_FALSE(OnRay(image, 42, 45, degrees + 180, silver));
        // The second (30°) 6 pixels further in: ±12° but not ±20°.
        EXPECT_TRUE(OnRay(image, 36, 39, degrees + 12, silver));
        // The outer arc is still present at 20 degrees, but at radius 44; ending the search at 39
        // keeps it out of this check.
        EXPECT_FALSE(OnRay(image, 36, 39, degrees + 20, silver));
    }
}

// Sends a left press at a point in the widget's own coordinates, without a release. sendEvent()
// returns after the widget has handled it, so callers can read the new angle at once.
void Press(QWidget& widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

class FanShapedCharDlgTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early. The handlers capture locals of the test
    // body by reference, so none may stay installed for a later test.
    void TearDown() override
    {
        SetModalHandler(nullptr);
        SetMessageService(nullptr);
    }
};

TEST_F(FanShapedCharDlgTest, OpensWithThePromptAllSelectedAndTheAngleAtNought)
{
    TFanShapedCharDlg dialog;
    dialog.show();
    // Lets the events queued by show() be handled before the text and the selection are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("扇形文字設定"));
    EXPECT_EQ(dialog.RichEdit->Text(), QStringLiteral("＜ここに扇状に表示したい文字を入力してください＞"));
    // With the whole prompt selected, the first character typed replaces it.
    EXPECT_EQ(dialog.RichEdit->SelText(), dialog.RichEdit->Text());
    EXPECT_EQ(dialog.BaseAngleSpin->Value(), 0);
    // Tenths of a degree, so the range is a full turn either way, and 0 is shown with one decimal
    // as "0.0".
    EXPECT_EQ(dialog.BaseAngleSpin->MinValue(), -3600);
    EXPECT_EQ(dialog.BaseAngleSpin->MaxValue(), 3600);
    EXPECT_EQ(dialog.BaseAngleSpin->Edit()->text(), QStringLiteral("0.0"));
    EXPECT_EQ(dialog.BaseAngleSpin->UnitLabel(), QStringLiteral("度"));
    EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(TextsFit(dialog));
    SaveScreenshot(dialog, QStringLiteral("FanShapedCharDlg"));
}

TEST_F(FanShapedCharDlgTest, TheDialAndTheSpinFollowEachOther)
{
    TFanShapedCharDlg dialog;
    dialog.show();
    QApplication::processEvents();
    TFanAngleDialBox& dial = *dialog.PaintBox;
    const int w = dial.width();
    const int h = dial.height();
    // The right edge at half height is a quarter turn from the top, and the press must reach both
    // the spin edit and the dial.
    Press(dial, QPoint(w - 2, h / 2));
    EXPECT_EQ(dialog.BaseAngleSpin->Value(), 900);
    EXPECT_EQ(dial.Angle(), 900);
    Press(dial, QPoint(w / 2, 1));
    EXPECT_EQ(dialog.BaseAngleSpin->Value(), 0);
    // One step up adds 10, a whole degree, and starts from the 0 the press above has set.
    dialog.BaseAngleSpin->SpinUp(0);
    EXPECT_EQ(dialog.BaseAngleSpin->Value(), 10);
    EXPECT_EQ(dial.Angle(), 10) << "a spin change turns the needle";
    const QImage shown = dial.grab().toImage();
    EXPECT_NE(DifferingPixels(shown, Dial(0).scaled(shown.size())), 0);
}

class FanShapedCharToolTest : public FanShapedCharDlgTest {
protected:
    // Draws one box with a creator of its own. The dialog is answered during this call, so the
    // modal handler has to be set before it. A failed ASSERT here leaves only Drag(), not the test
    // that called it; the object counts checked afterwards still apply.
    void Drag()
    {
        TDrawFanShapedCharCreator creator(site);
        ASSERT_TRUE(creator.MouseDown(site.At(10, 10), false));
        creator.MouseMove(site.At(300, 200), false);
        creator.MouseUp(site.At(300, 200), false);
    }

    // Declared before the site, which is built with the card's address and, as the later member,
    // is destroyed first.
    TCardObject card;
    TPixelSite site{&card};
};

TEST_F(FanShapedCharToolTest, OkAddsTheArcTextWithTheTypedLinesAndAngle)
{
    SetModalHandler([](QDialog& dialog) {
        auto& arc = dynamic_cast<TFanShapedCharDlg&>(dialog);
        arc.RichEdit->SetText(QStringLiteral("ラベル\n印刷"));
        arc.BaseAngleSpin->SetValue(-450);
        arc.OKBtn->click();
    });
    Drag();
    ASSERT_EQ(card.Objects.Count(), 1);
    auto* made = dynamic_cast<TDrawFanShapedChar*>(card.Objects[0]);
    ASSERT_NE(made, nullptr);
    // The dragged box, grown about its centre until both lines have a circle of their own.
    const TCoordRect frame = made->Frame();
    const int32_t left = frame.TopLeft.X.Value, top = frame.TopLeft.Y.Value, right = frame.BottomRight.X.Value,
                  bottom = frame.BottomRight.Y.Value;
    // Pixels 10 and 300 are 100 and 3000 in card units. Growth about the centre leaves the sum of
    // opposite edges unchanged: 50 more on each side would give 50 + 3050, again 3100.
    EXPECT_EQ(left + right, 100 + 3000);
    EXPECT_EQ(top + bottom, 100 + 2000);
    EXPECT_LE(left, 100);
    EXPECT_LE(top, 100);
    EXPECT_EQ(made->Text().Lines, (TStrings{Sjis("ラベル"), Sjis("印刷")}));
    EXPECT_EQ(made->FanShapedChar().BaseAngle, -450);
    EXPECT_EQ(card.Performer().GetCount(), 1);
}

TEST_F(FanShapedCharToolTest, CancelLeavesNoObjectAndNoStep)
{
    // Counts the openings, so an empty card is known to come from ｷｬﾝｾﾙ and not from a dialog that
    // was never shown.
    int shown = 0;
    SetModalHandler([&](QDialog& dialog) {
        ++shown;
        auto& arc = dynamic_cast<TFanShapedCharDlg&>(dialog);
        // Gives the dialog a changed text to discard.
        arc.RichEdit->SetText(QStringLiteral("消える"));
        arc.CancelBtn->click();
    });
    Drag();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(card.Objects.Count(), 0);
    EXPECT_EQ(card.Performer().GetCount(), 0);
    EXPECT_FALSE(card.IsModified());
}

// A character without a Shift-JIS form takes its near form or "?" and the rest is kept; OK
// tells once which ones.
TEST_F(FanShapedCharToolTest, TextBeyondShiftJisKeepsTheRestAndIsToldOnce)
{
    auto service = std::make_unique<TRecordingMessageService>();
    // Taken before the move, which leaves the unique_ptr empty; the messages are read through it
    // while the service is installed.
    TRecordingMessageService* messages = service.get();
    SetMessageService(std::move(service));
    SetModalHandler([&](QDialog& dialog) {
        auto& arc = dynamic_cast<TFanShapedCharDlg&>(dialog);
        arc.RichEdit->SetText(QStringLiteral("絵文字\U0001F600ﾃｽﾄ\n김〜é"));
        arc.OKBtn->click();
    });
    Drag();
    ASSERT_EQ(card.Objects.Count(), 1);
    const auto* made = dynamic_cast<TDrawFanShapedChar*>(card.Objects[0]);
    ASSERT_NE(made, nullptr);
    // The emoji is two UTF-16 units yet becomes a single "?". The half-width kana stay as they
    // are, 김 has no near form and becomes "?", 〜 becomes ～ and é becomes e.
    EXPECT_EQ(made->Text().Lines, (TStrings{Sjis("絵文字?ﾃｽﾄ"), Sjis("?～e")}));
    ASSERT_EQ(messages->Shown.size(), 1u);
    // Four characters were changed but three are reported: 〜 turned into ～ is neither counted nor
    // listed.
    EXPECT_EQ(ModelPathToDisplay(messages->Shown[0].Text),
              QStringLiteral("入力された文字のうち 3 文字は使用できないため、近い文字か「?」に置き換えました。"
                             "\r「文字列」：\U0001F600 김 é"));
}

// Opened on an existing arc text: an arc sized by its character width and height in a font
// this machine lacks, with two lines.
class FanShapedCharEditTest : public FanShapedCharDlgTest {
protected:
    FanShapedCharEditTest()
    {
        arc.FontName = Sjis("存在しない書体");
        // A size of 0 goes with the width and height below, which then set the size of the
        // characters.
        arc.FontSize = 0;
        arc.CharWidth.Value = 300;
        arc.CharHeight.Value = 500;
        arc.Italic = true;
        arc.CharShift = csRight;
        arc.BaseAngle = -450;
        text.Lines = {Sjis("ラベル"), Sjis("印刷")};
    }

    TEnviron environ;
    TFanShapedCharProperty arc;
    TStrListProperty text;
};

TEST_F(FanShapedCharEditTest, ShowsTheObjectsSettingsAndOkKeepsWhatWasNotChanged)
{
    EXPECT_EQ(TFanShapedCharDlg().FontNameCombo, nullptr) << "a new arc text is asked for its text and angle only";
    SetModalHandler([](QDialog& dialog) {
        auto& d = dynamic_cast<TFanShapedCharDlg&>(dialog);
        EXPECT_EQ(d.RichEdit->Text(), QStringLiteral("ラベル\n印刷"));
        EXPECT_EQ(d.RichEdit->SelLength(), 0) << "typing adds to the text";
        EXPECT_EQ(d.BaseAngleSpin->Value(), -450);
        EXPECT_EQ(d.PaintBox->Angle(), -450);
        // The default constructor makes no font controls, so the pointer is checked before use.
        // ASSERT may stand here because the lambda returns nothing; it leaves the lambda alone,
        // not the test.
        ASSERT_NE(d.FontSizeCombo, nullptr);
        EXPECT_TRUE(d.FontSizeCombo->isEnabled());
        EXPECT_TRUE(d.FontSizeCombo->currentText().isEmpty()) << "sized by width and height";
        EXPECT_TRUE(TextsFit(d));
        SaveScreenshot(d, QStringLiteral("FanShapedCharDlg-edit"));
        d.OKBtn->click();
    });
    // The dialog edits these objects, while the fixture's arc and text stay as they were to
    // compare against.
    TFanShapedCharProperty edited;
    edited.Assign(arc);
    TStrListProperty lines;
    lines.Assign(text);
    ASSERT_TRUE(ExecuteFanShapedCharEditDlg(edited, lines, environ));
    EXPECT_EQ(lines.Lines, text.Lines);
    EXPECT_EQ(edited.FontName, arc.FontName) << "a font the chooser does not list stays";
    // The size box was empty, and OK must keep that as 0 and not refuse it or put a number in its
    // place.
    EXPECT_EQ(edited.FontSize, 0);
    EXPECT_EQ(edited.CharWidth.Value, 300);
    EXPECT_EQ(edited.CharHeight.Value, 500);
    EXPECT_TRUE(edited.Italic);
    EXPECT_EQ(edited.CharShift, csRight);
    EXPECT_EQ(edited.BaseAngle, -450);
}

TEST_F(FanShapedCharEditTest, ASizeItRefusesKeepsTheDialogOpenAndAnotherIsTaken)
{
    auto service = std::make_unique<TRecordingMessageService>();
    TRecordingMessageService* messages = service.get();
    SetMessageService(std::move(service));
    bool stayedOpen = false;
    SetModalHandler([&](QDialog& dialog) {
        auto& d = dynamic_cast<TFanShapedCharDlg&>(dialog);
        d.FontSizeCombo->setEditText(QStringLiteral("abc"));
        d.OKBtn->click();
        // Read between the two clicks, while the handler still runs. A QDialog's result is
        // Rejected until it is accepted, so together with being visible this means the first OK
        // did not close it.
        stayedOpen = d.isVisible() && d.result() == QDialog::Rejected;
        d.FontSizeCombo->setEditText(QStringLiteral("36"));
        d.BaseAngleSpin->SetValue(900);
        d.OKBtn->click();
    });
    // Edits the fixture's own arc this time, so its size goes from 0 to 36 and its angle from -450
    // to 900.
    ASSERT_TRUE(ExecuteFanShapedCharEditDlg(arc, text, environ));
    EXPECT_TRUE(stayedOpen);
    // One message for two clicks: "abc" was refused, and 36 went through without another.
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "整数値を指定してください");
    EXPECT_EQ(arc.FontSize, 36);
    EXPECT_EQ(arc.BaseAngle, 900);
}

} // namespace
