#include "barcode/ui/CreateNumberingBarCodeDlg.h"

#include "barcode/BarcodeTables.h"
#include "barcode/BarcodeTypeOffer.h"
#include "barcode/ui/BarcodeGuidePictures.h"
#include "barcode/ui/BarcodeNumberingEdit.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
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
    left->addWidget(NewTypeGroup());
    left->addWidget(NewSizeGroup());
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(NewGuideBook(), 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    for (const AnsiString& name : BarcodeTypeNames())
        BarTypeCombo->addItem(SjisToQString(name));
    WideRatioFracSpin->SetValue(InitialMagnification);
    connect(BarTypeCombo, &QComboBox::currentIndexChanged, this, [this] { EditorChange(BarTypeCombo); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { EditorChange(CodeEdit); });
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
    auto* group = new QGroupBox(QStringLiteral("簡易設定"), this);
    WideRatioFracSpin = new TFracSpinEdit(group);
    WideRatioFracSpin->setObjectName("WideRatioFracSpin");
    WideRatioFracSpin->SetFraction(3);
    WideRatioFracSpin->SetMinValue(100);
    WideRatioFracSpin->SetMaxValue(10000);
    WideRatioFracSpin->SetSpinOptions({TFracSpinOption::fsBaseSpin, TFracSpinOption::fsFrac1Spin});
    WideRatioFracSpin->setMinimumSize(90, 22);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("標準ｻｲｽﾞの"), group));
    row->addWidget(WideRatioFracSpin);
    row->addWidget(new QLabel(QStringLiteral("倍にする"), group));
    row->addStretch();
    auto* column = new QVBoxLayout(group);
    column->addLayout(row);
    auto* note = new QLabel(QStringLiteral("ﾊﾞｰの幅、高さを倍率で指定できます。"), group);
    note->setWordWrap(true);
    column->addWidget(note);
    return group;
}

QWidget* TCreateNumberingBarCodeDlg::NewGuideBook()
{
    BarSizeGuideNoteBook = new QTabWidget(this);
    BarSizeGuideNoteBook->setObjectName("BarSizeGuideNoteBook");
    for (int page = 0; page < BarcodeGuidePageCount; ++page) {
        auto* sheet = new QWidget(BarSizeGuideNoteBook);
        auto* picture = new QLabel(sheet);
        picture->setPixmap(QPixmap::fromImage(BarcodeGuidePicture(page)));
        auto* text = new QLabel(BarcodeGuideText(page), sheet);
        text->setWordWrap(true);
        auto* column = new QVBoxLayout(sheet);
        column->addWidget(picture);
        column->addWidget(text);
        column->addStretch();
        BarSizeGuideNoteBook->addTab(sheet, BarcodeGuidePageName(page));
    }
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
        record.BarType = static_cast<uint8_t>(std::max(0, BarTypeCombo->currentIndex()));
        record.SetTypeDefaults();
        // A new object starts with the check method and letters its symbology offers.
        record = InLineWithType(record);
    } else if (control == WideRatioFracSpin) {
        record.SetMagnification(WideRatioFracSpin->Value());
    } else if (control == CodeEdit) {
        m_barcode.Text = TypedTextToSjis(CodeEdit->text());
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
    m_updating = true;
    const int type = m_barcode.BarcodeRecord.BarType;
    BarTypeCombo->setCurrentIndex(type < BarcodeTypeCount ? type : -1);
    BarSizeGuideNoteBook->setCurrentIndex(BarcodeGuidePage(type));
    const int maxLength =
        m_barcode.Numbering || type >= BarcodeTypeCount ? NumberingMaxLength : BarcodeMaxLength[static_cast<size_t>(type)];
    CodeEdit->setMaxLength(maxLength);
    const QString text = SjisToQString(m_barcode.Text);
    if (CodeEdit->text() != text)
        CodeEdit->setText(text);
    // A text cut to a shorter maximum is what the object keeps.
    if (CodeEdit->text() != text)
        m_barcode.Text = TypedTextToSjis(CodeEdit->text());
    NumberingCheck->setChecked(m_barcode.Numbering);
    NumberingBtn->setEnabled(m_barcode.Numbering);
    m_updating = false;
}

bool ExecuteCreateBarcodeDlg(TBarcodeProperty& barcode, TRectProperty& rect, QWidget* parent)
{
    TCreateNumberingBarCodeDlg dialog(parent);
    return dialog.Execute(barcode, rect);
}
