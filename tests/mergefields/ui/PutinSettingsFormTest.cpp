// The merge-field settings dialog: the chain of items (cells, their buttons and frames, the
// rebuild after each change), the format page following the current item, OK and Cancel.

#include "foundation/ui/ModalDialog.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"
#include "mergefields/ui/FieldDefInfo.h"
#include "mergefields/ui/FieldDefInfos.h"
#include "mergefields/ui/MergeFieldsUiLibrary.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "mergefields/ui/PutinFormatPages.h"
#include "mergefields/ui/PutinFormatSettingsEditor.h"
#include "mergefields/ui/PutinSettingsForm.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Converts the UTF-8 literals of this source to the Shift-JIS in which items and field names are
// stored.
TStrings SjisList(std::initializer_list<const char*> utf8)
{
    TStrings list;
    for (const char* text : utf8)
        list.push_back(Sjis(text));
    return list;
}

// The fields offered by the dialogs, built once on first use. The cell combos list as many entries
// as there are names here.
const TStrings& Names()
{
    static const TStrings names = SjisList({"氏名", "郵便番号", "住所", "金額", "日付"});
    return names;
}

// The chain as the cells show it: each cell's text, "[固定]" before a fixed text's.
QStringList CellTexts(const TFieldDefInfos& chain)
{
    QStringList texts;
    for (int i = 0; i < chain.Count(); ++i) {
        const TFieldDefInfo* cell = chain.Cell(i);
        // The marker goes in front of the combo's text, so an empty fixed text reads as the marker
        // alone and differs from an empty field cell.
        texts << (cell->FixedText() ? QStringLiteral("[固定]") : QString()) + cell->Combo()->currentText();
    }
    return texts;
}

// What a row prints without data: fixed texts and line breaks only.
TStrings PrintedWithoutData(const TStrings& items)
{
    // Runs the items through the same two steps as printing: they become a macro, which is then
    // evaluated. The null binding means that there are no fields to read, so rows given to it must
    // hold fixed texts.
    TStrings macro, lines;
    BuildPutinFormula(items, macro);
    EvaluateMacro(nullptr, macro, lines);
    return lines;
}

// Types the text key by key into the widget with the focus, as a keyboard would.
void TypeText(const QString& text)
{
    for (const QChar character : text) {
        // The focus is looked up again for every key, because a keystroke can change the items and
        // make the chain rebuild its cells.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        // The character travels in the event's text with an unknown key code, so Japanese
        // characters need no key of their own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &release);
    }
}

// Spells out a complete postal code item. Items are compared as strings, so the order of the parts
// has to match what the dialog writes.
AnsiString ZipItem(const char* field, const char* format)
{
    return "type=field;fieldType=zip;fieldName=" + Sjis(field) + ";zipFormat=" + format + ";zipMark=false";
}

// Opens the dialog as an ordinary window on a given row of items. Cells are reached by index
// through Cell() at each use, as a pointer kept across a change may belong to a cell that has been
// rebuilt.
class PutinSettingsFormTest : public ::testing::Test {
protected:
    // The modal handler is shared by the whole program and the last one set captures locals of a
    // test, so it is removed after each test.
    void TearDown() override { SetModalHandler(nullptr); }
    void Open(const TStrings& items)
    {
        // Replaces the form of an earlier call, which lets a test open one row after another.
        form = std::make_unique<TPutinSettingsForm>(items, Names());
        // A fixed moment, so nothing that the dialog takes from its clock depends on when the
        // tests run.
        form->Clock = [] { return MomentOf({2024, 3, 5, 14, 7, 9}); };
        form->show();
        form->activateWindow();
        // Key events go to the focus widget, and there is none until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    TFieldDefInfos& Chain() const { return form->Chain(); }
    TFieldDefInfo* Cell(int i) const { return Chain().Cell(i); }
    void PressFrame(int i) const
    {
        // Clicks 3 pixels inside the frame's corner, on the cell itself rather than on its combo
        // or buttons, which makes the cell current without changing it.
        QTest::mouseClick(Cell(i), Qt::LeftButton, {}, Cell(i)->FrameRect().topLeft() + QPoint(3, 3));
    }
    void ChooseField(int i, const char* name) const
    {
        QComboBox* combo = Cell(i)->Combo();
        // A name that is not in the list gives index -1 and so clears the choice instead of
        // failing here.
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(name)));
    }
    // Gives -1 while the format pages are hidden, which is how a fixed text appears. isVisibleTo
    // leaves aside whether the window itself is on screen.
    int ShownPage() const { return form->Pages()->isVisibleTo(form.get()) ? form->Pages()->currentIndex() : -1; }
    QImage ChainPicture() const
    {
        // Grabs the cells' common parent, so the frames can be measured together. RGB32 gives
        // pixels that compare directly with the opaque colours made by qRgb.
        QWidget* container = Cell(0)->parentWidget();
        return container->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect FrameOnPicture(int i) const
    {
        // Frame rectangles are relative to their cell; adding the cell's position brings them into
        // the coordinates of the grabbed picture.
        return Cell(i)->FrameRect().translated(Cell(i)->pos());
    }

    std::unique_ptr<TPutinSettingsForm> form;
};

TEST_F(PutinSettingsFormTest, EveryItemHasACellAndOneEmptyCellFollows)
{
    const struct {
        const char* why;
        TStrings items;
        QStringList texts;
    } rows[] = {
        {"an empty row", {}, {""}},
        {"a field", {MakeFieldItem(Sjis("氏名"))}, {"氏名", ""}},
        {"fields, texts and a line break",
         {MakeAddedItem(Sjis("〒")), ZipItem("郵便番号", "se"), MakeAddedItem("\r"), MakeFieldItem(Sjis("住所")),
          MakeAddedItem(" ")},
         {"[固定]〒", "郵便番号", "[固定]<改行>", "住所", "[固定]<半角の空白>", ""}},
        {"a field the binding lacks", {MakeFieldItem(Sjis("旧住所"))}, {"", ""}},
    };
    for (const auto& row : rows) {
        Open(row.items);
        EXPECT_EQ(CellTexts(Chain()), row.texts) << row.why;
        // The last cell is the empty one that follows the items. With an empty row it is also the
        // first, so it can neither move nor be deleted.
        const int last = Chain().Count() - 1;
        for (int i = 0; i <= last; ++i) {
            const TFieldDefInfo* cell = Cell(i);
            // The empty cell may move left as soon as an item stands before it; deleting and
            // moving right need an item in the cell.
            EXPECT_EQ(cell->MoveLeftButton()->isEnabled(), i > 0) << row.why << " " << i;
            EXPECT_EQ(cell->DeleteButton()->isEnabled(), i < last) << row.why << " " << i;
            EXPECT_EQ(cell->MoveRightButton()->isEnabled(), i < last) << row.why << " " << i;
            EXPECT_EQ(cell->PlusLabel()->isVisibleTo(cell), i < last) << row.why << " " << i;
            EXPECT_EQ(cell->FixedButton()->isChecked(), cell->FixedText()) << row.why << " " << i;
            // The two kind buttons must be opposites, so exactly one of them is down in each cell.
            EXPECT_NE(cell->FieldButton()->isChecked(), cell->FixedText()) << row.why << " " << i;
        }
        EXPECT_EQ(Chain().Current(), 0) << row.why;
        // This also covers the field that the binding lacks: its cell looks empty, but the stored
        // item keeps the name.
        EXPECT_EQ(form->Items(), row.items) << "opening changes nothing: " << row.why;
    }
    // The loop left the last row open. The mixed row is opened again because it has both a fixed
    // text and a field to compare.
    Open(rows[2].items);
    const TFieldDefInfo* fixed = Cell(4);
    EXPECT_TRUE(fixed->Combo()->isEditable());
    // Entries 0 to 26, from the postal mark to the half-width space; a field cell offers the five
    // names instead and cannot be typed into.
    EXPECT_EQ(fixed->Combo()->count(), 27);
    EXPECT_EQ(fixed->Combo()->itemText(0), QStringLiteral("〒"));
    EXPECT_EQ(fixed->Combo()->itemText(26), QStringLiteral("<半角の空白>"));
    EXPECT_FALSE(Cell(1)->Combo()->isEditable());
    EXPECT_EQ(Cell(1)->Combo()->count(), static_cast<int>(Names().size()));
    EXPECT_EQ(Cell(0)->FixedButton()->toolTip(), QStringLiteral("固定の文字をしています。"));
    EXPECT_EQ(Cell(0)->MoveRightButton()->property("Tag").toInt(), 3);
}

TEST_F(PutinSettingsFormTest, TheCurrentFrameIsFilledAndTheEmptyCellIsGrey)
{
    // Two items give three cells: 0 and 1 hold the items and 2 is the empty one. Cell 0 is current
    // after opening, so the first round presses nothing.
    Open({MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("様"))});
    const QRgb pen = qRgb(0, 128, 255), brush = qRgb(208, 232, 255), grey = qRgb(128, 128, 128);
    for (int current : {0, 1, 2}) {
        if (current)
            PressFrame(current);
        EXPECT_EQ(Chain().Current(), current);
        const QImage picture = ChainPicture();
        SaveTestPicture(picture, QString("putin-settings-chain-%1").arg(current));
        const QRect first = FrameOnPicture(0), second = FrameOnPicture(1), empty = FrameOnPicture(2);
        // The pen draws the item cells' frames (and the current one's); grey only the empty cell.
        const QRect penned = current == 2 ? first.united(empty) : first.united(second);
        // QRect's right and bottom are the last pixels inside, while TRect's lie one beyond, hence
        // the added ones.
        EXPECT_EQ(ColourBox(picture, pen), TRect(penned.left(), penned.top(), penned.right() + 1, penned.bottom() + 1))
            << current;
        const QRect greyed = current == 2 ? QRect() : empty;
        // With the empty cell current there may be no grey at all, or grey elsewhere, so that
        // round just requires that the box does not start inside the empty frame.
        const TRect greyBox = ColourBox(picture, grey);
        if (current == 2)
            EXPECT_TRUE(greyBox.Right <= greyBox.Left || !QRect(greyBox.Left, greyBox.Top, 1, 1).intersects(empty))
                << "the current empty cell is drawn as current";
        else
            EXPECT_EQ(greyBox, TRect(greyed.left(), greyed.top(), greyed.right() + 1, greyed.bottom() + 1)) << current;
        // Shrinks the frame by its one pixel of pen, leaving the area that the brush fills.
        const QRect inside = FrameOnPicture(current).adjusted(1, 1, -1, -1);
        EXPECT_EQ(picture.pixel(inside.topLeft() + QPoint(1, 1)), brush) << current;
        const TRect filled = ColourBox(picture, brush);
        EXPECT_TRUE(inside.contains(QPoint(filled.Left, filled.Top)) &&
                    inside.contains(QPoint(filled.Right - 1, filled.Bottom - 1)))
            << "only the current cell is filled: " << current;
    }
}

TEST_F(PutinSettingsFormTest, ChoosingAFieldInTheEmptyCellAddsAnItemAndACell)
{
    Open({});
    EXPECT_EQ(ShownPage(), 0) << "the empty cell is a field of no format";
    // Choosing in the last cell turns it into an item, and a new empty cell must follow, so the
    // second choice is made in cell 1.
    ChooseField(0, "氏名");
    EXPECT_EQ(form->Items(), TStrings{MakeFieldItem(Sjis("氏名"))});
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"氏名", ""}));
    ChooseField(1, "住所");
    EXPECT_EQ(form->Items(), (TStrings{MakeFieldItem(Sjis("氏名")), MakeFieldItem(Sjis("住所"))}));
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"氏名", "住所", ""}));
    EXPECT_EQ(Chain().Current(), 1) << "the cell chosen in is current";
}

TEST_F(PutinSettingsFormTest, DeletingTheOnlyItemLeavesOneEmptyCurrentCell)
{
    Open({MakeFieldItem(Sjis("氏名"))});
    Cell(0)->DeleteButton()->click();
    // The chain does not run out of cells: with no items left, one empty cell remains, drawn as
    // current and with nothing to delete.
    EXPECT_TRUE(form->Items().empty());
    EXPECT_EQ(Chain().Count(), 1);
    EXPECT_EQ(Chain().Current(), 0);
    EXPECT_EQ(Cell(0)->FrameLook(), TFieldDefInfo::TFrameLook::Current);
    EXPECT_FALSE(Cell(0)->DeleteButton()->isEnabled());
}

TEST_F(PutinSettingsFormTest, MovesAndDeletesTakeTheCurrentCellAlong)
{
    const AnsiString a = MakeFieldItem(Sjis("氏名")), b = MakeAddedItem(Sjis("様")), c = MakeFieldItem(Sjis("住所"));
    // Each row opens the items a, b, c in cells 0 to 2, with the empty cell at 3, and presses one
    // button. Moving c right exchanges it with the empty cell, giving a, b, an empty item and c at
    // 3. Moving the empty cell left gives the same items, but the current cell is then 2.
    const struct {
        const char* why;
        int cell;
        int tag;
        TStrings items;
        int current;
    } rows[] = {
        {"left from the middle", 1, TFieldDefInfo::MoveLeftTag, {b, a, c}, 0},
        {"right from the first", 0, TFieldDefInfo::MoveRightTag, {b, a, c}, 1},
        {"right from the last item opens a hole", 2, TFieldDefInfo::MoveRightTag, {a, b, "", c}, 3},
        {"left from the empty cell", 3, TFieldDefInfo::MoveLeftTag, {a, b, "", c}, 2},
        {"delete in the middle", 1, TFieldDefInfo::DeleteTag, {a, c}, 0},
        {"delete the first", 0, TFieldDefInfo::DeleteTag, {b, c}, 0},
    };
    for (const auto& row : rows) {
        Open({a, b, c});
        QToolButton* button = row.tag == TFieldDefInfo::MoveLeftTag    ? Cell(row.cell)->MoveLeftButton()
                              : row.tag == TFieldDefInfo::MoveRightTag ? Cell(row.cell)->MoveRightButton()
                                                                       : Cell(row.cell)->DeleteButton();
        button->click();
        EXPECT_EQ(form->Items(), row.items) << row.why;
        // Holds with a hole as well: four items, one of them empty, are still followed by their
        // own empty cell, making five.
        EXPECT_EQ(Chain().Count(), static_cast<int>(row.items.size()) + 1) << row.why;
        EXPECT_EQ(Chain().Current(), row.current) << row.why;
        // Four items occur just in the rows with a hole, where 4 - 1 = 3 must be handed over. The
        // other rows keep their size.
        EXPECT_EQ(form->SetItems().size(), row.items.size() - (row.items.size() == 4 ? 1 : 0))
            << "OK drops the hole: " << row.why;
    }
}

TEST_F(PutinSettingsFormTest, ThePageFollowsTheKindOfTheCurrentItem)
{
    // The first six items are in the order of the pages, so cell and page have the same number.
    // Cell 6 is a fixed text and cell 7 the empty one.
    Open({MakeFieldItem(Sjis("氏名")), "type=field;fieldType=char;fieldName=" + Sjis("住所") + ";zenkaku=true",
          ZipItem("郵便番号", "sn"), "type=field;fieldType=number;fieldName=" + Sjis("金額"),
          "type=field;fieldType=datetime;fieldName=" + Sjis("日付"),
          "type=field;fieldType=barcode;fieldName=" + Sjis("郵便番号") + ";barcodeType=jpc", MakeAddedItem(Sjis("様"))});
    for (int cell = 0; cell < Chain().Count(); ++cell) {
        PressFrame(cell);
        // The fixed text has no page, and the empty cell falls back to page 0, the one without a
        // format.
        const int expected = cell == 6 ? -1 : cell == 7 ? 0 : cell;
        EXPECT_EQ(ShownPage(), expected) << cell;
        if (expected >= 0) {
            ASSERT_NE(form->PageEditor(), nullptr);
            // Ties the numbers of the kinds to the order of the tabs; a page inserted between them
            // would break the match.
            EXPECT_EQ(static_cast<int>(form->PageEditor()->Kind()), expected) << cell;
        } else {
            EXPECT_EQ(form->PageEditor(), nullptr) << "a fixed text has no format";
        }
    }
    EXPECT_EQ(form->Pages()->tabText(5), QStringLiteral("ﾊﾞｰｺｰﾄﾞ書式"));

    PressFrame(6);
    const TStrings items = form->Items();
    // Switching tabs in code works even while the pages are hidden, so it must neither create an
    // editor nor give the fixed text a format.
    form->Pages()->setCurrentIndex(2);
    EXPECT_EQ(form->PageEditor(), nullptr) << "the hidden pages take no fixed text";
    EXPECT_EQ(form->Items(), items);
}

TEST_F(PutinSettingsFormTest, TheLibraryOffersTheDialogToFieldProcessing)
{
    // Cleared first, so that a dialog installed earlier cannot make the check pass; cleared again
    // afterwards so that it does not stay for later tests.
    SetPutinFieldSettingsEditor(nullptr);
    InstallMergeFieldsUiLibrary();
    EXPECT_TRUE(PutinFieldSettingsAvailable());
    SetPutinFieldSettingsEditor(nullptr);
}

TEST_F(PutinSettingsFormTest, AnotherPageGivesTheItemItsKindOnceASettingChanges)
{
    Open({MakeFieldItem(Sjis("住所"))});
    form->Pages()->setCurrentIndex(1);
    EXPECT_EQ(form->Items(), TStrings{MakeFieldItem(Sjis("住所"))}) << "looking at a page changes nothing";
    // The first real setting converts the item. It then carries the page's whole set of settings,
    // including those still at their defaults, and keeps its field name.
    form->Pages()->CharPage().FullWidth->click();
    EXPECT_EQ(form->Items(),
              TStrings{"type=field;fieldType=char;fieldName=" + Sjis("住所") +
                       ";remove=;zenkaku=true;supTodoufuken=false;repKansuji=false"});
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"住所", ""}));

    // A field chosen in the chain starts without a format; one chosen on the page keeps it.
    ChooseField(0, "氏名");
    EXPECT_EQ(form->Items(), TStrings{MakeFieldItem(Sjis("氏名"))});
    EXPECT_EQ(ShownPage(), 0);
    form->Pages()->setCurrentIndex(2);
    // Button 1 of the postal code page is written as "se". The field is then chosen on the page
    // itself, so the format has to survive, unlike after the choice in the chain above.
    form->Pages()->ZipPage().Format->button(1)->click();
    QComboBox* target = form->Pages()->ZipPage().Target;
    target->setCurrentIndex(target->findText(QStringLiteral("郵便番号")));
    EXPECT_EQ(form->Items(), TStrings{ZipItem("郵便番号", "se")});
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"郵便番号", ""})) << "the chain shows the page's field";
}

TEST_F(PutinSettingsFormTest, ASettingOnThePageOfTheEmptyCellAddsTheItem)
{
    Open({MakeAddedItem(Sjis("〒"))});
    PressFrame(1);
    EXPECT_EQ(ShownPage(), 0);
    // The page without a format has its own field box. Using it for the empty cell must append an
    // item after the fixed text, exactly as a choice in the cell would.
    QComboBox* target = form->Pages()->NonePage().Target;
    target->setCurrentIndex(target->findText(QStringLiteral("郵便番号")));
    EXPECT_EQ(form->Items(), (TStrings{MakeAddedItem(Sjis("〒")), MakeFieldItem(Sjis("郵便番号"))}));
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"[固定]〒", "郵便番号", ""}));
}

TEST_F(PutinSettingsFormTest, FixedTextsAreStoredAsTheItemsTheyAreMadeOf)
{
    // Each row gives the keys typed, the items they must become and what those print. A mark such
    // as <改行> becomes an item of its own, so 様<改行> is stored as two. A line break alone prints two
    // empty lines, the one before it and the one after. The last row types the separators of the
    // item format itself, which must come back unchanged.
    const struct {
        const char* typed;
        TStrings items;
        TStrings printed;
    } rows[] = {
        {"様", {MakeAddedItem(Sjis("様"))}, {Sjis("様")}},
        {"<改行>", {MakeAddedItem("\r")}, {"", ""}},
        {"様<改行>", {MakeAddedItem(Sjis("様")), MakeAddedItem("\r")}, {Sjis("様"), ""}},
        {"<半角の空白>御中<全角の空白>",
         {MakeAddedItem(" "), MakeAddedItem(Sjis("御中")), MakeAddedItem(Sjis("　"))},
         {Sjis(" 御中　")}},
        {"a;b=c", {MakeAddedItem("a;b=c")}, {"a;b=c"}},
    };
    for (const auto& row : rows) {
        Open({});
        // The empty cell becomes a fixed text without characters first, so an item already exists
        // before the first key arrives.
        Cell(0)->FixedButton()->click();
        EXPECT_EQ(form->Items(), TStrings{MakeAddedItem(AnsiString())}) << row.typed;
        EXPECT_TRUE(Cell(0)->FixedText());
        EXPECT_EQ(ShownPage(), -1);
        // The focus is set after the button press, on the combo that the cell has by then.
        Cell(0)->Combo()->setFocus();
        TypeText(QString::fromUtf8(row.typed));
        EXPECT_EQ(form->Items(), row.items) << row.typed;
        EXPECT_EQ(PrintedWithoutData(form->Items()), row.printed) << row.typed;
        EXPECT_EQ(Chain().Count(), static_cast<int>(row.items.size()) + 1) << row.typed;
    }
    // A display name chosen from the list is one item.
    Open({MakeAddedItem(Sjis("様"))});
    Cell(0)->Combo()->setCurrentIndex(Cell(0)->Combo()->findText(QStringLiteral("<全角の空白>")));
    // The full-width space is stored as the escape &ZS, not as the character, so the item is
    // spelled out here.
    EXPECT_EQ(form->Items(), TStrings{"type=added;addedChar=&ZS"});
}

TEST_F(PutinSettingsFormTest, TheKindButtonsTurnAnItemIntoAnEmptyFieldOrText)
{
    Open({MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("様"))});
    // Pressing the button that is already down must not count as a change of kind, which would
    // empty the item.
    Cell(0)->FieldButton()->click();
    EXPECT_EQ(form->Items()[0], MakeFieldItem(Sjis("氏名"))) << "the kind it has already keeps the field";
    // A real change of kind drops the content: the fixed text 様 does not become a field name, and
    // further down the field 氏名 does not become a text.
    Cell(1)->FieldButton()->click();
    EXPECT_EQ(form->Items(), (TStrings{MakeFieldItem(Sjis("氏名")), MakeFieldItemFromText(AnsiString())}));
    EXPECT_FALSE(Cell(1)->Combo()->isEditable());
    EXPECT_EQ(Chain().Current(), 1);
    EXPECT_EQ(ShownPage(), 0);
    Cell(0)->FixedButton()->click();
    EXPECT_EQ(form->Items()[0], MakeAddedItem(AnsiString()));
    EXPECT_TRUE(Cell(0)->Combo()->isEditable());
    EXPECT_EQ(CellTexts(Chain()), (QStringList{"[固定]", "", ""}));
    // The chain still holds two items and shows three cells, but none has a field or characters,
    // so OK would hand over nothing.
    EXPECT_TRUE(form->SetItems().empty()) << "cells without a field or text hold nothing";
}

TEST_F(PutinSettingsFormTest, EditPutinFieldSettingsGivesTheItemsBackOnlyOnOkWithARow)
{
    const TStrings given{MakeFieldItem(Sjis("氏名"))};
    // Each row operates the dialog and gives the return value with the list the caller then holds.
    // OK on an empty row counts as no result, so the caller keeps its items just as after Cancel.
    const struct {
        const char* why;
        std::function<void(TPutinSettingsForm&)> act;
        bool result;
        TStrings items;
    } rows[] = {
        {"OK after an edit",
         [](TPutinSettingsForm& f) {
             f.Chain().Cell(1)->FixedButton()->click();
             // Entry 14 of the fixed texts is 様. The cell is fetched again because the button
             // press before has changed the chain.
             f.Chain().Cell(1)->Combo()->setCurrentIndex(14);
             f.OkButton()->click();
         },
         true, {MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("様"))}},
        {"Cancel after an edit",
         [](TPutinSettingsForm& f) {
             f.Chain().Cell(0)->DeleteButton()->click();
             f.CancelButton()->click();
         },
         false, given},
        {"OK on an empty row",
         [](TPutinSettingsForm& f) {
             f.Chain().Cell(0)->DeleteButton()->click();
             f.OkButton()->click();
         },
         false, given},
        {"OK with an empty cell made current", [](TPutinSettingsForm& f) {
             f.Chain().Cell(1)->FieldButton()->click();
             // Moves the only item one place to the right, leaving an empty cell in front of it;
             // OK drops that cell, so the result equals the given items.
             f.Chain().Cell(0)->MoveRightButton()->click();
             f.OkButton()->click();
         },
         true, given},
    };
    for (const auto& row : rows) {
        QString title;
        // Takes the place of the modal loop: the handler gets the dialog, operates it and returns.
        // The title is copied here because the dialog belongs to the call being tested.
        SetModalHandler([&](QDialog& dialog) {
            title = dialog.windowTitle();
            row.act(dynamic_cast<TPutinSettingsForm&>(dialog));
        });
        // A new copy for each row, as a successful call overwrites the list.
        TStrings items = given;
        EXPECT_EQ(EditPutinFieldSettings(items, Names()), row.result) << row.why;
        EXPECT_EQ(items, row.items) << row.why;
        EXPECT_EQ(title, QStringLiteral("差込オブジェクトの設定"));
    }
}

// The chain scrolls sideways once its cells outgrow the dialog; every caption fits whole.
TEST_F(PutinSettingsFormTest, EveryPageShowsItsCaptionsWhole)
{
    Open({MakeAddedItem(Sjis("〒")), ZipItem("郵便番号", "se"), MakeAddedItem("\r"), MakeFieldItem(Sjis("住所"))});
    PressFrame(1);
    SaveTestPicture(form->grab().toImage(), "putin-settings-form");
    // Opened again with fewer cells for the page checks, and the postal code item is made current
    // so that the format pages are shown.
    Open({MakeAddedItem(Sjis("〒")), ZipItem("郵便番号", "se")});
    PressFrame(1);
    for (int page = 0; page < form->Pages()->count(); ++page) {
        form->Pages()->setCurrentIndex(page);
        // The barcode page is measured with its second type chosen instead of the state in which
        // it opens.
        if (page == 5)
            form->Pages()->BarcodePage().Type->button(1)->click();
        // Lets pending layout and paint events run first; otherwise the texts could be measured
        // against the sizes of the previous page.
        QApplication::processEvents();
        SaveTestPicture(form->grab().toImage(), QString("putin-settings-page-%1").arg(page));
        EXPECT_TRUE(TextsFit(*form)) << page;
    }
}

} // namespace
