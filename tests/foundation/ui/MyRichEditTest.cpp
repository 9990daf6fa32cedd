// The text box with vertical writing: typing, moving the caret and selecting, and where the
// characters land.

#include "ControlTestSupport.h"
#include "foundation/ui/MyRichEdit.h"
#include "support/PixelSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <gtest/gtest.h>

namespace {

// One input step for Send. A key of 0 marks text to be typed; any other key is pressed with its
// modifiers and without text.
struct TKey {
    int key;
    QString text;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

TKey Type(const char* utf8)
{
    return {0, QString::fromUtf8(utf8)};
}
TKey Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return {key, {}, mods};
}
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Plays the steps in order on one control, so each starts from the caret and selection the
// previous one left.
void Send(TMyRichEdit& edit, const std::vector<TKey>& keys)
{
    for (const TKey& k : keys) {
        if (k.key == 0)
            TypeText(&edit, k.text);
        else
            PressKey(&edit, k.key, {}, k.mods);
    }
}

TEST(MyRichEditTest, KeysGiveTextCaretAndSelection)
{
    // Positions count characters from the start of the text, with the line break as one: in 一二,
    // break, 三 the end is 4. Moving right from there keeps the depth of one character and gives 1
    // in the first column; moving left again gives 3 + 1 = 4. selStart is the lower end of the
    // selection whichever way it was made, so after two shift+up from 3 the caret and selStart are
    // both 1, while after shift+end the caret is 3 and selStart 0.
    struct Case {
        const char* why;
        TEditStyle style;
        std::vector<TKey> keys;
        const char* text;
        int caret;
        int selStart;
        int selLength;
    };
    const TEditStyle V = TEditStyle::esVertical, H = TEditStyle::esHorizontal;
    const std::vector<Case> cases = {
        {"typing", V, {Type("あいう")}, "あいう", 3, 3, 0},
        {"up moves back along the column", V, {Type("あいう"), Key(Qt::Key_Up)}, "あいう", 2, 2, 0},
        {"shift+up selects along the column", V, {Type("あいう"), Key(Qt::Key_Up, Shift), Key(Qt::Key_Up, Shift)},
         "あいう", 1, 1, 2},
        {"typing replaces the selection", V, {Type("あいう"), Key(Qt::Key_Up, Shift), Type("え")}, "あいえ", 3, 3, 0},
        {"return starts the next column", V, {Type("一二"), Key(Qt::Key_Return), Type("三")}, "一二\n三", 4, 4, 0},
        {"right goes to the previous column", V, {Type("一二"), Key(Qt::Key_Return), Type("三"), Key(Qt::Key_Right)},
         "一二\n三", 1, 1, 0},
        {"left goes to the next column", V,
         {Type("一二"), Key(Qt::Key_Return), Type("三"), Key(Qt::Key_Right), Key(Qt::Key_Left)}, "一二\n三", 4, 4, 0},
        {"left on the last column stays", V, {Type("一二"), Key(Qt::Key_Left)}, "一二", 2, 2, 0},
        {"down at the end stays; home goes to the column's top", V, {Type("一二"), Key(Qt::Key_Down), Key(Qt::Key_Home)},
         "一二", 0, 0, 0},
        {"backspace and delete", V,
         {Type("abc"), Key(Qt::Key_Backspace), Key(Qt::Key_Home), Key(Qt::Key_Delete)}, "b", 0, 0, 0},
        {"shift+end selects to the column's end", V, {Type("abc"), Key(Qt::Key_Home), Key(Qt::Key_End, Shift)}, "abc", 3,
         0, 3},
        {"horizontal rows: left and right move along", H, {Type("abc"), Key(Qt::Key_Left), Key(Qt::Key_Left, Shift)},
         "abc", 1, 1, 1},
        {"horizontal rows: up goes to the row above", H, {Type("ab"), Key(Qt::Key_Return), Type("c"), Key(Qt::Key_Up)},
         "ab\nc", 1, 1, 0},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* edit = new TMyRichEdit(&form);
        edit->SetEditStyle(c.style);
        ShowActive(form);
        edit->setFocus();
        int changes = 0;
        edit->OnChange = [&](TMyRichEdit*) { ++changes; };
        Send(*edit, c.keys);
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.text)) << c.why;
        EXPECT_EQ(edit->CaretPosition(), c.caret) << c.why;
        EXPECT_EQ(edit->SelStart(), c.selStart) << c.why;
        EXPECT_EQ(edit->SelLength(), c.selLength) << c.why;
        // Asks only for at least one event, since the number depends on how many of the steps
        // change the text.
        EXPECT_GT(changes, 0) << c.why;
    }
}

// The box of dark pixels inside r.
TRect DarkBox(const QImage& image, const QRect& r)
{
    // The copy starts at its own origin, so the box is relative to r and not to the image. The
    // strips used below start at row 0, which leaves their vertical positions unchanged.
    return BoxWhere(image.copy(r), [](QRgb c) { return qGray(c) < 128; });
}

TEST(MyRichEditTest, TheFirstCharacterStandsAtTheTopOfTheRightmostColumn)
{
    TMyRichEdit edit;
    edit.resize(120, 120);
    edit.SetEditStyle(TEditStyle::esVertical);
    edit.SetText(QStringLiteral("一\n二三"));
    const QImage image = edit.grab().toImage();
    SaveTestPicture(image, "vertical-rich-edit");
    // The right edge of the first column. The checks below treat each column as a strip 20 pixels
    // wide, counted leftwards from here.
    const int column = edit.width() - TMyRichEdit::Margin;
    const TRect all = InkBox(image);
    ASSERT_FALSE(all.IsEmpty());
    EXPECT_GT(all.Right, column - 4) << "ink reaches the right margin";
    // The first column holds only "一": a horizontal stroke near the top.
    const QRect firstColumn(column - 20, 0, 20, 120);
    const TRect first = DarkBox(image, firstColumn);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_LT(first.Top, 20) << "at the top";
    EXPECT_LT(first.Height(), 6) << "one stroke: nothing else in the first column";
    // The second column, to its left, holds two characters one below the other.
    const TRect second = DarkBox(image, QRect(column - 40, 0, 20, 120));
    ASSERT_FALSE(second.IsEmpty());
    // Two characters stacked in one column need more than 20 pixels of height, whereas side by
    // side they would stay lower.
    EXPECT_GT(second.Height(), 20);
    // Moving into the second column puts the caret across it.
    edit.SetSelection(2, 0);
    EXPECT_LT(edit.CaretRect().right(), column - 16);
    // In vertical writing the caret lies across the column, so it is wider than it is high.
    EXPECT_GT(edit.CaretRect().width(), edit.CaretRect().height());
}

TEST(MyRichEditTest, ThePreeditStandsAtTheCaretUntilCommitted)
{
    TMyRichEdit edit;
    edit.resize(120, 120);
    edit.SetEditStyle(TEditStyle::esVertical);
    edit.SetText(QStringLiteral("あ"));
    const QRect before = edit.CaretRect();
    // Text still being composed is held apart from the real text: it shows in Preedit and moves
    // the caret, while Text stays unchanged until a commit arrives.
    QInputMethodEvent preedit(QStringLiteral("かん"), {});
    QApplication::sendEvent(&edit, &preedit);
    EXPECT_EQ(edit.Preedit(), QStringLiteral("かん"));
    EXPECT_EQ(edit.Text(), QStringLiteral("あ"));
    EXPECT_GT(edit.CaretRect().top(), before.top() + 20) << "the caret follows the preedit down the column";
    // An input method asks for this rectangle to place its candidate window, so it has to follow
    // the caret past the composed text.
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(), edit.CaretRect());
    // This event carries no preedit of its own, so the composed かん is dropped, and the committed 漢
    // goes in after あ.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.Text(), QStringLiteral("あ漢"));
    EXPECT_TRUE(edit.Preedit().isEmpty());
}

} // namespace
