// "差込項目選択": the kinds, the fields each lists, OK's check and what the properties hold after it.

#include "MergeToolFixture.h"

#include "barcode/BarcodeProperty.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/ui/FanAngleDial.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/PutinIllustCreator.h"
#include "mergefields/PutinPlugins.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/ui/PutinItemMenus.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The enum value serves as the index into the radio buttons, so TPutinKind must keep the order of
// the captions: text, barcode, image, arc text. Going through click() runs the handlers a user's
// click would run; Qt ignores click() on a disabled button, so the kind has to be enabled for this
// to do anything.
void ClickKind(TPutinSelectDlg& dialog, TPutinKind kind)
{
    dialog.PutinKind->Buttons()[static_cast<size_t>(kind)]->click();
}

TEST_F(MergeToolTest, ChooserStartsOnTheTextKindWithTheStandardSize)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    // The dialog works on these objects directly, so they are declared before it and outlive it.
    TPutinSelectDlg dialog(putin, barcode, arc, *Face);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("差込項目選択"));
    EXPECT_EQ(dialog.Kind(), TPutinKind::Text);
    EXPECT_EQ(dialog.PageControl->currentIndex(), 0);
    // This order is what ClickKind relies on, and it is also the order of the pages in
    // PageControl.
    EXPECT_EQ(dialog.PutinKind->Items(), (QStringList{"文    字", "ﾊﾞｰｺｰﾄﾞ", "画    像", "扇形文字"}));
    EXPECT_TRUE(dialog.PutinKind->Buttons()[3]->isEnabled());
    ASSERT_EQ(dialog.BarTypeCombo->count(), 10);
    EXPECT_EQ(dialog.BarTypeCombo->itemText(0), QStringLiteral("JAN8"));
    EXPECT_EQ(dialog.BarTypeCombo->itemText(9), QStringLiteral("郵便局ｶｽﾀﾏｺｰﾄﾞ"));
    // 1000 is the standard size, so twice the size is 2000.
    EXPECT_EQ(dialog.WideRatioFracSpin->Value(), 1000);
    // The picture field 写真 is held back from the text list; it shows up under the image kind only.
    EXPECT_EQ(Listed(*dialog.CharFieldList), (QStringList{"氏名", "金額"}));
    // Already set by the constructor, before any kind has been clicked.
    EXPECT_EQ(putin.AcceptedCategories, TPutinProperty::TextCategories);
}

TEST_F(MergeToolTest, EachKindListsItsFieldsAndStartsFromAPlainBinding)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    TPutinSelectDlg dialog(putin, barcode, arc, *Face);
    // The second button switches from picking a field to writing a macro, which is what makes
    // putin.Macro true below.
    dialog.CharSelector->Buttons()[1]->click();
    dialog.Char_MacroWizMemo->setPlainText(QStringLiteral("FLD(\"氏名\")"));
    // The property follows the page while the dialog is open, without OK. Both are asserted first
    // because the checks after the kind change would prove nothing if no macro had been there to
    // drop.
    ASSERT_TRUE(putin.Macro);
    ASSERT_FALSE(putin.MacroLines.empty());

    ClickKind(dialog, TPutinKind::Image);
    EXPECT_EQ(dialog.PageControl->currentIndex(), 2);
    EXPECT_EQ(Listed(*dialog.ImageFieldList), QStringList{"写真"});
    EXPECT_EQ(putin.AcceptedCategories, TPutinProperty::ImageCategories);
    EXPECT_FALSE(putin.Macro);
    EXPECT_TRUE(putin.MacroLines.empty()) << "the macro typed on the text page stays behind";

    ClickKind(dialog, TPutinKind::Barcode);
    EXPECT_EQ(dialog.PageControl->currentIndex(), 1);
    EXPECT_EQ(Listed(*dialog.BarFieldList), (QStringList{"氏名", "金額"}));
    // A kind entered afresh starts on the field choice with an empty macro memo, whatever was set
    // on the page left behind.
    EXPECT_EQ(dialog.BarSelector->ItemIndex(), 0);
    EXPECT_TRUE(dialog.Bar_MacroWizMemo->toPlainText().isEmpty());
    // Tells whether the free-editing page sits in a given panel by its GuideBox child. Only direct
    // children count, so a box nested deeper in the panel is not taken for it.
    const auto freeEditingPageIn = [](QWidget* panel) {
        return panel->findChild<QWidget*>(QStringLiteral("GuideBox"), Qt::FindDirectChildrenOnly) != nullptr;
    };
    // Every wizard is offered, the free-editing page first.
    ASSERT_EQ(dialog.Bar_MacroWizTab->count(), 6);
    EXPECT_EQ(dialog.Bar_MacroWizTab->tabText(dialog.Bar_MacroWizTab->currentIndex()), QStringLiteral("ﾏｸﾛ編集"));
    // The two checks belong together: the page has to be in the barcode panel and gone from the
    // text panel, so it is moved between them and not duplicated.
    EXPECT_TRUE(freeEditingPageIn(dialog.Bar_MacroWizPanel)) << "the barcode page borrows the free-editing page";
    EXPECT_FALSE(freeEditingPageIn(dialog.Char_MacroWizPanel));

    // Gives the barcode page a macro of its own, so that the next change of kind again has
    // something to clear.
    dialog.BarSelector->Buttons()[1]->click();
    dialog.Bar_MacroWizMemo->setPlainText(QStringLiteral("FLD(\"金額\")"));
    ASSERT_TRUE(putin.Macro);
    ClickKind(dialog, TPutinKind::ArcText);
    EXPECT_EQ(dialog.PageControl->currentIndex(), 3);
    EXPECT_EQ(Listed(*dialog.FanShapedCharFieldList), (QStringList{"氏名", "金額"}));
    EXPECT_EQ(putin.AcceptedCategories, TPutinProperty::TextCategories);
    EXPECT_FALSE(putin.Macro);
    EXPECT_TRUE(dialog.FanShapedChar_MacroWizMemo->toPlainText().isEmpty());
}

// A text field the binding names as an image link gives pictures: the image page lists it,
// with the image field, and so does the merge image menu (差込画像).
TEST_F(MergeToolTest, TheImagePageAndTheImageMenuListTheSamePictureFields)
{
    // The binding is extended before the dialog is built, so the chooser and the menu both work
    // from the same fields.
    TPutinInfo* binding = Sheet->FindExtension<TSheetPutinExt>()->PutinInfo();
    // The cast is not checked at run time; it relies on the fixture's binding holding a TEasySQL.
    // The field itself is plain text (ftString), and only the link set on the next line, under the
    // same Shift-JIS name, turns it into a source of pictures.
    static_cast<TEasySQL&>(*binding->SQLSetting).FieldList.Add(Sjis("画像"), ftString, nullptr);
    binding->SetImageLinkField(0, Sjis("画像"));
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    TPutinSelectDlg dialog(putin, barcode, arc, *Face);
    ClickKind(dialog, TPutinKind::Image);
    EXPECT_EQ(Listed(*dialog.ImageFieldList), (QStringList{"写真", "画像"}));
    QStringList menu;
    // The menu entries carry Shift-JIS names, which are converted before they are compared with
    // the list's texts.
    for (const TFieldMenuEntry& entry : FieldMenuEntries(binding, true))
        menu << SjisToQString(entry.Name);
    EXPECT_EQ(menu, (QStringList{"写真", "画像"}));
    ClickKind(dialog, TPutinKind::Text);
    EXPECT_EQ(Listed(*dialog.CharFieldList), (QStringList{"氏名", "金額", "画像"})) << "a link is text too";
}

TEST_F(MergeToolTest, ArcTextPageSetsTheBaseAngleInTenthsBySpinAndDial)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    // Set before the chooser opens and different from zero, so the first checks can tell a value
    // read from the property from a default.
    arc.BaseAngle = 450;
    // The lambda is handed over first and acts on the chooser that ExecutePutinSelectDlg opens
    // further down; what it leaves in the properties is checked after that call returns.
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        ClickKind(dialog, TPutinKind::ArcText);
        // Lets the page just shown be laid out before its texts are measured and the picture is
        // taken.
        QApplication::processEvents();
        EXPECT_TRUE(TextsFit(dialog));
        SaveScreenshot(dialog, QStringLiteral("PutinSelectDlg_arc_text"));
        TFracSpinEdit& spin = *dialog.BaseAngleSpin;
        EXPECT_EQ(spin.Value(), 450) << "starts from the property";
        EXPECT_EQ(dialog.PaintBox->Angle(), 450);
        // Angles are in tenths of a degree, so the range is one full turn either way.
        EXPECT_EQ(spin.MinValue(), -3600);
        EXPECT_EQ(spin.MaxValue(), 3600);
        // One step is a whole degree: 450 becomes 460, and the dial follows along with the
        // property.
        spin.SpinUp(0);
        EXPECT_EQ(arc.BaseAngle, 460) << "the spin writes the property";
        EXPECT_EQ(dialog.PaintBox->Angle(), 460);
        TFanAngleDialBox& dial = *dialog.PaintBox;
        // The dial counts clockwise from the top: right is 900, bottom 1800, top 0. The points are
        // derived from the dial's current size and lie just inside its edge, so they hold for
        // whatever size the layout gives it.
        const struct {
            QPoint at;
            int32_t angle;
        } presses[] = {{{dial.width() - 2, dial.height() / 2}, 900},
                       {{dial.width() / 2, dial.height() - 2}, 1800},
                       {{dial.width() / 2, 1}, 0}};
        for (const auto& p : presses) {
            QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, p.at);
            EXPECT_EQ(spin.Value(), p.angle);
            EXPECT_EQ(arc.BaseAngle, p.angle);
        }
        // The loop ends at 0, so the right edge is pressed once more. The 900 expected after OK
        // then differs both from the starting 450 and from zero.
        QTest::mousePress(&dial, Qt::LeftButton, Qt::NoModifier, {dial.width() - 2, dial.height() / 2});
        dialog.FanShapedCharFieldList->setCurrentRow(1);
        dialog.OKBtn->click();
    });
    // Classes are compared by address, so the answer must be the very class object and not merely
    // an equal one.
    EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, &arc, *Face), &TDrawPutinFanShapedChar::StaticClass());
    EXPECT_EQ(arc.BaseAngle, 900);
    EXPECT_EQ(SjisToUtf8(putin.FieldName), "金額");
    EXPECT_EQ(putin.AcceptedCategories, TPutinProperty::TextCategories);
}

TEST_F(MergeToolTest, GuidePageFollowsTheBarcodeType)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    TPutinSelectDlg dialog(putin, barcode, arc, *Face);
    // Indexed by barcode type, giving the guide page. Several types share one: 0, 1, 6 and 7 use
    // the JAN/UPC page, 4 and 8 the Code128 page, while type 9 has the JPC page to itself.
    const int pages[10] = {0, 0, 1, 2, 3, 4, 0, 0, 4, 5};
    const char* names[6] = {"JAN/UPC", "ITF", "NW7", "Code39", "Code128", "JPC"};
    // Qt's combo box signals only when its index really changes. Counting down makes every step
    // after the first a change, and type 0 is reached from 1 instead of being set where it may
    // already stand.
    for (int type = 9; type >= 0; --type) {
        SCOPED_TRACE(type);
        dialog.BarTypeCombo->setCurrentIndex(type);
        EXPECT_EQ(dialog.BarSizeGuideNoteBook->currentIndex(), pages[type]);
        EXPECT_EQ(dialog.BarSizeGuideNoteBook->tabText(pages[type]), QString::fromUtf8(names[pages[type]]));
    }
}

// One row of the OK test. The rows are filled by position, so the order of the members matters.
// FieldRow counts within the list of the row's own kind, and BarType is both the combo index and
// the value expected in the record.
struct TChooseCase {
    const char* Why;
    TPutinKind Kind;
    int FieldRow;
    int BarType;
    int32_t Magnification;
    QString Field;
};

TEST_F(MergeToolTest, OkAnswersTheKindsClassWithTheChosenField)
{
    // The text and image classes are taken from the plugin tables, so the test expects whatever is
    // registered there.
    const TDrawObjClass* text = DrawPutinPlugins().PutinClass;
    const TDrawObjClass* image = DrawPutinIllustPlugins().IllustClass;
    const TChooseCase cases[] = {
        {"text bound to the second field", TPutinKind::Text, 1, 0, 1000, "金額"},
        {"barcode: ITF at twice the size", TPutinKind::Barcode, 0, 2, 2000, "氏名"},
        {"image: the one picture field", TPutinKind::Image, 0, 0, 1000, "写真"},
        {"text: a barcode type chosen is written anyway", TPutinKind::Text, 0, 5, 1500, "氏名"},
    };
    // Runs parallel to cases by index; a row added there needs its class here.
    const TDrawObjClass* expected[] = {text, &TDrawPutinBarcode::StaticClass(), image, text};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TChooseCase& c = cases[i];
        SCOPED_TRACE(c.Why);
        TPutinProperty putin;
        TBarcodeProperty barcode;
        ActOnChooser([&](TPutinSelectDlg& dialog) {
            ClickKind(dialog, c.Kind);
            // Anything but text and barcode falls through to the image list, so an arc text row
            // would need a branch of its own.
            QListWidget* list = c.Kind == TPutinKind::Text      ? dialog.CharFieldList
                                : c.Kind == TPutinKind::Barcode ? dialog.BarFieldList
                                                                : dialog.ImageFieldList;
            list->setCurrentRow(c.FieldRow);
            // Set for every kind, not just the barcode: the last row picks type 5 at 1500 under
            // the text kind and still expects both in the barcode record.
            dialog.BarTypeCombo->setCurrentIndex(c.BarType);
            dialog.WideRatioFracSpin->SetValue(c.Magnification);
            dialog.OKBtn->click();
        });
        EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, nullptr, *Face), expected[i]);
        EXPECT_EQ(SjisToQString(putin.FieldName), c.Field);
        EXPECT_FALSE(putin.Macro);
        // The expected record is built by the record's own rules instead of fixed numbers. The
        // type comes first because the defaults depend on it. The ITF row, for example, takes the
        // defaults of type 2 and then the magnification 2000.
        TBarcodeRecord standard;
        standard.BarType = static_cast<uint8_t>(c.BarType);
        standard.SetTypeDefaults();
        standard.SetMagnification(c.Magnification);
        EXPECT_EQ(barcode.BarcodeRecord.BarType, c.BarType);
        EXPECT_EQ(barcode.BarcodeRecord.BarLength.Value, standard.BarLength.Value);
        EXPECT_EQ(barcode.BarcodeRecord.StChar, standard.StChar) << "the type's own start letter";
        EXPECT_EQ(barcode.BarcodeRecord.FontSize, standard.FontSize);
        EXPECT_TRUE(Messages->Shown.empty());
    }
}

// One row of the wizard test. ChosenType is what the combo is set to and Type is what the record
// must hold after OK; they differ where the wizard decides, as with the customer barcode, chosen
// as 4 and stored as 9. Edit and Text are both null when nothing is typed.
struct TWizardTypeCase {
    const char* Why;
    const char* Wizard; // its title
    const char* Edit;   // typed into, when given
    const char* Text;
    int ChosenType;
    int Type;
};

// OK of the chooser runs the barcode wizard's own OK, which decides the type.
TEST_F(MergeToolTest, OkTakesTheBarcodeTypeTheWizardShownDecides)
{
    const TWizardTypeCase cases[] = {
        {"the customer barcode", "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ", "Customer_FieldNamesCombo", "氏名", 4, 9},
        {"JAN-8 by its four-digit maker code", "JAN(8桁)ﾊﾞｰｺｰﾄﾞ", "Jan8_MakerEdit", "1234", 4, 0},
        {"JAN-13 by its five-digit maker code", "JAN(13桁)ﾊﾞｰｺｰﾄﾞ", "Jan13_MakerEdit", "12345", 4, 1},
        {"EAN-128 leaves the type chosen", "EAN128ﾊﾞｰｺｰﾄﾞ", "Ean128_Fields1", "氏名", 4, 4},
        {"a JAN wizard without its codes leaves it too", "JAN(13桁)ﾊﾞｰｺｰﾄﾞ", nullptr, nullptr, 3, 3},
    };
    for (const TWizardTypeCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TPutinProperty putin;
        TBarcodeProperty barcode;
        ActOnChooser([&](TPutinSelectDlg& dialog) {
            ClickKind(dialog, TPutinKind::Barcode);
            dialog.BarSelector->Buttons()[1]->click();
            QWidget* page = OpenWizard(*dialog.Bar_MacroWizTab, *dialog.Bar_MacroWizCombo, *dialog.Bar_MacroWizPanel,
                                       "ﾊﾞｰｺｰﾄﾞ", c.Wizard);
            // A failed ASSERT leaves only this lambda, not the test, so the checks after
            // ExecutePutinSelectDlg still run.
            ASSERT_NE(page, nullptr);
            if (c.Edit) {
                TypeOnPage(*page, c.Edit, c.Text);
                EXPECT_FALSE(dialog.Bar_MacroWizMemo->toPlainText().isEmpty());
            }
            // Chosen after the typing, so a different type in the record must come from OK and not
            // from something the wizard did while it was being filled in.
            dialog.BarTypeCombo->setCurrentIndex(c.ChosenType);
            // Without the wizard's macro, one of the user's own lets OK close.
            if (dialog.Bar_MacroWizMemo->toPlainText().isEmpty())
                dialog.Bar_MacroWizMemo->setPlainText(QStringLiteral("FLD(\"氏名\")"));
            dialog.OKBtn->click();
        });
        EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, nullptr, *Face), &TDrawPutinBarcode::StaticClass());
        // The binding stays a macro, whether the wizard wrote it or the fallback text did.
        EXPECT_TRUE(putin.Macro);
        EXPECT_EQ(barcode.BarcodeRecord.BarType, c.Type);
        EXPECT_TRUE(Messages->Shown.empty());
    }
}

// Every wizard page, shown where the chooser shows it, fits its panel.
TEST_F(MergeToolTest, EveryWizardPageFitsTheChooser)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arc;
    TPutinSelectDlg dialog(putin, barcode, arc, *Face);
    // This dialog is not run through ExecutePutinSelectDlg, so it has to be shown here for its
    // pages to be laid out and measured.
    dialog.show();
    dialog.CharSelector->Buttons()[1]->click();
    QTabBar* tabs = dialog.Char_MacroWizTab;
    int pages = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // The count is read anew on each pass, since the entries belong to the tab just selected.
        for (int entry = 0; entry < dialog.Char_MacroWizCombo->count(); ++entry) {
            dialog.Char_MacroWizCombo->setCurrentIndex(entry);
            QApplication::processEvents();
            SCOPED_TRACE(dialog.Char_MacroWizCombo->currentText().toStdString());
            EXPECT_TRUE(TextsFit(dialog));
            if (dialog.Char_MacroWizCombo->currentText() == QStringLiteral("数値の加算・減算"))
                SaveScreenshot(dialog, "putin-select-number-wizard");
            ++pages;
        }
    }
    // Guards the loops themselves: with empty tabs or combos they would check nothing and still
    // pass.
    EXPECT_EQ(pages, 21);
}

TEST_F(MergeToolTest, OkWithoutAFieldSaysSoAndStaysOpen)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    bool stayedOpen = false;
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        ClickKind(dialog, TPutinKind::Image);
        // Changed before the refused OK, to see that the choice survives it and is written by the
        // OK that succeeds.
        dialog.BarTypeCombo->setCurrentIndex(3);
        dialog.OKBtn->click();
        // Has to be read between the two OKs, as the second one closes the dialog. It is kept in
        // an outer variable and checked once the call has returned.
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted && !dialog.ChosenClass();
        dialog.ImageFieldList->setCurrentRow(0);
        dialog.OKBtn->click();
    });
    EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, nullptr, *Face), DrawPutinIllustPlugins().IllustClass);
    EXPECT_TRUE(stayedOpen);
    // Exactly one message: the first OK raised it, and the second, with a field selected, raised
    // none.
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(Messages->Shown[0].Text), "フィールドを選択してください");
    EXPECT_EQ(barcode.BarcodeRecord.BarType, 3);
}

TEST_F(MergeToolTest, ImageKindWithoutBindingListsNothingAndRefusesOk)
{
    // Taken away before the chooser opens, so there is no source of fields at all and no row that
    // could satisfy OK.
    Sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(nullptr);
    TPutinProperty putin;
    TBarcodeProperty barcode;
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        ClickKind(dialog, TPutinKind::Image);
        EXPECT_EQ(dialog.ImageFieldList->count(), 0);
        dialog.OKBtn->click();
    });
    // A chooser that ends without an accepted OK answers null.
    EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, nullptr, *Face), nullptr);
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(Messages->Shown[0].Text), "フィールドを選択してください");
}

TEST_F(MergeToolTest, CancelAnswersNoneAndLeavesTheBarcodeAlone)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    // A copy by value, so it keeps the state from before the dialog.
    const TBarcodeRecord before = barcode.BarcodeRecord;
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        // A field is selected so that OK would have succeeded; the null answer is then due to
        // Cancel alone.
        dialog.CharFieldList->setCurrentRow(0);
        dialog.BarTypeCombo->setCurrentIndex(4);
        dialog.CancelBtn->click();
    });
    EXPECT_EQ(ExecutePutinSelectDlg(putin, barcode, nullptr, *Face), nullptr);
    // The whole record is compared, so type 4 picked in the combo must not have reached it. The
    // putin property is left out of the check because the dialog already writes to it while open.
    EXPECT_EQ(barcode.BarcodeRecord, before);
    EXPECT_TRUE(Messages->Shown.empty());
}

} // namespace
