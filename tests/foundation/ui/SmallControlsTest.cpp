// The scroll bar, track bar, gauge, character-wrapping label and virtual combo box.

#include "ControlTestSupport.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MyGauge.h"
#include "foundation/ui/MyLabel.h"
#include "foundation/ui/MyScrollBar.h"
#include "foundation/ui/MyTrackBar.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// With Page 10 the maximum is Range - Page: 100 - 10 = 90 at first, 1000 - 10 = 990 later. With
// Page 0 it is one less than Range, 99.
TEST(MyScrollBarTest, ThePageSetsTheRangeOnlyWhileTheFormIsRead)
{
    TMyScrollBar bar;
    EXPECT_EQ(bar.width(), 121);
    EXPECT_EQ(bar.Range(), 100);
    EXPECT_EQ(bar.maximum(), 90);
    EXPECT_EQ(Utf8MessageOf([&] { bar.SetPage(5); }), "TMyScrollBar.Pageプロパティへの書き込みはデザイン時以外はできません");
    EXPECT_EQ(bar.Page(), 10);
    // Loading is what lets SetPage through. Outside it the call throws and leaves Page at 10, as
    // checked above. While loading, SetPage also rewrites Range: 10 gives 1000 and 0 gives 100.
    bar.Loading = true;
    bar.SetPage(10);
    EXPECT_EQ(bar.Range(), 1000);
    bar.SetPage(0);
    EXPECT_EQ(bar.Range(), 100);
    EXPECT_EQ(bar.maximum(), 99);
    // Page goes back to 10 before Loading is cleared, because afterwards the call would throw. The
    // maximum of 990 that this leaves is what both the jump to the end and SetPosition(5000) must
    // stop at.
    bar.SetPage(10);
    bar.Loading = false;
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar.Position(), 990);
    bar.SetPosition(5000);
    EXPECT_EQ(bar.Position(), 990);
    // Turning the bar vertical swaps its sides, so the 121 pixels that were its width become its
    // height.
    bar.SetKind(Qt::Vertical);
    EXPECT_EQ(bar.height(), 121);
}

TEST(MyScrollBarTest, WithoutTrackingTheChangeWaitsForTheEndOfTheScroll)
{
    // The same drag runs in both modes. With tracking the handler hears 10, 20 and 30 as they
    // pass; without it, it hears once, when the slider is let go at 30.
    for (const bool tracking : {false, true}) {
        TMyScrollBar bar;
        bar.Tracking = tracking;
        int changes = 0;
        bar.OnChange = [&](TMyScrollBar*) { ++changes; };
        bar.setSliderDown(true);
        for (int p : {10, 20, 30})
            bar.setSliderPosition(p);
        bar.setSliderDown(false);
        EXPECT_EQ(bar.Position(), 30);
        EXPECT_EQ(changes, tracking ? 3 : 1) << tracking;
        bar.SetPosition(40);
        EXPECT_EQ(changes, tracking ? 3 : 1) << "set from code: no event";
        // The handler last heard 30 while the bar now stands at 40 from code. A press and release
        // without a move must still stay silent, so comparing with the last event alone would
        // count one too many.
        bar.setSliderDown(true);
        bar.setSliderDown(false);
        EXPECT_EQ(changes, tracking ? 3 : 1) << "ending where it was reported: no event";
    }
}

// A page step counts as the start of a scroll, and a key release ends it. ScrollEnded is tied to a
// scroll under way, so the second, identical release finds none and emits nothing.
TEST(MyTrackBarTest, ScrollingLastsUntilTheMoveEnds)
{
    TMyTrackBar bar;
    bar.setRange(0, 100);
    int ended = 0;
    QObject::connect(&bar, &TMyTrackBar::ScrollEnded, [&] { ++ended; });
    EXPECT_FALSE(bar.Scrolling());
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(bar.Scrolling());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
    EXPECT_FALSE(bar.Scrolling());
    EXPECT_EQ(ended, 1) << "the end of the move is told once";
    QApplication::sendEvent(&bar, &release);
    EXPECT_EQ(ended, 1) << "a release without a move tells nothing";
}

TEST(MoveOnWithEnterTest, EnterInAFieldMovesOnAndGoesNoFurther)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    auto* plain = new QLineEdit(&form);
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(plain);
    // Only the first field is handed over. The plain one is the control: its returnPressed must
    // still fire, which shows that the swallowing belongs to the call and not to QLineEdit or the
    // form.
    MoveOnWithEnter({first});
    int pressed = 0;
    for (QLineEdit* field : {first, plain})
        QObject::connect(field, &QLineEdit::returnPressed, [&] { ++pressed; });
    // hasFocus() is true only inside the active window, so the form has to be shown and active
    // before focus can be checked.
    ShowActive(form);
    first->setFocus();
    PressKey(first, Qt::Key_Return);
    RunQueued();
    EXPECT_TRUE(second->hasFocus()) << "on to the next field";
    EXPECT_EQ(pressed, 0) << "the key was swallowed";
    plain->setFocus();
    PressKey(plain, Qt::Key_Return);
    RunQueued();
    EXPECT_EQ(pressed, 1) << "a field without it keeps its Enter";
}

TEST(MyGaugeTest, TheTextIsTheInverseOfWhatLiesUnderIt)
{
    // The text shows the value as given, while the bar stops at the full width: 150 prints "150%"
    // but fills just the 120 inner columns. The bar end is rounded from 121 * value / 100, so
    // 45.26 gives 54.76 and the bar ends before column 55.
    struct Case {
        double value;
        int figures;
        const char* text;
        int barEnd; // first column past the bar; 1 for none
    } cases[] = {
        {45, 0, "45%", 54}, // w = 120 + 1: 45 % is 54.45 -> the bar ends before column 54
        {0, 0, "0%", 1},
        {150, 0, "150%", 121},
        {45.26, 1, "45.3%", 55},
        {1500, 0, "1,500%", 121},
    };
    for (const Case& c : cases) {
        TMyGauge gauge;
        // One frame pixel on each side leaves the inner columns 1 to 120 and rows 1 to 28, which
        // are the bounds of the loops below.
        gauge.resize(122, 30);
        gauge.SetForeColor(0xFF0000); // blue
        gauge.SetFigures(c.figures);
        gauge.SetValue(c.value);
        EXPECT_EQ(gauge.PercentText(), QString::fromUtf8(c.text));
        const QImage image = gauge.Render();
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << "frame";
        // Counted along row 2, which must be clear of the text: an inverted bar pixel is yellow
        // and would be missing from the count. For 45 % the bar covers columns 1 to 53, hence
        // barEnd - 1.
        int bar = 0;
        for (int x = 1; x < 121; ++x)
            bar += image.pixelColor(x, 2) == QColor(0, 0, 255);
        EXPECT_EQ(bar, c.barEnd - 1) << c.value;
        // Each inner pixel is the bar or the background, or the inverse of it under the text.
        int inverted = 0;
        for (int y = 1; y < 29; ++y)
            for (int x = 1; x < 121; ++x) {
                const QColor under = x < c.barEnd ? QColor(0, 0, 255) : QColor(Qt::white);
                const QColor inverse = x < c.barEnd ? QColor(255, 255, 0) : QColor(Qt::black);
                const QColor seen = image.pixelColor(x, y);
                ASSERT_TRUE(seen == under || seen == inverse) << c.value << " at " << x << "," << y;
                inverted += seen == inverse;
            }
        // The per-pixel check would also pass on a gauge with no text at all, so a minimum of
        // inverted pixels proves that the text was drawn.
        EXPECT_GT(inverted, 20) << c.value;
    }
    TMyGauge plain;
    plain.resize(50, 20);
    plain.SetBorderStyle(TGaugeBorderStyle::bsNone);
    plain.SetShowText(false);
    EXPECT_EQ(plain.Render().pixelColor(0, 0), QColor(Qt::white));
}

TEST(MyLabelTest, WrappingGoesByCharactersAndCentresShortText)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int wide = metrics.horizontalAdvance(QStringLiteral("あ"));
    const int h = metrics.height();
    // Two spare pixels are too few for a fourth character, so three fit on a line and five
    // characters take two lines. In a height of 4h those two lines start at (4h - 2h) / 2 = h.
    const QRect rect(0, 0, wide * 3 + 2, h * 4);
    const auto placed = TMyLabel::LayoutCharacters(QStringLiteral("あいうえお"), font, rect);
    ASSERT_EQ(placed.size(), 5u);
    const int top = (h * 4 - h - h) / 2; // two lines centred
    EXPECT_EQ(placed[0].TopLeft, QPoint(0, top));
    EXPECT_EQ(placed[2].TopLeft, QPoint(wide * 2, top));
    EXPECT_EQ(placed[3].TopLeft, QPoint(0, top + h)) << "the fourth character starts a new line";
    EXPECT_EQ(placed[3].Text, QStringLiteral("え"));

    // Fifteen characters at three to a line make five lines in a label two lines high. Centring
    // would give a negative top, so the layout starts at 0 and runs on past the bottom edge, with
    // the last line at 4h.
    const auto tall = TMyLabel::LayoutCharacters(QStringLiteral("あいうえおかきくけこさしすせそ"), font,
                                                 QRect(0, 0, wide * 3, h * 2));
    EXPECT_EQ(tall.front().TopLeft.y(), 0) << "taller than the label: from the top";
    EXPECT_EQ(tall.back().TopLeft.y(), h * 4);

    TMyLabel label(QStringLiteral("あいうえお"));
    label.setFont(font);
    label.SetWordWrap(true);
    label.resize(rect.size());
    const QImage image = label.grab().toImage();
    // Checks the painting as well as the layout: the fourth and fifth characters must leave dark
    // pixels in the first two cells of the second line.
    int inkSecondLine = 0;
    for (int y = top + h; y < top + 2 * h; ++y)
        for (int x = 0; x < wide * 2; ++x)
            inkSecondLine += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inkSecondLine, 10);
}

// The placeholder owns the items, index and text, and a real QComboBox exists just while its page
// is the realized one. Realizing another page takes the real box away, so a choice must reach the
// placeholder first.
TEST(MyVirtualComboBoxTest, ChoicesSurviveAChangeOfPage)
{
    QWidget form;
    auto* pageA = new QGroupBox(&form);
    auto* pageB = new QGroupBox(&form);
    auto* a = new TMyVirtualComboBox(pageA);
    a->setObjectName("FieldA");
    a->setGeometry(5, 6, 100, 22);
    a->SetItems({"一", "二", "三"});
    a->SetItemIndex(0);
    auto* b = new TMyVirtualComboBox(pageB);
    EXPECT_EQ(a->RealComboBox(), nullptr);

    RealizeVirtualComboBoxes(pageA);
    ASSERT_NE(a->RealComboBox(), nullptr);
    EXPECT_EQ(b->RealComboBox(), nullptr);
    EXPECT_EQ(a->RealComboBox()->objectName(), QStringLiteral("VCB_FieldA"));
    EXPECT_EQ(a->RealComboBox()->geometry(), QRect(5, 6, 100, 22));
    EXPECT_EQ(a->RealComboBox()->parentWidget(), pageA);
    EXPECT_EQ(a->ItemIndex(), 0);
    int changes = 0;
    a->OnChange = [&](TMyVirtualComboBox*) { ++changes; };
    a->RealComboBox()->setCurrentIndex(2);
    // QComboBox does not emit activated when the index is set from code, so the signal is sent by
    // hand to stand for a user's pick.
    emit a->RealComboBox()->activated(2);
    EXPECT_EQ(changes, 1);

    RealizeVirtualComboBoxes(pageB);
    EXPECT_EQ(a->RealComboBox(), nullptr);
    EXPECT_NE(b->RealComboBox(), nullptr);
    EXPECT_EQ(a->ItemIndex(), 2) << "what the user chose is kept";
    EXPECT_EQ(a->Text(), QStringLiteral("三"));
    RealizeVirtualComboBoxes(pageA);
    EXPECT_EQ(a->RealComboBox()->currentText(), QStringLiteral("三"));
    a->Clear();
    EXPECT_TRUE(a->Items().isEmpty());
    // All() lists the living placeholders, so deleting one must take it off the list or a stale
    // pointer would stay behind.
    const size_t count = TMyVirtualComboBox::All().size();
    delete b;
    EXPECT_EQ(TMyVirtualComboBox::All().size(), count - 1);
}

// An editable QComboBox by default inserts typed text as a new entry when Enter is pressed. Here
// the list must stay at two entries while Text() still reports what was typed.
TEST(MyVirtualComboBoxTest, TextTypedAndEnteredAddsNoEntry)
{
    QGroupBox page;
    auto* box = new TMyVirtualComboBox(&page);
    box->SetEditable(true);
    box->SetItems({"一", "二"});
    RealizeVirtualComboBoxes(&page);
    ASSERT_NE(box->RealComboBox(), nullptr);
    QLineEdit* edit = box->RealComboBox()->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("三"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(box->Items(), (QStringList{"一", "二"}));
    EXPECT_EQ(box->Text(), QStringLiteral("三"));
}

TEST(MyVirtualComboBoxTest, LaidOutAsAComboBoxAndFollowedByTheRealOne)
{
    QWidget page;
    auto* placeholder = new TMyVirtualComboBox(&page);
    placeholder->SetItems({"一", "二"});
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(placeholder);
    // The stretch takes up the spare height, so the placeholder is not blown up to fill the page.
    layout->addStretch();
    QComboBox reference;
    reference.setEditable(true);
    EXPECT_EQ(placeholder->sizeHint().height(), reference.sizeHint().height()) << "room for a combo box";
    // The real box is made before the page has been laid out, so its geometry is right later only
    // if it follows the placeholder through the first layout and the resize.
    RealizeVirtualComboBoxes(&page);
    page.resize(200, 120);
    page.show();
    QApplication::processEvents();
    ASSERT_NE(placeholder->RealComboBox(), nullptr);
    EXPECT_GT(placeholder->height(), 0);
    EXPECT_EQ(placeholder->RealComboBox()->geometry(), placeholder->geometry());
    page.resize(320, 160);
    QApplication::processEvents();
    EXPECT_EQ(placeholder->RealComboBox()->geometry(), placeholder->geometry()) << "it follows a new layout";
    EXPECT_GT(placeholder->RealComboBox()->width(), 280);
}

} // namespace
