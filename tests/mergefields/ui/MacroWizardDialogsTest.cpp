// The wizards' two dialogs: the field chooser over a binding's usable fields and the command
// reference of the macro language.

#include "../MergeFieldsTestSupport.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/MacroCommandGuide.h"
#include "mergefields/ui/SelectFieldForm.h"
#include "mergefields/ui/wizard/InsertAtCaret.h"
#include "mergefields/ui/wizard/MacroWizCommandForm.h"
#include "mergefields/ui/wizard/SelectMacroFields.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// The entries' texts in list order, so that a whole list can be compared at once.
QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

class SelectMacroFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The graphic field stands between the others on purpose: the chooser leaves it out, so
        // the rows on the left are a, b, c, d and row 3 is d.
        binding.AddFields({{"a", ftString}, {"写真", ftGraphic}, {"b", ftInteger}, {"c", ftMemo}, {"d", ftDate}});
    }
    // The handler may hold references to a test's locals and must not outlive it.
    void TearDown() override { SetModalHandler({}); }
    // Runs the chooser with act as its user.
    bool Run(const TPutinInfo* on, AnsiString& text, std::function<void(TSelectFieldForm&)> act)
    {
        // The chooser is modal, so its user has to be in place before it opens. The lambda returns
        // nothing, which allows ASSERT_NE inside it; an act that presses neither button leaves the
        // chooser unaccepted.
        SetModalHandler([act = std::move(act)](QDialog& dialog) {
            auto* form = dynamic_cast<TSelectFieldForm*>(&dialog);
            ASSERT_NE(form, nullptr);
            act(*form);
        });
        return SelectMacroFields(on, text);
    }

    TRecordsBinding binding;
};

// The given text is split at its commas and the blanks around the names are dropped. What comes
// back is joined by commas alone, so "a, b, x" with a added once more ends as "a,b,a".
TEST_F(SelectMacroFieldsTest, OpensOnTheUsableFieldsWithTheGivenOnesThatAre)
{
    AnsiString text = "a, b, x";
    const bool ok = Run(&binding, text, [](TSelectFieldForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("連結フィールドの選択"));
        EXPECT_EQ(Items(*form.SrcListBox()), (QStringList{"a", "b", "c", "d"})) << "no picture field";
        EXPECT_EQ(Items(*form.DstListBox()), (QStringList{"a", "b"})) << "x is no usable field";
        EXPECT_EQ(form.CancelBtn()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // Nothing is selected on either side yet, so there is nothing to take over or to move.
        EXPECT_FALSE(form.SelectBtn()->isEnabled()) << "the rules hold from the start";
        EXPECT_FALSE(form.UpBtn()->isEnabled());
        EXPECT_TRUE(form.OkBtn()->isEnabled());
        // Row 0 is a, which is on the right already; taking it again appends a second one.
        form.SrcListBox()->item(0)->setSelected(true);
        form.SelectBtn()->click();
        // Shown and laid out first, because the screenshot and the fit check need the final sizes.
        form.show();
        QApplication::processEvents();
        SaveScreenshot(form, "macro-wizard-field-chooser");
        EXPECT_TRUE(TextsFit(form));
        form.OkBtn()->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "a,b,a") << "a field taken twice is there twice";
}

// Moving works on one unbroken block with room on the side it moves to. Of the four rows, the
// block 1 and 2 can go both ways, row 0 only down, row 3 only up, and rows 0 and 2 not at all
// because of the gap.
TEST_F(SelectMacroFieldsTest, MoveButtonsFollowTheRightHandSelection)
{
    const struct {
        const char* why;
        std::vector<int> selected;
        bool up, down;
    } cases[] = {
        {"the first entry", {0}, false, true},
        {"entries with a gap", {0, 2}, false, false},
        {"the last entry", {3}, true, false},
        {"a block inside", {1, 2}, true, true},
    };
    for (const auto& c : cases) {
        AnsiString text = "a,b,c,d";
        // The answer is ignored: only the buttons' state counts, and the chooser is left without
        // OK.
        Run(&binding, text, [&](TSelectFieldForm& form) {
            for (int row : c.selected)
                form.DstListBox()->item(row)->setSelected(true);
            EXPECT_EQ(form.UpBtn()->isEnabled(), c.up) << c.why;
            EXPECT_EQ(form.DownBtn()->isEnabled(), c.down) << c.why;
            EXPECT_TRUE(form.UnSelectBtn()->isEnabled()) << c.why;
        });
    }
}

TEST_F(SelectMacroFieldsTest, CancelAnswersFalseWithTheTextAsGiven)
{
    AnsiString text = Sjis("b, a");
    const bool ok = Run(&binding, text, [](TSelectFieldForm& form) {
        // Makes a real change, from b and a to d alone, so that Cancel has something to discard.
        // The caller's text keeps even its blank after the comma.
        form.AllUnSelectBtn()->click();
        form.SrcListBox()->item(3)->setSelected(true);
        form.SelectBtn()->click();
        form.CancelBtn()->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, Sjis("b, a"));
}

// A null binding is allowed and has no fields, so the given name a is not usable either and both
// lists stay empty.
TEST_F(SelectMacroFieldsTest, WithoutABindingNothingCanBeChosen)
{
    AnsiString text = "a";
    const bool ok = Run(nullptr, text, [](TSelectFieldForm& form) {
        EXPECT_EQ(form.SrcListBox()->count(), 0);
        EXPECT_EQ(form.DstListBox()->count(), 0);
        EXPECT_FALSE(form.OkBtn()->isEnabled()) << "already at opening";
        // Qt ignores a click on a disabled button, so the chooser ends unaccepted.
        form.OkBtn()->click();
    });
    EXPECT_FALSE(ok) << "a disabled OK does not close it";
    EXPECT_EQ(text, "a");
}

// --- the command reference

class MacroCommandReferenceTest : public ::testing::Test {
protected:
    void TearDown() override { SetModalHandler({}); }
};

TEST_F(MacroCommandReferenceTest, ListsTheEntriesWithTheirSyntaxesInOneColumn)
{
    // Nearly all checks stand inside the handler; without this count a dialog that never opened
    // would pass unnoticed.
    int opened = 0;
    SetModalHandler([&](QDialog& dialog) {
        auto& form = dynamic_cast<TMacroWizCommandForm&>(dialog);
        ++opened;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("マクロコマンド／加算式の参照"));
        // Asserted, not just expected, because the rows below are addressed up to index 20.
        ASSERT_EQ(form.ElemList->count(), 21);
        EXPECT_EQ(form.ElemList->currentRow(), 0);
        EXPECT_EQ(form.DescMemo->toPlainText(),
                  QStringLiteral("コマンドの処理結果(出力値)を次のコマンドの入力値として引き渡します。"));
        EXPECT_EQ(form.SampleMemo->toPlainText(),
                  QStringLiteral("FLD(\"郵便番号\")|LT(1,3) ←郵便番号ﾌｨｰﾙﾄﾞから前の３桁を取り出す"));
        EXPECT_TRUE(form.DescMemo->isReadOnly() && form.SampleMemo->isReadOnly());
        EXPECT_TRUE(form.OkBtn->isDefault());
        EXPECT_EQ(form.OkBtn->text(), QStringLiteral("貼り付け"));
        EXPECT_EQ(form.Button1->text(), QStringLiteral("閉じる"));

        // Every syntax starts at the same place: 28 bytes of title and blanks, one column each.
        const QFontMetrics metrics(form.ElemList->font());
        const std::vector<TGuide>& guides = MacroCommandGuides();
        // The width of 28 blanks is the measure. A full-width character takes two bytes in
        // Shift-JIS and must be as wide as two blanks in the list's font, or the syntaxes would
        // not line up.
        const int column = metrics.horizontalAdvance(QString(28, QLatin1Char(' ')));
        for (int row = 0; row < 21; ++row) {
            // Cut by bytes before the conversion. A title of four full-width characters and 20
            // blanks is 28 bytes but only 24 characters, hence prefix.size() in the comparison
            // below.
            const QString prefix = SjisToQString(guides[static_cast<size_t>(row)].ListText.substr(0, 28));
            EXPECT_EQ(form.ElemList->item(row)->text().left(prefix.size()), prefix) << row;
            EXPECT_EQ(metrics.horizontalAdvance(prefix), column) << row;
        }

        // Another current row has to refill both the description and the sample.
        form.ElemList->setCurrentRow(7);
        EXPECT_EQ(form.DescMemo->toPlainText(), QStringLiteral("入力値を住所として、７桁の郵便番号を取得(変換)します。\n"
                                                               "引数に郵便番号ﾌｨｰﾙﾄﾞを指定するとさらに確実に変換できます。"));
        EXPECT_EQ(form.SampleMemo->toPlainText(),
                  QStringLiteral("FLD(\"住所\")|ZIP7(FLD(\"旧郵便番号\")) "
                                 "←住所ﾌｨｰﾙﾄﾞと旧郵便番号ﾌｨｰﾙﾄﾞから、７桁の郵便番号を自動生成する"));
        // The smallest size the form allows is the hardest case for the list's width; events run
        // first so that the scroll bar's state is up to date.
        form.resize(form.minimumSizeHint());
        QApplication::processEvents();
        EXPECT_FALSE(form.ElemList->horizontalScrollBar()->isVisible()) << "every row whole";
        SaveScreenshot(form, "macro-command-reference");
        EXPECT_TRUE(TextsFit(form));
        form.Button1->click();
    });
    AnsiString text = "kept";
    // 閉じる counts as a regular end and answers true, although it pastes nothing.
    EXPECT_TRUE(ShowMacroCommandReference(text));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(text, "kept") << "閉じる leaves the text";
}

// The answer does not tell whether something was pasted: both buttons give true, and only closing
// the window gives false. A caller sees the difference in the text alone.
TEST_F(MacroCommandReferenceTest, PasteGivesTheEntrysTextAndClosingTheWindowAnswersFalse)
{
    const struct {
        const char* why;
        int button; // 0 貼り付け, 1 閉じる, 2 the window closed
        bool answer;
        const char* text;
    } cases[] = {
        {"貼り付け: the entry's text to insert, which is empty", 0, true, ""},
        {"閉じる", 1, true, "given"},
        {"the window's close", 2, false, "given"},
    };
    for (const auto& c : cases) {
        SetModalHandler([&](QDialog& dialog) {
            auto& form = dynamic_cast<TMacroWizCommandForm&>(dialog);
            // This entry's text to insert is empty, so pasting replaces "given" by nothing, while
            // the other two ways leave it.
            form.ElemList->setCurrentRow(12);
            if (c.button == 0)
                form.OkBtn->click();
            else if (c.button == 1)
                form.Button1->click();
            else
                form.reject();
        });
        AnsiString text = "given";
        EXPECT_EQ(ShowMacroCommandReference(text), c.answer) << c.why;
        EXPECT_EQ(text, c.text) << c.why;
    }
}

// A text cursor normally moves along behind text inserted at its place, so keeping it in front
// takes extra care.
TEST(InsertAtCaret, TheTextGoesBeforeTheCaretWhichStaysWhereItWas)
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("FLD(\"a\")"));
    int changes = 0;
    // Connected after the first text is set, so only the insertions are counted.
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    QTextCursor caret = memo.textCursor();
    // Position 8 is the end of FLD("a"), so the inserted text is appended while the caret stays
    // between the two parts.
    caret.setPosition(8);
    memo.setTextCursor(caret);
    InsertAtCaret(memo, QStringLiteral("|ZEN()"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("FLD(\"a\")|ZEN()"));
    EXPECT_EQ(memo.textCursor().position(), 8);
    // The whole insertion is told as one change, not one for each character.
    EXPECT_EQ(changes, 1);
    caret.setPosition(0);
    memo.setTextCursor(caret);
    // An empty text must not even signal a change to those who listen to the memo.
    InsertAtCaret(memo, QString());
    EXPECT_EQ(changes, 1) << "nothing to insert is no change";
}

} // namespace
