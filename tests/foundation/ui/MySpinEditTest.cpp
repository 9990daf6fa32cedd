/*
 * Drives the spin edit through typing, pasted text, arrow clicks, arrow keys, values set by code
 * and focus changes, then checks the resulting text, value and number of OnChange calls. Tests
 * that run a script build a fresh form per script row, so no pending edit or count carries over to
 * the next row. Leaving the field has to be a real focus change, so that form is shown and active
 * before a script runs. Reading and clamping of numbers are checked on a bare, unshown control,
 * since they do not depend on focus.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/MySpinEdit.h"

#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A shown form with the spin edit (0..10, value 5) and a field to leave it for.
struct TSpinEditForm {
    TSpinEditForm()
    {
        spin->SetMinValue(0);
        spin->SetMaxValue(10);
        spin->SetValue(5);
        other->move(0, 40);
        // Hooked up after the range and start value, so the setup itself can never be counted. It
        // captures this, so the struct must stay where it was built.
        spin->OnChange = [this](TMySpinEdit* sender) {
            EXPECT_EQ(sender, spin);
            ++changes;
        };
        // A widget only gets the keyboard focus in an active window; without this, "x" would cause
        // no focus loss to react to.
        ShowActive(form);
        spin->setFocus();
    }

    // Steps: "t:7" types 7 over the selected text, "s:abc" puts text in as a paste would,
    // "u"/"d" click an arrow, "k:u"/"k:d" press an arrow key, "v:8" sets the value by code,
    // "x" leaves the field.
    void Run(const QString& script)
    {
        // Steps are split at spaces, so an argument cannot contain one.
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString arg = step.mid(2);
            if (step.startsWith(QLatin1String("t:"))) {
                // Selecting first makes the typed text replace the old: "t:7" turns the starting 5
                // into 7, not 57.
                spin->Edit()->selectAll();
                TypeText(spin->Edit(), arg);
            } else if (step.startsWith(QLatin1String("s:"))) {
                // setText bypasses the filter on typed characters, which is how letters as in
                // "s:abc" get into the field.
                spin->Edit()->setText(arg);
            } else if (step == QLatin1String("u")) {
                spin->UpClick();
            } else if (step == QLatin1String("d")) {
                spin->DownClick();
            } else if (step.startsWith(QLatin1String("k:"))) {
                PressKey(spin->Edit(), arg == QLatin1String("u") ? Qt::Key_Up : Qt::Key_Down);
            } else if (step.startsWith(QLatin1String("v:"))) {
                spin->SetValue(arg.toInt());
            } else if (step == QLatin1String("x")) {
                other->setFocus(Qt::TabFocusReason);
            } else {
                ADD_FAILURE() << "unknown step " << step.toStdString();
            }
        }
    }

    // Declared before its children, which take its address as parent; the form deletes them.
    QWidget form;
    TMySpinEdit* spin = new TMySpinEdit(&form);
    QLineEdit* other = new QLineEdit(&form);
    int changes = 0;
};

TEST(MySpinEdit, ChangeEventTable)
{
    struct Row {
        const char* script;
        const char* text;
        int changes;
        const char* why;
    };
    // Counts start at value 5: "u u d" passes 6, 7 and 6 and announces three times. In "t:3 u x"
    // the result 4 is announced once in total, so the spin and the leaving must not both report
    // it.
    const Row rows[] = {
        {"t:7", "7", 0, "typing alone announces nothing"},
        {"t:7 x", "7", 1, "leaving a typed field announces it once"},
        {"t:7 x t:7 x", "7", 1, "leaving again without typing: nothing"},
        {"t:12 x", "10", 1, "clamped on leaving"},
        {"s:abc x", "0", 1, "no number: the clamped minimum"},
        {"s:99999999999 x", "10", 1, "a number too long for 32 bits: clamped like any larger one"},
        {"s:-99999999999 x", "0", 1, ""},
        {"u", "6", 1, "an arrow announces at once"},
        {"u u d", "6", 3, ""},
        {"k:u k:u", "7", 2, "arrow keys spin too"},
        {"k:d x", "4", 1, "a spin leaves nothing pending"},
        {"v:8", "8", 0, "a value set by code is silent"},
        {"v:8 x", "8", 0, ""},
        {"v:99", "10", 0, "a value set by code is clamped"},
        {"v:10 u", "10", 0, "a spin at the bound changes nothing"},
        {"v:10 u t:9", "9", 0, "and does not announce the next keystroke at once"},
        {"v:10 u t:9 x", "9", 1, ""},
        {"t:10 u", "10", 0, "a typed number the spin leaves as it is"},
        {"t:10 u x", "10", 1, "is still announced on leaving"},
        {"t:3 u x", "4", 1, "a spin after typing announces the result once"},
    };
    for (const Row& r : rows) {
        TSpinEditForm f;
        f.Run(QString::fromLatin1(r.script));
        // Compares the text and not Value(), because "abc" reads as the minimum anyway and would
        // hide a field that was not rewritten on leaving.
        EXPECT_EQ(f.spin->Edit()->text().toStdString(), r.text) << r.script << " " << r.why;
        EXPECT_EQ(f.changes, r.changes) << r.script << " " << r.why;
    }
}

TEST(MySpinEdit, ValueReadsTheText)
{
    struct Row {
        const char* text;
        int value;
    };
    // The range is 3..9, so 12 and -2 show that reading does not clamp. The lowest int is written
    // as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Row rows[] = {
        {"12", 12}, {"-2", -2}, {"+4", 4}, {" 7 ", 7}, {"", 3}, {"abc", 3}, {"1.5", 3}, {"2147483648", 2147483647}, {"-99999999999", -2147483647 - 1}, {"1e9", 3},
    };
    TMySpinEdit spin;
    spin.SetMinValue(3);
    spin.SetMaxValue(9);
    for (const Row& r : rows) {
        spin.Edit()->setText(QString::fromLatin1(r.text));
        EXPECT_EQ(spin.Value(), r.value) << '"' << r.text << "\" reads unclamped, a non-number as MinValue, one beyond 32 bits as the bound";
    }
}

TEST(MySpinEdit, CheckValueClampsUnlessTheRangeIsEmpty)
{
    struct Row {
        int min, max, value, checked;
    };
    // Equal bounds still form a range: 5..5 turns 9 into 5, and 0..0 turns 123 into 0. Only a
    // maximum below the minimum switches clamping off.
    const Row rows[] = {
        {0, 10, -1, 0}, {0, 10, 11, 10}, {0, 10, 7, 7}, {5, 5, 9, 5},
        {10, 0, -50, -50}, // MaxValue < MinValue: any integer
        {0, 0, 123, 0},
    };
    TMySpinEdit spin;
    for (const Row& r : rows) {
        // The control is reused, so between these two calls a new minimum meets the previous row's
        // maximum; results are read only after both are set.
        spin.SetMinValue(r.min);
        spin.SetMaxValue(r.max);
        EXPECT_EQ(spin.CheckValue(r.value), r.checked) << r.min << ".." << r.max << " " << r.value;
        spin.SetValue(r.value);
        EXPECT_EQ(spin.Value(), r.checked);
    }
}

TEST(MySpinEdit, TypedCharacters)
{
    struct Row {
        bool editorEnabled;
        QChar c;
        bool kept;
    };
    const Row rows[] = {
        {true, QLatin1Char('7'), true},  {true, QLatin1Char('-'), true},  {true, QLatin1Char('+'), true},
        {true, QLatin1Char('a'), false}, {true, QLatin1Char(' '), false}, {true, QChar(0x3042), false},
        {false, QLatin1Char('7'), false},
    };
    for (const Row& r : rows) {
        TSpinEditForm f;
        f.spin->SetEditorEnabled(r.editorEnabled);
        // Emptied so that an accepted character is the whole text and a refused one leaves it
        // empty.
        f.spin->Edit()->setText(QString());
        TypeText(f.spin->Edit(), QString(r.c));
        EXPECT_EQ(f.spin->Edit()->text() == QString(r.c), r.kept) << int(r.c.unicode()) << " editor " << r.editorEnabled;
    }
    TSpinEditForm f;
    f.spin->SetEditorEnabled(false);
    // Puts the cursor behind the 5 and drops any selection, so Backspace would have something to
    // delete.
    f.spin->Edit()->end(false);
    PressKey(f.spin->Edit(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(f.spin->Edit()->text(), QStringLiteral("5")) << "backspace refused while the editor is off";
    f.Run(QStringLiteral("u"));
    EXPECT_EQ(f.spin->Value(), 6) << "the arrows still work";
}

TEST(MySpinEdit, ReadOnlyArrowsChangeNothing)
{
    TSpinEditForm f;
    f.spin->SetReadOnly(true);
    // Two steps up and one down would end at 6, so steps that wrongly got through could not cancel
    // out to 5.
    f.Run(QStringLiteral("u k:u d"));
    EXPECT_EQ(f.spin->Value(), 5);
    EXPECT_EQ(f.changes, 0);
}

TEST(MySpinEdit, HeldArrowRepeats)
{
    TSpinEditForm f;
    TTimerSpeedButton* up = f.spin->Button()->UpButton();
    // Takes the focus away first, so that the press has to bring it back.
    f.other->setFocus();
    MouseDown(up, up->rect().center());
    EXPECT_TRUE(f.spin->Edit()->hasFocus()) << "pressing an arrow focuses the edit";
    // Fires the repeat directly instead of waiting for the timer. The press alone does not spin: 5
    // plus two repeats plus the release gives 8.
    up->TimerExpired();
    up->TimerExpired();
    MouseUp(up, up->rect().center());
    EXPECT_EQ(f.spin->Value(), 8) << "two repeats and the release";
    EXPECT_EQ(f.changes, 3);
    EXPECT_EQ(f.spin->Edit()->selectedText(), QStringLiteral("8")) << "the whole text is selected after a spin";
}

} // namespace
