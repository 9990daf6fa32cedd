/*
 * Lets the user set up a new barcode on private copies, which Execute assigns back on OK. The
 * editing controls report to EditorChange, which changes m_barcode; UpdateControls then sets the
 * controls from it, except after typing in the code box. Setting controls raises the same signals
 * again, so m_updating tells EditorChange to ignore them. SetProperties has to fill the copies
 * before the dialog is shown, and Execute sees to that.
 */
#include "barcode/ui/CreateNumberingBarCodeDlg.h"

#include "barcode/BarcodeTables.h"
#include "barcode/BarcodeTypeOffer.h"
#include "barcode/ui/BarcodeGuidePictures.h"
#include "barcode/ui/BarcodeNumberingEdit.h"
#include "barcode/ui/BarcodeSizeWidgets.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/ui/TypedTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCreateNumberingBarCodeDlg::TCreateNumberingBarCodeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バーコード新規作成"));
    SetStandardFormFont(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName("CancelBtn");
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* left = new QVBoxLayout;
    // The group builders create the combo, the code box, the numbering controls, the spin and the
    // guide book, so they must run before the filling and connecting below.
    left->addWidget(NewTypeGroup());
    left->addWidget(NewSizeGroup());
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(NewGuideBook(), 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    // Rows follow the order of the type names, because EditorChange stores the row index as
    // BarType. Adding the first row makes it current, which is harmless here as the combo is not
    // connected yet.
    for (const AnsiString& name : BarcodeTypeNames())
        BarTypeCombo->addItem(SjisToQString(name));
    // Set before OnChange is assigned, so showing the start value does not rescale the record.
    WideRatioFracSpin->SetValue(InitialMagnification);
    connect(BarTypeCombo, &QComboBox::currentIndexChanged, this, [this] { EditorChange(BarTypeCombo); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { EditorChange(CodeEdit); });
    // For the check box, clicked comes from the user and not from setChecked, unlike
    // currentIndexChanged and textChanged, which code can also raise.
    connect(NumberingCheck, &QCheckBox::clicked, this, [this] { EditorChange(NumberingCheck); });
    connect(NumberingBtn, &QPushButton::clicked, this, [this] { EditorChange(NumberingBtn); });
    WideRatioFracSpin->OnChange = [this](TFracSpinEdit*) { EditorChange(WideRatioFracSpin); };
    BarTypeCombo->setFocus();
}

QWidget* TCreateNumberingBarCodeDlg::NewTypeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ﾊﾞｰｺｰﾄﾞ種類とｺｰﾄﾞ"), this);
    BarTypeCombo = new QComboBox(group);
    BarTypeCombo->setObjectName("BarTypeCombo");
    CodeEdit = new QLineEdit(group);
    CodeEdit->setObjectName("CodeEdit");
    NumberingCheck = new QCheckBox(QStringLiteral("ﾅﾝﾊﾞﾘﾝｸﾞを使用"), group);
    NumberingCheck->setObjectName("NumberingCheck");
    NumberingBtn = new QPushButton(QStringLiteral("設定..."), group);
    NumberingBtn->setObjectName("NumberingBtn");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("種類"), group), 0, 0);
    grid->addWidget(BarTypeCombo, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ｺｰﾄﾞ"), group), 1, 0);
    grid->addWidget(CodeEdit, 1, 1, 1, 2);
    grid->addWidget(NumberingCheck, 2, 1);
    grid->addWidget(NumberingBtn, 2, 2);
    return group;
}

QWidget* TCreateNumberingBarCodeDlg::NewSizeGroup()
{
    return NewBarcodeMagnificationGroup(this, WideRatioFracSpin);
}

QWidget* TCreateNumberingBarCodeDlg::NewGuideBook()
{
    BarSizeGuideNoteBook = NewBarcodeGuideBook(this);
    return BarSizeGuideNoteBook;
}

void TCreateNumberingBarCodeDlg::SetProperties(const TBarcodeProperty& barcode, const TRectProperty& rect)
{
    m_barcode.Assign(barcode);
    m_rect.Assign(rect);
    UpdateControls();
}

bool TCreateNumberingBarCodeDlg::Execute(TBarcodeProperty& barcode, TRectProperty& rect)
{
    SetProperties(barcode, rect);
    // Leaving here on Cancel skips both assignments, so the caller's properties keep their values.
    if (ExecuteModal(*this) != QDialog::Accepted)
        return false;
    barcode.Assign(m_barcode);
    rect.Assign(m_rect);
    return true;
}

void TCreateNumberingBarCodeDlg::EditorChange(QObject* control)
{
    if (m_updating)
        return;
    TBarcodeRecord& record = m_barcode.BarcodeRecord;
    if (control == BarTypeCombo) {
        // A combo without a current row answers -1, which the cast would turn into 255; the clamp
        // gives type 0 instead.
        record.BarType = static_cast<uint8_t>(std::max(0, BarTypeCombo->currentIndex()));
        record.SetTypeDefaults();
        // A new object starts with the check method and letters its symbology offers.
        record = InLineWithType(record);
    } else if (control == WideRatioFracSpin) {
        record.SetMagnification(WideRatioFracSpin->Value());
    } else if (control == CodeEdit) {
        m_barcode.Text = TakeTypedBoxText(*CodeEdit, CodeEdit->text(), QStringLiteral("ｺｰﾄﾞ"));
        // Typing affects neither the type nor the numbering state, so no other control needs a
        // refresh.
        return;
    } else if (control == NumberingCheck) {
        m_barcode.Numbering = NumberingCheck->isChecked();
    } else if (control == NumberingBtn) {
        EditBarcodeNumbering(m_barcode, this);
    }
    UpdateControls();
}

void TCreateNumberingBarCodeDlg::UpdateControls()
{
    // Held until the end of the method, since the combo and the code box signal changes made from
    // here as well.
    m_updating = true;
    const int type = m_barcode.BarcodeRecord.BarType;
    // A type beyond the table shows no row at all. The maximum length below makes the same test
    // before it indexes BarcodeMaxLength, so such a type gets the numbering length of 255.
    BarTypeCombo->setCurrentIndex(type < BarcodeTypeCount ? type : -1);
    BarSizeGuideNoteBook->setCurrentIndex(BarcodeGuidePage(type));
    const int maxLength =
        m_barcode.Numbering || type >= BarcodeTypeCount ? NumberingMaxLength : BarcodeMaxLength[static_cast<size_t>(type)];
    // The limit goes in before the text, so the box does the cutting. If numbering is switched off
    // for a type with a maximum of 13, a format of 20 characters shrinks to 13, and the code below
    // copies that back because EditorChange is ignoring signals.
    CodeEdit->setMaxLength(maxLength);
    const QString text = SjisToQString(m_barcode.Text);
    // Setting a text moves the cursor to the end, so an equal text is left alone.
    if (CodeEdit->text() != text)
        CodeEdit->setText(text);
    // A text cut to a shorter maximum is what the object keeps.
    if (CodeEdit->text() != text)
        m_barcode.Text = TakeTypedBoxText(*CodeEdit, CodeEdit->text(), QStringLiteral("ｺｰﾄﾞ"));
    NumberingCheck->setChecked(m_barcode.Numbering);
    NumberingBtn->setEnabled(m_barcode.Numbering);
    m_updating = false;
}

bool ExecuteCreateBarcodeDlg(TBarcodeProperty& barcode, TRectProperty& rect, QWidget* parent)
{
    TCreateNumberingBarCodeDlg dialog(parent);
    return dialog.Execute(barcode, rect);
}
