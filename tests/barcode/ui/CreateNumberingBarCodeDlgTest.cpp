// "バーコード新規作成": the symbology, data and magnification it sets, its guide pages, and
// OK and Cancel on the caller's properties.

#include "barcode/BarcodeTables.h"
#include "barcode/ui/BarcodeGuidePictures.h"
#include "barcode/ui/CreateNumberingBarCodeDlg.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "support/PixelSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The combo index is the numeric value of TBarcodeType, which is why callers cast the enum
// straight to int.
void ChooseType(TCreateNumberingBarCodeDlg& dialog, int type)
{
    dialog.BarTypeCombo->setCurrentIndex(type);
}

TEST(CreateNumberingBarCodeDlg, CaptionTextsAndStartState)
{
    TCreateNumberingBarCodeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バーコード新規作成"));
    EXPECT_EQ(dialog.NumberingCheck->text(), QStringLiteral("ﾅﾝﾊﾞﾘﾝｸﾞを使用"));
    EXPECT_EQ(dialog.NumberingBtn->text(), QStringLiteral("設定..."));
    EXPECT_EQ(dialog.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(dialog.WideRatioFracSpin->Value(), 1000);
    // The counts are asserted, not just expected, so a short list ends the test before entry 9 or
    // a page tab is looked up.
    ASSERT_EQ(dialog.BarTypeCombo->count(), BarcodeTypeCount);
    EXPECT_EQ(dialog.BarTypeCombo->itemText(9), QStringLiteral("郵便局ｶｽﾀﾏｺｰﾄﾞ"));
    ASSERT_EQ(dialog.BarSizeGuideNoteBook->count(), 6);
    const char* const pages[] = {"JAN/UPC", "ITF", "NW7", "Code39", "Code128", "JPC"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.BarSizeGuideNoteBook->tabText(i), QString::fromLatin1(pages[i]));
}

TEST(CreateNumberingBarCodeDlg, TypeChoosesItsGuidePageAndDefaults)
{
    // The guide page expected for each type, indexed by the type's number. Several types share a
    // page: 0, 1, 6 and 7 open page 0, types 4 and 8 open page 4, and type 9 alone opens page 5.
    const int pages[BarcodeTypeCount] = {0, 0, 1, 2, 3, 4, 0, 0, 4, 5};
    TCreateNumberingBarCodeDlg dialog;
    dialog.SetProperties(TBarcodeProperty(), TRectProperty());
    // Goes from the last type down to 0. A QComboBox signals only when its index really changes,
    // and here two steps never choose the same index.
    for (int type = BarcodeTypeCount - 1; type >= 0; --type) {
        SCOPED_TRACE(type);
        ChooseType(dialog, type);
        EXPECT_EQ(dialog.Barcode().BarcodeRecord.BarType, type);
        EXPECT_EQ(dialog.BarSizeGuideNoteBook->currentIndex(), pages[type]);
        EXPECT_EQ(dialog.Barcode().BarcodeRecord.BarLength.Value, BarcodeDefaults[type].BarLength);
        EXPECT_EQ(dialog.Barcode().BarcodeRecord.NarrowSize.Value, BarcodeDefaults[type].NarrowSize);
    }
}

TEST(CreateNumberingBarCodeDlg, MagnificationScalesTheStandardSize)
{
    TCreateNumberingBarCodeDlg dialog;
    dialog.SetProperties(TBarcodeProperty(), TRectProperty());
    ChooseType(dialog, static_cast<int>(TBarcodeType::Jan13));
    dialog.WideRatioFracSpin->SetValue(2000);
    // The handler is called by hand with the control as its sender, so the result does not depend
    // on SetValue reporting the change itself.
    dialog.WideRatioFracSpin->OnChange(dialog.WideRatioFracSpin);
    const TBarcodeRecord& r = dialog.Barcode().BarcodeRecord;
    // 2000 is twice the 1000 the control starts with. Lengths are in hundredths of a millimetre,
    // so 4572 and 66 are double the 22.86 mm height and 0.33 mm narrow bar of a JAN symbol at
    // normal size.
    EXPECT_EQ(r.BarLength.Value, 4572);
    EXPECT_EQ(r.NarrowSize.Value, 66);
    EXPECT_EQ(r.FontSize, 20);
}

// One row of the length test: the type to choose, whether numbering is switched on, and the
// maximum length the code edit must then have.
struct TLengthCase {
    TBarcodeType Type;
    bool Numbering;
    int MaxLength;
};

// Jan8 is listed twice to show the effect of numbering: 8 characters without it, 255 with it.
// Code39 has 255 even without numbering.
const TLengthCase kLengthCases[] = {
    {TBarcodeType::Jan8, false, 8},   {TBarcodeType::Jan8, true, 255},  {TBarcodeType::Jan13, false, 13},
    {TBarcodeType::UpcE, false, 12},  {TBarcodeType::Code39, false, 255}, {TBarcodeType::CustomerBarcode, false, 20},
};

TEST(CreateNumberingBarCodeDlg, CodeEditTakesTheTypesLengthOr255WithNumbering)
{
    for (const TLengthCase& c : kLengthCases) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        // A new dialog for each row, because click() toggles the check box: in a reused dialog a
        // second click would switch numbering off again.
        TCreateNumberingBarCodeDlg dialog;
        dialog.SetProperties(TBarcodeProperty(), TRectProperty());
        ChooseType(dialog, static_cast<int>(c.Type));
        if (c.Numbering)
            dialog.NumberingCheck->click();
        EXPECT_EQ(dialog.CodeEdit->maxLength(), c.MaxLength);
        EXPECT_EQ(dialog.NumberingBtn->isEnabled(), c.Numbering);
        EXPECT_EQ(dialog.Barcode().Numbering, c.Numbering);
    }
}

TEST(CreateNumberingBarCodeDlg, TypedCodeIsTheDataText)
{
    TCreateNumberingBarCodeDlg dialog;
    dialog.SetProperties(TBarcodeProperty(), TRectProperty());
    ChooseType(dialog, static_cast<int>(TBarcodeType::Code39));
    dialog.CodeEdit->setText(QStringLiteral("AB-12"));
    EXPECT_EQ(dialog.Barcode().Text, "AB-12");
    // A shorter maximum cuts the text, and the object keeps what is shown.
    ChooseType(dialog, static_cast<int>(TBarcodeType::Jan8));
    // QLineEdit applies its maximum to text set by the program too. Of these ten characters the
    // first eight stay, and the property must hold the same eight.
    dialog.CodeEdit->setText(QStringLiteral("4901234567"));
    EXPECT_EQ(dialog.Barcode().Text, "49012345");
}

// Runs the dialog on the properties and presses button once it is shown.
bool RunAndPress(TBarcodeProperty& barcode, TRectProperty& rect, bool ok)
{
    // Installed before the dialog is run, since ExecuteCreateBarcodeDlg answers only once the
    // dialog has ended. The handler plays the user: it changes both the text and the
    // magnification, then ends the dialog with the chosen button.
    SetModalHandler([ok](QDialog& shown) {
        auto* dialog = qobject_cast<TCreateNumberingBarCodeDlg*>(&shown);
        // Inside the lambda a failed assertion leaves only the handler, not RunAndPress or the
        // test.
        ASSERT_TRUE(dialog);
        dialog->CodeEdit->setText(QStringLiteral("9999"));
        dialog->WideRatioFracSpin->SetValue(1500);
        dialog->WideRatioFracSpin->OnChange(dialog->WideRatioFracSpin);
        (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
    });
    const bool answer = ExecuteCreateBarcodeDlg(barcode, rect);
    // Removed again so that a dialog opened later is not answered by this handler.
    SetModalHandler({});
    return answer;
}

// Makes the same edits with both endings. The rectangle has to survive either way, while text and
// record change only after OK.
TEST(CreateNumberingBarCodeDlg, OkCopiesBackCancelLeavesAlone)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TBarcodeProperty barcode;
        barcode.Text = "1";
        TRectProperty rect;
        rect.Rect = TCoordRect(10, 20, 3000, 4000);
        const TBarcodeRecord before = barcode.BarcodeRecord;
        // The expected record comes from applying the same magnification of 1500 to a copy of the
        // starting record, so the comparison covers the whole record and not just the sizes.
        TBarcodeRecord enlarged = before;
        enlarged.SetMagnification(1500);
        EXPECT_EQ(RunAndPress(barcode, rect, ok), ok);
        EXPECT_EQ(rect.Rect, TCoordRect(10, 20, 3000, 4000));
        EXPECT_EQ(barcode.Text, ok ? "9999" : "1");
        EXPECT_EQ(barcode.BarcodeRecord, ok ? enlarged : before);
    }
}

TEST(CreateNumberingBarCodeDlg, ScreenshotsOfEveryGuidePage)
{
    TCreateNumberingBarCodeDlg dialog;
    dialog.SetProperties(TBarcodeProperty(), TRectProperty());
    dialog.show();
    for (int page = 0; page < BarcodeGuidePageCount; ++page) {
        const QImage picture = BarcodeGuidePicture(page);
        // Something is drawn: dark bars on the white picture.
        int dark = 0;
        // Each comparison adds 1 for a pixel with a grey value below 100 on the scale of 0 to 255,
        // so dark is a pixel count.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        // Expected rather than asserted, so a page with too few dark pixels still gets its
        // screenshot and the remaining pages are still checked.
        EXPECT_GT(dark, 200) << page;
        dialog.BarSizeGuideNoteBook->setCurrentIndex(page);
        SaveTestPicture(dialog.grab().toImage(), QString("create-barcode-dialog-%1").arg(page));
    }
}

} // namespace
