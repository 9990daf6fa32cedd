/*
 * Checks the length editor from typed text and arrow clicks down to the number it stores. Lengths
 * are integers in 1/100 mm, shown in mm relative to an origin. TCoordForm binds an editor to its
 * own length field and counts the change announcements, so a test can compare the stored value,
 * the shown text and the count after each action. Two tables cover typed entries and arrow steps,
 * and the remaining tests cover focus, layout, binding and enabling.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/CoordEditor.h"
#include "platform/Color.h"

#include <QFrame>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// A shown form with a panel holding the editor and a field after it.
struct TCoordForm {
    // The editor keeps the address of length and the change handler captures this, so a form must
    // stay where it was built and can't be copied or moved into place.
    explicit TCoordForm(TCoordEditorOptions options = {}, int32_t origin = 0, int32_t value = 0)
    {
        panel->setGeometry(0, 0, 120, 24);
        next->move(0, 40);
        editor = new TCoordEditor(panel, options);
        editor->SetOrigin(origin);
        length.Value = value;
        editor->SetValue(&length);
        // Hooked up after the value is bound, so changes counts only what the test itself causes.
        editor->OnChange = [this](TCoordEditor* sender) {
            EXPECT_EQ(sender, editor);
            ++changes;
        };
        ShowActive(form);
    }
    std::string Text() const { return editor->Edit()->text().toStdString(); }

    // Declared before panel and next, because members are initialised in declaration order and
    // both take its address as their parent.
    QWidget form;
    QFrame* panel = new QFrame(&form);
    QLineEdit* next = new QLineEdit(&form);
    TCoordEditor* editor = nullptr;
    TCoordValue length;
    int changes = 0;
};

TEST(CoordEditor, FormatValueDropsTrailingZeros)
{
    // Trailing zeros go only after the decimal point: 12.5 is first printed as 12.50 and loses one
    // zero, 3.00 loses the point as well, and 100 must keep its zeros.
    const std::pair<double, const char*> rows[] = {
        {12.5, "12.5"}, {3, "3"}, {100, "100"}, {0, "0"}, {12.34, "12.34"}, {-0.5, "-0.5"}, {50.8, "50.8"}, {0.01, "0.01"},
    };
    for (auto [value, text] : rows)
        EXPECT_EQ(TCoordEditor::FormatValue("%.2f", value).toStdString(), text) << value;
}

TEST(CoordEditor, EntryTable)
{
    using O = TCoordEditorOption;
    // The rows store these same pointers, which lets the check below tell a refused entry by
    // comparing addresses.
    const char* format = "書式が違います";
    const char* unit = "単位が違っています";
    const char* large = "数値が大きすぎます";
    struct Row {
        TCoordEditorOptions options;
        int32_t origin;
        const char* typed;
        int32_t value; // starts at 777
        const char* shown;
        const char* box;
    };
    // Two rows traced: "10pt" is 10 / 72 x 25.4 = 3.528 mm, stored as 353. "-15" at origin 1000
    // gives -1500 + 1000 = -500, which is held at 0, and 0 seen from that origin reads -10.
    const Row rows[] = {
        {{}, 0, "2in", 5080, "50.8", ""}, // 25.3999 x 2 x 100 = 5079.98
        {{}, 0, "10pt", 353, "3.53", ""},
        {{}, 0, "5", 500, "5", ""},
        {{}, 0, "12.345", 1234, "12.34", ""}, // halves to even
        {{}, 0, "2IN", 5080, "50.8", ""},     // units are lower-cased
        {{}, 0, "1inch", 2540, "25.4", ""},
        {{}, 0, "1i", 2540, "25.4", ""},
        {{}, 0, "72point", 2540, "25.4", ""},
        {{}, 0, "2p", 71, "0.71", ""},
        {{}, 0, "-5", 0, "0", ""}, // no negative lengths without the option
        {O::AllowNegative, 0, "-5", -500, "-5", ""},
        {{}, 1000, "5", 1500, "5", ""}, // relative to the origin
        {{}, 1000, "-5", 500, "-5", ""},
        {{}, 1000, "-15", 0, "-10", ""}, // below 0 after the origin: 0
        {{}, 0, "5mm", 777, "7.77", unit},
        {{}, 0, "5 mm", 777, "7.77", unit},
        {{}, 0, "5in ", 777, "7.77", unit}, // not trimmed
        {{}, 0, "", 777, "7.77", format},
        {{}, 0, "-", 777, "7.77", format},
        {{}, 0, " 5", 777, "7.77", format},
        {{}, 0, "1.2.3", 777, "7.77", format},
        {{}, 0, "30000000", 777, "7.77", large}, // 3 000 000 000 in 1/100 mm
        {{}, 0, "20000000", 2000000000, "20000000", ""},
        {{}, 0, "8000000in", 777, "7.77", large},
    };
    for (const Row& r : rows) {
        // A new recorder and form for each row keep one refusal's box and focus from reaching the
        // next. The recorder comes first, so it is still installed while the form is destroyed.
        TRecordedBoxes boxes;
        TCoordForm f(r.options, r.origin, 777);
        // The focus starts outside the edit, so finding it in the edit later proves that the
        // refusal moved it there.
        f.next->setFocus();
        f.editor->Edit()->setText(QString::fromLatin1(r.typed));
        // Commits directly, without leaving the field, and returns false when the entry is
        // refused.
        const bool accepted = f.editor->UpdateValue();
        const std::string why = std::string("\"") + r.typed + "\" origin " + std::to_string(r.origin);
        EXPECT_EQ(accepted, *r.box == 0) << why;
        EXPECT_EQ(f.length.Value, r.value) << why;
        // A refused entry is replaced by the stored value, not left as typed: 777 at origin 0
        // reads 7.77 again.
        EXPECT_EQ(f.Text(), r.box == unit || r.box == format || r.box == large
                                ? TCoordEditor::FormatValue("%.2f", (777.0 - r.origin) / 100).toStdString()
                                : r.shown)
            << why;
        EXPECT_EQ(boxes.Texts(), *r.box ? std::vector<std::string>{r.box} : std::vector<std::string>{}) << why;
        EXPECT_EQ(f.editor->Edit()->hasFocus(), *r.box != 0) << why << ": a refused entry keeps the focus";
        // No accepted row ends at 777, so an unchanged value stands for a refusal here, and a
        // refusal must not announce a change.
        EXPECT_EQ(f.changes, r.value != 777 ? 1 : 0) << why;
    }
}

TEST(CoordEditor, SpinTable)
{
    using O = TCoordEditorOption;
    const int fine = TCoordEditor::FineStep, coarse = TCoordEditor::CoarseStep;
    struct Row {
        TCoordEditorOptions options;
        int32_t origin, value;
        int step;
        bool up;
        int32_t result;
        const char* shown;
    };
    // A value between steps goes to the next multiple in the direction of the click, and a value
    // already on one moves a full step: 1234 goes up to 1240, then 1240 to 1250. Down from -1234
    // is -1240, so rounding must follow the direction and not run towards zero.
    const Row rows[] = {
        {{}, 0, 1234, fine, true, 1240, "12.4"},
        {{}, 0, 1240, fine, true, 1250, "12.5"},
        {{}, 0, 1234, fine, false, 1230, "12.3"},
        {{}, 0, 1230, fine, false, 1220, "12.2"},
        {{}, 0, 0, fine, false, 0, "0"}, // no negative lengths without the option
        {{}, 0, 1234, coarse, true, 1300, "13"},
        {{}, 0, 1234, coarse, false, 1200, "12"},
        // Below zero the steps go the same way as above it.
        {O::AllowNegative, 0, -1234, fine, true, -1230, "-12.3"},
        {O::AllowNegative, 0, -1234, fine, false, -1240, "-12.4"},
        {O::AllowNegative, 0, -1230, fine, false, -1240, "-12.4"},
        {O::AllowNegative, 0, -1230, fine, true, -1220, "-12.2"},
        {O::AllowNegative, 0, 0, coarse, false, -100, "-1"},
        {O::AllowNegative, 500, 266, fine, true, 270, "-2.3"}, // below a non-zero origin
        {O::AllowNegative, 500, 266, fine, false, 260, "-2.4"},
        {{}, 500, 550, coarse, false, 500, "0"},
        {{}, 500, 500, coarse, false, 400, "-1"}, // below the origin but not negative: kept
        {{}, 50, 50, coarse, false, 0, "-0.5"},   // negative: the length 0
    };
    for (const Row& r : rows) {
        TCoordForm f(r.options, r.origin, r.value);
        if (r.up)
            f.editor->SpinUp(r.step);
        else
            f.editor->SpinDown(r.step);
        const std::string why = std::to_string(r.value) + (r.up ? " up " : " down ") + std::to_string(r.step) +
                                " origin " + std::to_string(r.origin);
        EXPECT_EQ(f.length.Value, r.result) << why;
        EXPECT_EQ(f.Text(), r.shown) << why;
        // This includes the row that stays at 0 because negative lengths are not allowed.
        EXPECT_EQ(f.changes, 1) << why << ": every click announces";
        EXPECT_TRUE(f.editor->Edit()->hasFocus()) << why;
    }
}

TEST(CoordEditor, ArrowButtonsStepByTheirPlace)
{
    TCoordForm f({}, 0, 1234);
    TTimerSpeedButton* fineUp = f.editor->FineSpin()->UpButton();
    MouseDown(fineUp, fineUp->rect().center());
    // Calls the repeat directly, so the test doesn't wait for a real timer. The press adds no step
    // of its own: the repeat takes 1234 to 1240 and the release takes it to 1250.
    fineUp->TimerExpired();
    MouseUp(fineUp, fineUp->rect().center());
    EXPECT_EQ(f.length.Value, 1250) << "a repeat and the release: two steps of 0.1 mm";
    TTimerSpeedButton* coarseDown = f.editor->CoarseSpin()->DownButton();
    // Press and release without a repeat make one step, from 1250 down to the next whole
    // millimetre, 1200.
    MouseClick(coarseDown, coarseDown->rect().center());
    EXPECT_EQ(f.length.Value, 1200);
    EXPECT_EQ(f.Text(), "12");
}

TEST(CoordEditor, TypedEntryCommitsOnLeaving)
{
    TCoordForm f({}, 0, 100);
    f.panel->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f.editor->Edit()->hasFocus()) << "entering the panel focuses the edit";
    EXPECT_TRUE(f.editor->Focused());
    // Selected so that the typed text replaces the shown 1 instead of being added to it.
    f.editor->Edit()->selectAll();
    TypeText(f.editor->Edit(), QStringLiteral("2in"));
    EXPECT_EQ(f.length.Value, 100) << "nothing is stored while typing";
    f.next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.length.Value, 5080);
    EXPECT_EQ(f.Text(), "50.8");
    EXPECT_EQ(f.changes, 1);
    EXPECT_FALSE(f.editor->Focused());

    f.editor->Edit()->setFocus(Qt::TabFocusReason);
    f.editor->Edit()->selectAll();
    TypeText(f.editor->Edit(), QStringLiteral("3"));
    PressKey(f.editor->Edit(), Qt::Key_Return, QStringLiteral("\r"));
    // Lets a queued focus move happen before the focus is checked. The value is stored by then as
    // well.
    RunQueued();
    EXPECT_TRUE(f.next->hasFocus()) << "Enter moves on to the next control";
    EXPECT_EQ(f.length.Value, 300);

    int keys = 0;
    // Replaces no earlier handler in this test. The key arrives by reference, and this handler
    // leaves it unchanged.
    f.editor->OnKeyDown = [&](TCoordEditor* sender, int&, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, f.editor);
        ++keys;
    };
    f.editor->Edit()->setFocus();
    PressKey(f.editor->Edit(), Qt::Key_F5);
    EXPECT_EQ(keys, 1) << "keys of the edit are passed on";
}

TEST(CoordEditor, LayoutFromTheRight)
{
    TCoordForm f;
    QLabel* label = f.editor->UnitLabel();
    EXPECT_EQ(label->text(), QStringLiteral("mm"));
    EXPECT_EQ(label->font().pointSize(), 8);
    // QRect::right() is x + width - 1, hence the + 1 to get the true edge.
    EXPECT_EQ(label->geometry().right() + 1, 120) << "right-aligned in the panel";
    EXPECT_EQ(label->y(), (24 - label->height()) / 2);
    const QRect edit = f.editor->Edit()->geometry();
    // Worked out from the right: the label, a gap of 1 pixel, the fine arrows 11 wide, the coarse
    // arrows 11 wide, another gap of 1, and the edit takes what is left down to x 0.
    EXPECT_EQ(f.editor->FineSpin()->geometry(), QRect(label->x() - 1 - 11, edit.y(), 11, edit.height()));
    EXPECT_EQ(f.editor->CoarseSpin()->geometry(), QRect(label->x() - 1 - 22, edit.y(), 11, edit.height()));
    EXPECT_EQ(edit.x(), 0);
    EXPECT_EQ(edit.right() + 1, label->x() - 1 - 22 - 1) << "the edit ends a pixel before the arrows";
    EXPECT_EQ(edit.y(), (24 - edit.height()) / 2);
    EXPECT_EQ(f.editor->Edit()->maxLength(), 10);
    EXPECT_EQ(f.editor->Shape(), nullptr);

    f.panel->resize(200, 30);
    EXPECT_EQ(f.editor->UnitLabel()->geometry().right() + 1, 200) << "laid out again with the panel";

    QWidget form;
    auto* panel = new QFrame(&form);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    panel->setPalette(palette);
    panel->resize(100, 22);
    auto* opaque = new TCoordEditor(panel, TCoordEditorOption::OpaqueBackground);
    ASSERT_NE(opaque->Shape(), nullptr);
    EXPECT_EQ(opaque->Shape()->geometry(), QRect(0, 0, 100, 22));
    form.show();
    // The gap is a single pixel wide, so this column is the only one there. Row 11 is the middle
    // of the panel's height of 22.
    const int gap = opaque->CoarseSpin()->x() - 1; // between the edit and the arrows
    EXPECT_EQ(panel->grab().toImage().pixelColor(gap, 11), QColor(10, 200, 30)) << "the shape in the panel's colour";
}

TEST(CoordEditor, BindingAndEnabling)
{
    TCoordForm f({}, 0, 1234);
    // Null unbinds the editor: it shows nothing and its parts are disabled, but the length itself
    // keeps its 1234, as the next binding shows.
    f.editor->SetValue(nullptr);
    EXPECT_EQ(f.Text(), "");
    EXPECT_FALSE(f.editor->Edit()->isEnabled());
    EXPECT_FALSE(f.editor->FineSpin()->isEnabled());
    EXPECT_FALSE(f.editor->CoarseSpin()->isEnabled());
    EXPECT_TRUE(f.editor->UnitLabel()->isHidden());
    EXPECT_TRUE(f.editor->GetEnabled()) << "the editor's own flag stays";

    f.editor->SetValue(&f.length);
    EXPECT_EQ(f.Text(), "12.34");
    EXPECT_TRUE(f.editor->Edit()->isEnabled()) << "binding a value enables the parts again";
    EXPECT_FALSE(f.editor->UnitLabel()->isHidden());

    f.editor->SetEnabled(false);
    EXPECT_FALSE(f.editor->Edit()->isEnabled());
    EXPECT_EQ(f.editor->Edit()->palette().color(QPalette::Disabled, QPalette::Base), ColorToQColor(clBtnFace));
    // The parts are enabled only when a value is bound and the editor's own flag is set, so
    // binding again must not switch them on while the flag is off.
    f.editor->SetValue(nullptr);
    f.editor->SetValue(&f.length);
    EXPECT_FALSE(f.editor->FineSpin()->isEnabled()) << "a disabled editor stays disabled when bound";
    f.editor->SetEnabled(true);
    EXPECT_TRUE(f.editor->CoarseSpin()->isEnabled());

    // Only the display moves: (1234 - 1000) / 100 reads 2.34, and nothing is announced because the
    // stored length is the same.
    f.editor->SetOrigin(1000);
    EXPECT_EQ(f.Text(), "2.34") << "a new origin shows the value again";
    EXPECT_EQ(f.changes, 0);
}

} // namespace
