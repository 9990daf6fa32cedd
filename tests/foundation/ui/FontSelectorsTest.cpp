// The font-name chooser with its history and samples, the size field and its up-downs.

#include "ControlTestSupport.h"
#include "foundation/LBLEnviron.h"
#include "foundation/SystemUtils.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/MySpinButton.h"
#include "support/PixelSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Gives the rows in list order, so tests can compare positions as well as names.
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The history is stored in Shift-JIS; it is converted here so that it can be compared with Qt
// strings.
QStringList History(const TEnviron& env)
{
    QStringList names;
    for (const AnsiString& name : env.FontHistorySetting().Items)
        names << SjisToQString(name);
    return names;
}

TEST(FontNameSelectorTest, TheHistoryComesFirstWithSubstitutedFacesKept)
{
    TLBLEnviron env;
    // Two names without the default font ＭＳ ゴシック, which the selector then adds as the third.
    // HistoryCount therefore answers 3.
    env.FontHistorySetting().Items = {Sjis("ＭＳ 明朝"), Sjis("IPAGothic")};
    QComboBox combo;
    combo.resize(120, 22);
    TFontNameSelector selector(&combo, env);
    const QStringList items = Items(combo);
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.mid(0, 3), (QStringList{"ＭＳ 明朝", "IPAGothic", "ＭＳ ゴシック"})) << "the default font is added";
    // IPAGothic is in the history and could also come from the list of usable fonts, so it must
    // not be repeated further down.
    EXPECT_EQ(items.count(QStringLiteral("IPAGothic")), 1) << "no font twice";
    EXPECT_EQ(selector.HistoryCount(), 3);
    // The open list is at least 320 wide although the combo is only 120, which leaves room for the
    // samples.
    EXPECT_EQ(combo.view()->minimumWidth(), 320);
    const TStrings& usable = GetUsableFontNames();
    EXPECT_NE(std::find(usable.begin(), usable.end(), Sjis("ＭＳ ゴシック")), usable.end())
        << "a face drawn by a stand-in counts as usable";
}

TEST(FontNameSelectorTest, ChoosingAFontMovesItToTheFront)
{
    TLBLEnviron env;
    TStrings ten;
    // Gives ＭＳ ゴシック and Font1 to Font9. With the default font already there, the selector has no
    // reason to add it and change the length.
    for (int i = 0; i < 10; ++i)
        ten.push_back(i == 0 ? Sjis("ＭＳ ゴシック") : "Font" + std::to_string(i));
    struct Case {
        const char* why;
        TStrings before;
        QString chosen;
        QStringList after;
    } cases[] = {
        {"already there: moved, same length", {Sjis("ＭＳ ゴシック"), "IPAMincho", "IPAGothic"}, "IPAGothic",
         {"IPAGothic", "ＭＳ ゴシック", "IPAMincho"}},
        {"new with ten stored: the tenth goes", ten, "IPAMincho",
         {"IPAMincho", "ＭＳ ゴシック", "Font1", "Font2", "Font3", "Font4", "Font5", "Font6", "Font7", "Font8"}},
    };
    for (const Case& c : cases) {
        env.FontHistorySetting().Items = c.before;
        QComboBox combo;
        TFontNameSelector selector(&combo, env);
        int changes = 0;
        selector.OnChange = [&](TFontNameSelector*) { ++changes; };
        // IPAMincho is not among the ten stored names, so in that case it is found only if the
        // selector offers it from the usable fonts.
        const int index = combo.findText(c.chosen);
        ASSERT_GE(index, 0) << c.why;
        combo.setCurrentIndex(index);
        // setCurrentIndex alone does not send activated, which stands for the user's choice and is
        // emitted by hand.
        emit combo.activated(index);
        EXPECT_EQ(History(env), c.after) << c.why;
        // The chosen name was further down when it was activated; after the move the combo has to
        // point at its new row, the first.
        EXPECT_EQ(combo.currentIndex(), 0) << c.why;
        EXPECT_EQ(selector.GetFontName(), c.chosen) << c.why;
        EXPECT_EQ(changes, 1) << c.why;
    }
}

TEST(FontNameSelectorTest, SamplesAndTheHistoryLineInTheOpenList)
{
    // A name in plain Latin letters gets a Latin sample, and the two names with Japanese
    // characters a Japanese one, half-width kana included.
    EXPECT_EQ(TFontNameSelector::SampleText("IPAGothic"), QStringLiteral("ABCDEF abcdef"));
    EXPECT_EQ(TFontNameSelector::SampleText("ＭＳ ゴシック"), QStringLiteral("あいう 漢字"));
    EXPECT_EQ(TFontNameSelector::SampleText("ﾃｽﾄ"), QStringLiteral("あいう 漢字"));

    TLBLEnviron env;
    env.FontHistorySetting().Items = {Sjis("ＭＳ ゴシック")};
    QComboBox combo;
    combo.resize(120, 22);
    TFontNameSelector selector(&combo, env);
    selector.SetFontName("ＭＳ ゴシック");
    EXPECT_EQ(combo.currentIndex(), 0);
    // An unknown name clears the selection instead of leaving the former font selected.
    selector.SetFontName("no such font");
    EXPECT_EQ(combo.currentIndex(), -1);

    // Paint the first two rows of the open list as wide as it opens.
    QImage image(320, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // No list is opened: the delegate paints each row with options made by hand. The rows are
        // 20 high, so the first covers y 0 to 19 and the second 20 to 39. The history holds one
        // name, which makes the first row its last.
        for (int row = 0; row < 2; ++row) {
            QStyleOptionViewItem option;
            option.rect = QRect(0, row * 20, 320, 20);
            option.state = QStyle::State_Enabled;
            option.palette.setColor(QPalette::Base, Qt::white);
            combo.itemDelegate()->paint(&painter, option, combo.model()->index(row, 0));
        }
    }
    SaveTestPicture(image, "font-name-list");
    int lineInk = 0, sampleInk = 0;
    // y 19 is the bottom of the first row, and the line has to be black over the full width of
    // 320.
    for (int x = 0; x < 320; ++x)
        lineInk += image.pixelColor(x, 19) == QColor(Qt::black);
    // Stops above the line so that it is not counted as sample text, and starts at x 120, the
    // width of the combo, beyond which the sample is drawn.
    for (int y = 0; y < 19; ++y)
        for (int x = 120; x < 320; ++x)
            sampleInk += qGray(image.pixel(x, y)) < 128;
    EXPECT_EQ(lineInk, 320) << "a line under the last history name";
    EXPECT_GT(sampleInk, 20) << "the sample beside the name";
    for (int x = 0; x < 320; x += 7)
        EXPECT_NE(image.pixelColor(x, 39), QColor(Qt::black)) << "no line under other fonts";
}

// A refused text puts the former size back into the field, so "0" typed over 10 gives 10 again. An
// empty field is no error: it stays empty, without a warning.
TEST(FontSizeSelectorTest, TypedSizesAreCheckedWhenApplied)
{
    struct Case {
        const char* typed;
        int before;
        const char* warning; // UTF-8, empty for none
        int after;
        const char* text;
        int changes;
    } cases[] = {
        {"12", 10, "", 12, "12", 1},
        {"10", 10, "", 10, "10", 0},
        {"0", 10, "フォントサイズは１～９９９を指定してください", 10, "10", 0},
        {"1000", 10, "フォントサイズは１～９９９を指定してください", 10, "10", 0},
        {"999", 10, "", 999, "999", 1},
        {"12.5", 10, "整数値を指定してください", 10, "10", 0},
        {"abc", 0, "整数値を指定してください", 0, "0", 0},
        {"", 0, "", 0, "", 0},
    };
    for (const Case& c : cases) {
        TRecordedBoxes boxes;
        QComboBox combo;
        TFontSizeSelector selector(&combo);
        EXPECT_EQ(combo.count(), 24);
        selector.SetFontSize(c.before);
        int changes = 0, applies = 0;
        // Set after SetFontSize, so that the starting value is not counted as a change.
        selector.OnChange = [&](TFontSizeSelector*) { ++changes; };
        selector.OnApply = [&](TFontSizeSelector*) { ++applies; };
        combo.setEditText(QString::fromUtf8(c.typed));
        selector.ApplyText();
        EXPECT_EQ(selector.FontSize(), c.after) << c.typed;
        EXPECT_EQ(combo.currentText(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(changes, c.changes) << c.typed;
        // OnApply comes once for each ApplyText, also when the text is refused or the size stays
        // the same; only OnChange depends on a new size.
        EXPECT_EQ(applies, 1) << c.typed;
        const std::vector<std::string> texts = boxes.Texts();
        // With no message box the front of the list must not be read, so an empty string stands
        // for no warning.
        EXPECT_EQ(texts.empty() ? std::string() : texts.front(), c.warning) << c.typed;
    }
}

// Steps are kept within 1 to 999: 995 + 10 stops at 999 and 5 - 10 at 1. Text that is no number
// counts as 0, so empty goes up by ten to 10, and "x" down by one ends at 1. A step that ends on
// the same size tells no change.
TEST(FontSizeSelectorTest, TheUpDownsStepByTenAndOne)
{
    struct Case {
        const char* text;
        bool first;
        bool up;
        const char* after;
        int changes;
    } cases[] = {
        {"995", true, true, "999", 1}, {"5", true, false, "1", 1},   {"12", false, true, "13", 1},
        {"999", false, true, "999", 0}, {"1", true, false, "1", 0},  {"", true, true, "10", 1},
        {"x", false, false, "1", 1},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* combo = new QComboBox(&form);
        auto* tens = new TMySpinButton(&form);
        auto* ones = new TMySpinButton(&form);
        TFontSizeSelectorEx selector(combo, tens, ones, true);
        selector.SetEnabled(true);
        EXPECT_TRUE(tens->isEnabled() && ones->isEnabled() && combo->isEnabled());
        int changes = 0, applies = 0;
        selector.OnChange = [&](TFontSizeSelector*) { ++changes; };
        selector.OnApply = [&](TFontSizeSelector*) { ++applies; };
        combo->setEditText(c.text);
        // first chooses the button that steps by ten, otherwise the one that steps by one. The
        // method is called directly, without a click.
        selector.UpDownChangingEx(c.first ? tens : ones, c.up);
        EXPECT_EQ(combo->currentText(), c.after) << c.text;
        EXPECT_EQ(changes, c.changes) << c.text;
        // Stepping changes the size but is not an apply, unlike ApplyText.
        EXPECT_EQ(applies, 0);
    }
}

TEST(FontSizeSelectorTest, EnterMovesOnAndLeavingChecks)
{
    TRecordedBoxes boxes;
    QWidget form;
    auto* combo = new QComboBox(&form);
    // Created after combo on the same form, so it is next in Qt's tab order and the place Enter
    // should move to.
    auto* next = new QComboBox(&form);
    next->setEditable(true);
    TFontSizeSelector selector(combo);
    selector.SetEnabled(true);
    selector.SetFontSize(10);
    // Keyboard focus needs an active window, so the form is shown before setFocus.
    ShowActive(form);
    combo->setFocus();
    // Selects the 10 so that the typed 24 replaces it instead of being added to it.
    combo->lineEdit()->selectAll();
    TypeText(combo, "24");
    PressKey(combo, Qt::Key_Return);
    // Lets queued work finish before the focus and the size are checked.
    RunQueued();
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(selector.FontSize(), 24);
}

} // namespace
