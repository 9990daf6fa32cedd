/*
 * Checks a numeric edit that holds an integer and shows it as a decimal with a fixed number of
 * places, after taking off an offset. The value can be set from code, typed and applied with
 * ApplyText, or stepped by spin buttons and arrow keys, and each route has its own rules for
 * clamping and change events. The table tests build a fresh control per row, prepare it, run one
 * action and compare value and text, some also events and error boxes. Later tests place the
 * control in a form or dialog for layout, focus and keys, where queued work must run before
 * results are read.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/FracSpinEdit.h"
#include "platform/Color.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Goes through UTF-8 so that the field's text compares directly with the narrow literals in the
// tables.
std::string Text(const TFracSpinEdit& spin)
{
    return spin.Edit()->text().toStdString();
}

TEST(FracSpinEdit, ShowsTheValueWithItsPlaces)
{
    // The text is (value - offset) / 10^fraction, written with exactly that many places: 150 with
    // offset 100 and two places leaves 50 and shows as 0.50. The row with -1 checks that the sign
    // survives when the whole part is zero.
    struct Row {
        int fraction, offset, value;
        const char* text;
    };
    const Row rows[] = {
        {2, 0, 150, "1.50"}, {0, 0, -3, "-3"},    {1, 0, -15, "-1.5"},
        {2, 100, 150, "0.50"}, // the offset is taken off before dividing
        {3, 0, 1, "0.001"},  {2, 0, -1, "-0.01"}, {0, 0, 2000000000, "2000000000"},
    };
    for (const Row& r : rows) {
        TFracSpinEdit spin;
        spin.SetFraction(r.fraction);
        spin.SetOffset(r.offset);
        spin.SetValue(r.value);
        EXPECT_EQ(Text(spin), r.text) << r.fraction << " " << r.offset << " " << r.value;
        // The scale is ten to the power of the places; the fraction indexes this list directly, so
        // a row's fraction must stay within 0 to 3.
        EXPECT_EQ(spin.Scale(), std::vector<int64_t>({1, 10, 100, 1000})[r.fraction]);
    }
}

TEST(FracSpinEdit, TypedTextTable)
{
    // Typed text is scaled, rounded and clamped to min and max, and then the offset is added. With
    // two places, 12 becomes 1200 and is held at 1000, shown as 10.00; with offset 500, 3 becomes
    // 300 and is stored as 800, which shows as 3.00 again. Text that is no number, or too large
    // once scaled, is refused with an error box: 30000000 at two places would be 3000000000. The
    // old value then stays and is written back to the field.
    struct Row {
        int fraction, min, max, offset;
        const char* typed;
        int value;          // Value afterwards (it starts at 7)
        const char* text;   // the field afterwards
        const char* box;    // the error box, if any
        bool changed;
    };
    const char* format = "書式が違います";
    const char* tooLarge = "数値が大き過ぎます";
    // The size check is separate from the clamping: 2000000001 would still fit a 32-bit int, yet
    // it is refused instead of being pulled down to a maximum of 2000000000.
    const int lo = -2000000000, hi = 2000000000;
    const Row rows[] = {
        {0, lo, hi, 0, "2.5", 2, "2", "", true},  // halves to even
        {0, lo, hi, 0, "3.5", 4, "4", "", true},
        {2, lo, hi, 0, "1.234", 123, "1.23", "", true},
        {2, lo, hi, 0, " 1.5 ", 150, "1.50", "", true},
        {2, lo, hi, 0, "0.07", 7, "0.07", "", false}, // same value: no change event
        {2, 0, 1000, 0, "12", 1000, "10.00", "", true},
        {2, 0, 1000, 0, "-1", 0, "0.00", "", true},
        {2, 0, 1000, 500, "3", 800, "3.00", "", true}, // clamped before the offset is added
        {1, lo, hi, 0, "abc", 7, "0.7", format, false},
        {1, lo, hi, 0, "", 7, "0.7", format, false},
        {1, lo, hi, 0, "1.2.3", 7, "0.7", format, false},
        {0, lo, hi, 0, "2000000000", 2000000000, "2000000000", "", true},
        // Too large for the scale: refused visibly, the field shows what the control holds.
        {0, lo, hi, 0, "2000000001", 7, "7", tooLarge, false},
        {2, lo, hi, 0, "30000000", 7, "0.07", tooLarge, false},
        {2, lo, hi, 0, "-30000000", 7, "0.07", tooLarge, false},
    };
    for (const Row& r : rows) {
        TRecordedBoxes boxes;
        TFracSpinEdit spin;
        spin.SetFraction(r.fraction);
        spin.SetMaxValue(r.max);
        spin.SetMinValue(r.min);
        spin.SetOffset(r.offset);
        // Set after the bounds, because changing a bound clamps the current value, and before
        // OnChange is attached, so that the preparation is not counted. Refused rows must fall
        // back to this 7, shown as 7, 0.7 or 0.07 depending on the places.
        spin.SetValue(7);
        int changes = 0;
        spin.OnChange = [&](TFracSpinEdit*) { ++changes; };
        // setText bypasses the filter that drops letters while typing, so texts such as abc really
        // reach ApplyText.
        spin.Edit()->setText(QString::fromUtf8(r.typed));
        const bool accepted = spin.ApplyText();
        const std::string why = std::string("\"") + r.typed + "\" fraction " + std::to_string(r.fraction);
        // An empty box text in the row means that no error box is expected, and exactly then
        // ApplyText must report success.
        EXPECT_EQ(accepted, *r.box == 0) << why;
        EXPECT_EQ(spin.Value(), r.value) << why;
        EXPECT_EQ(Text(spin), r.text) << why;
        EXPECT_EQ(boxes.Texts(), *r.box ? std::vector<std::string>{r.box} : std::vector<std::string>{}) << why;
        if (*r.box) {
            EXPECT_EQ(boxes.Service().Shown[0].Icon, TMsgIcon::Error);
        }
        EXPECT_EQ(changes, r.changed ? 1 : 0) << why;
    }
}

TEST(FracSpinEdit, SpinTable)
{
    using O = TFracSpinOption;
    // A click at a place has the step 10^(fraction - place) and lands on the next multiple of it,
    // not on value plus step. With one place, 123 up at place 0 has step 10 and goes to 130, while
    // 130 goes on to 140. With offset 5, 128 is shown as 12.3: the 123 is stepped to 130 and the 5
    // is added again, giving 135.
    struct Row {
        int fraction, offset, max, value, place;
        bool up;
        const char* text;
        int result;
    };
    const TFracSpinOptions all{O::fsBaseSpin, O::fsFrac1Spin, O::fsFrac2Spin, O::fsFrac3Spin};
    const Row rows[] = {
        {1, 0, 1000, 123, 0, true, "13.0", 130},
        {1, 0, 1000, 123, 1, true, "12.4", 124},
        {1, 0, 1000, 123, 0, false, "12.0", 120},
        {1, 0, 1000, 123, 1, false, "12.2", 122},
        {1, 0, 1000, 130, 0, true, "14.0", 140}, // from a multiple: the next one
        {1, 0, 1000, -15, 0, false, "-2.0", -20}, // below zero the steps go the same way
        {1, 0, 1000, -15, 0, true, "-1.0", -10},
        {1, 0, 1000, -15, 1, true, "-1.4", -14},
        {3, 0, 9999, 1234, 2, true, "1.240", 1240},
        {3, 0, 9999, 1234, 3, true, "1.235", 1235},
        {3, 0, 9999, 1234, 0, false, "1.000", 1000},
        {1, 5, 1000, 128, 0, true, "13.0", 135}, // steps on the shown number, offset kept
        {0, 0, 10, 10, 0, true, "10", 10},        // capped at MaxValue
        {0, 0, 10, 0, 0, false, "0", 0},          // floored at MinValue
    };
    for (const Row& r : rows) {
        TFracSpinEdit spin;
        spin.SetFraction(r.fraction);
        spin.SetSpinOptions(all);
        // Asking for all the buttons has raised the fraction to three, so the row's places are set
        // once more; this also drops the buttons that are finer than them.
        spin.SetFraction(r.fraction);
        spin.SetMinValue(-1000);
        spin.SetMaxValue(r.max);
        // The rows with maximum 10 test both ends of the range 0 to 10. The others keep -1000,
        // which leaves -15 room to step down to -20.
        if (r.max == 10)
            spin.SetMinValue(0);
        spin.SetOffset(r.offset);
        spin.SetValue(r.value);
        int changes = 0;
        spin.OnChange = [&](TFracSpinEdit*) { ++changes; };
        if (r.up)
            spin.SpinUp(r.place);
        else
            spin.SpinDown(r.place);
        const std::string why = std::to_string(r.value) + (r.up ? " up" : " down") + " place " + std::to_string(r.place);
        EXPECT_EQ(Text(spin), r.text) << why;
        EXPECT_EQ(spin.Value(), r.result) << why;
        // ApplyText, by contrast, raises no event when the value stays the same, so an OnChange
        // handler must not take a call as proof of a new value.
        EXPECT_EQ(changes, 1) << why << ": every click announces, also when nothing moved";
    }
}

// Options and fraction adjust each other: a button for a finer place raises the fraction, and
// lowering the fraction removes the finer buttons. The stored 150 is not rescaled, so its display
// goes from 1.50 at two places to 15.0 at one.
TEST(FracSpinEdit, SpinOptionsAndFraction)
{
    using O = TFracSpinOption;
    TFracSpinEdit spin;
    EXPECT_EQ(spin.SpinOptions(), TFracSpinOptions{O::fsBaseSpin}) << "a new control has the base button";
    EXPECT_EQ(spin.Fraction(), 0);
    spin.SetValue(150);
    spin.SetSpinOptions({O::fsBaseSpin, O::fsFrac2Spin});
    EXPECT_EQ(spin.Fraction(), 2) << "a button for the second place needs two places";
    EXPECT_EQ(Text(spin), "1.50");
    EXPECT_EQ(spin.SpinOptions(), (TFracSpinOptions{O::fsBaseSpin, O::fsFrac2Spin}));
    // A place without a button gives null, so the result has to be checked before use.
    EXPECT_NE(spin.SpinButton(2), nullptr);
    EXPECT_EQ(spin.SpinButton(1), nullptr);

    spin.SetFraction(1);
    EXPECT_EQ(spin.SpinOptions(), TFracSpinOptions{O::fsBaseSpin}) << "buttons finer than the places go";
    EXPECT_EQ(Text(spin), "15.0");
    spin.SetSpinOptions({});
    // -1 means that there is no button; otherwise the result is the lowest place that has one,
    // whose step the arrow keys use.
    EXPECT_EQ(spin.FirstSpinButton(), -1);
    spin.SetSpinOptions({O::fsFrac1Spin});
    EXPECT_EQ(spin.FirstSpinButton(), 1);
}

// The bound set last wins: a minimum above the maximum pulls the maximum up, and a maximum below
// the minimum pulls the minimum down, so the range does not invert. The value follows at once,
// here from -5 to 50 and then to 20. SetValue skips the clamping, so code that reads Value cannot
// rely on its being within the bounds.
TEST(FracSpinEdit, BoundsDragEachOther)
{
    TFracSpinEdit spin;
    spin.SetValue(-5);
    spin.SetMinValue(50);
    EXPECT_EQ(spin.MaxValue(), 50);
    EXPECT_EQ(spin.Value(), 50) << "clamped at once";
    spin.SetMaxValue(20);
    EXPECT_EQ(spin.MinValue(), 20);
    EXPECT_EQ(spin.Value(), 20);
    spin.SetMaxValue(100);
    spin.SetValue(500);
    EXPECT_EQ(spin.Value(), 500) << "a value set by code is not clamped";
}

// The parts are placed from the right edge inwards: label, 2 pixels, the buttons from place 3 down
// to 0 at 10 pixels each, 2 pixels, and the edit takes the rest. With a label 20 wide in the 120
// pixels, the label starts at 100, the buttons at 88, 78, 68 and 58, and the edit is 56 wide.
TEST(FracSpinEdit, LayoutFromTheRight)
{
    using O = TFracSpinOption;
    QWidget form;
    auto* spin = new TFracSpinEdit(&form);
    spin->SetFraction(3);
    spin->SetSpinOptions({O::fsBaseSpin, O::fsFrac1Spin, O::fsFrac2Spin, O::fsFrac3Spin});
    spin->SetUnitLabel(QStringLiteral("mm"));
    spin->setGeometry(0, 0, 120, 20);
    form.show();
    QLabel* label = spin->UnitLabelControl();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("mm"));
    // QRect::right() is the last column inside the rectangle, hence the added one to get the edge.
    EXPECT_EQ(label->geometry().right() + 1, 120) << "the label ends at the right edge";
    EXPECT_EQ(label->y(), (20 - label->height()) / 2);
    int x = label->x() - 2;
    for (int place = 3; place >= 0; --place) {
        EXPECT_EQ(spin->SpinButton(place)->geometry(), QRect(x - 10, 0, 10, 20)) << "place " << place;
        x -= 10;
    }
    EXPECT_EQ(spin->Edit()->geometry(), QRect(0, 0, x - 2, 20)) << "the edit ends 2 pixels before the base button";

    // An empty text removes the label together with its gap, so the finest button then touches the
    // right edge.
    spin->SetUnitLabel(QString());
    EXPECT_EQ(spin->UnitLabelControl(), nullptr);
    EXPECT_EQ(spin->SpinButton(3)->geometry().right() + 1, 120);
    spin->SetSpinOptions({});
    EXPECT_EQ(spin->Edit()->width(), 120) << "without buttons or label the edit takes the whole width";
}

// A dialog with the control, a field after it and a default button.
struct TDialogForm {
    TDialogForm()
    {
        spin->SetMaxValue(1000);
        spin->SetFraction(1);
        next->move(0, 40);
        ok->move(0, 80);
        ok->setDefault(true);
        // The handler holds the address of this object, so the form must stay where it was built.
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        ShowActive(dialog);
        // Follows ShowActive because a widget has the keyboard focus only while its window is
        // active.
        spin->setFocus(Qt::TabFocusReason);
    }
    // Declared before the pointers: members are initialised in this order, and each control is
    // created with the dialog as its parent. The dialog also deletes them.
    QDialog dialog;
    TFracSpinEdit* spin = new TFracSpinEdit(&dialog);
    QLineEdit* next = new QLineEdit(&dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    int okClicks = 0;
};

TEST(FracSpinEdit, EnterKeyTable)
{
    // With NextByReturn, Enter moves the focus and leaving the field applies the text. Without it,
    // Enter applies the text first and reaches the default button only if that worked. At one
    // place 2.5 gives 25 in both modes, and x gives one box, no click, no move and the value still
    // 0.
    struct Row {
        bool nextByReturn;
        const char* typed;
        int okClicks;
        bool focusMoved;
        int value;
        size_t boxes;
    };
    const Row rows[] = {
        {true, "2.5", 0, true, 25, 0},    // Enter moves on; leaving applies the text
        {false, "2.5", 1, false, 25, 0},  // applied, then the dialog's default button
        {false, "x", 0, false, 0, 1},     // refused: Enter stays in the field
        {true, "x", 0, false, 0, 1},      // moving on leaves the field, which refuses and keeps the focus
    };
    for (const Row& r : rows) {
        // Declared before the form and so destroyed after it, which keeps the recorder in place
        // while the dialog is taken down.
        TRecordedBoxes boxes;
        TDialogForm f;
        f.spin->SetNextByReturn(r.nextByReturn);
        f.spin->Edit()->setText(QString::fromLatin1(r.typed));
        PressKey(f.spin->Edit(), Qt::Key_Return, QStringLiteral("\r"));
        RunQueued();
        const std::string why = std::string(r.nextByReturn ? "next " : "apply ") + r.typed;
        EXPECT_EQ(f.okClicks, r.okClicks) << why;
        EXPECT_EQ(f.next->hasFocus(), r.focusMoved) << why;
        EXPECT_EQ(f.spin->Value(), r.value) << why;
        EXPECT_EQ(boxes.Texts().size(), r.boxes) << why;
    }
}

TEST(FracSpinEdit, KeysInTheField)
{
    TDialogForm f;
    // With the first-place button alone and one place, an arrow key changes the stored value by 1,
    // not by the 10 of the base button.
    f.spin->SetSpinOptions({TFracSpinOption::fsFrac1Spin});
    f.spin->SetValue(10);
    int keys = 0;
    f.spin->OnKeyDown = [&](TFracSpinEdit*, int& key, Qt::KeyboardModifiers) {
        ++keys;
        if (key == Qt::Key_F2)
            key = 0;
    };
    PressKey(f.spin->Edit(), Qt::Key_Up);
    EXPECT_EQ(f.spin->Value(), 10) << "the arrow key's spin is queued";
    RunQueued();
    EXPECT_EQ(f.spin->Value(), 11) << "the lowest existing button's step";
    PressKey(f.spin->Edit(), Qt::Key_Down);
    // A second press before the queue has run must still count as its own step, so 11 goes to 9
    // and not to 10.
    PressKey(f.spin->Edit(), Qt::Key_Down);
    RunQueued();
    EXPECT_EQ(f.spin->Value(), 9);
    EXPECT_EQ(keys, 3) << "the control's own key event comes first";

    f.spin->Edit()->setText(QString());
    // Sent as key events, unlike setText, so the field's filter sees each character: a and x are
    // dropped.
    TypeText(f.spin->Edit(), QStringLiteral("-1a.5x"));
    EXPECT_EQ(f.spin->Edit()->text(), QStringLiteral("-1.5")) << "only digits, minus and the point pass";
}

TEST(FracSpinEdit, EnabledGreysTheField)
{
    TFracSpinEdit spin;
    spin.SetUnitLabel(QStringLiteral("%"));
    spin.SetEnabled(false);
    EXPECT_FALSE(spin.isEnabled());
    EXPECT_FALSE(spin.Edit()->isEnabled());
    EXPECT_FALSE(spin.SpinButton(0)->isEnabled());
    // The colour is read from the palette group that fits the state, Disabled here and Active once
    // the control is enabled again.
    EXPECT_EQ(spin.Edit()->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clBtnFace));
    spin.SetEnabled(true);
    EXPECT_TRUE(spin.SpinButton(0)->isEnabled());
    EXPECT_EQ(spin.Edit()->palette().color(QPalette::Active, QPalette::Base), ColorToQColor(clWindow));
}

} // namespace
