/*
 * Builds and runs the numbering dialog that has a number page, a date stamp page and a full-width
 * choice. Both pages end in SetFormat, which replaces the whole text of FormatEdit, so that edit
 * alone holds the format and the page controls only help to fill it. The base class pushes format
 * and width into the sample, while the sample pulls its numbers from the spins through
 * ValueOfLine. ExecuteNumberDlg loads the property, runs the dialog and stores the values back on
 * OK.
 */
#include "document/ui/NumberDlg.h"

#include "document/numbering/Numbering.h"
#include "document/numbering/NumberingFormatParts.h"
#include "document/numbering/NumberingProperty.h"
#include "document/ui/NumberFormatGroup.h"
#include "document/ui/NumberingSampleBox.h"
#include "foundation/ui/MyRadioGroup.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Keeps the order of NumberingPresetCaptions, because the combo's index is what
// BuildDateStampFormat later receives.
QStringList PresetTexts(TDateTime moment)
{
    QStringList texts;
    for (const AnsiString& caption : NumberingPresetCaptions(moment))
        texts << SjisToQString(caption);
    return texts;
}

} // namespace

TNumberDlg::TNumberDlg(TDateTime moment, QWidget* parent)
    : TNumberingDialogBase(moment, QStringLiteral("ｷｬﾝｾﾙ"), parent)
{
    TextType = new TMyRadioGroup(this);
    TextType->SetColumns(2);
    TextType->SetItems({QStringLiteral("全角"), QStringLiteral("半角")});
    TextType->SetItemIndex(1);
    TextType->setMinimumSize(120, 26);
    TextType->OnClick = [this](TMyRadioGroup*) { UpdateSample(); };
    IterateValueSpin = NewRangeSpin(this, 1, 1000000000, 1);
    WatchSpin(IterateValueSpin);
    Sample->ValueOfLine = [this](int line) {
        const int32_t repeat = IterateValueSpin->CheckValue(IterateValueSpin->Value());
        return NumberingValue(line / repeat, Step(), InitialValue());
    };

    NumberPage = new TNumberFormatGroup(this);
    NumberPage->OnTransfer = [this](const AnsiString& format) { SetFormat(format); };
    Notebook = new QTabWidget(this);
    Notebook->addTab(NumberPage, QStringLiteral("  ナンバリング  "));
    Notebook->addTab(MakeDatePage(), QStringLiteral("日付･時刻ｽﾀﾝﾌﾟ"));
    Notebook->setCurrentIndex(0);
    // Needs the controls made above, since LayOut adds them by pointer.
    LayOut();
    UpdateSample();
}

QWidget* TNumberDlg::MakeDatePage()
{
    auto* page = new QWidget(this);
    DateComb = new QComboBox(page);
    DateComb->addItems(PresetTexts(m_moment));
    DateComb->setCurrentIndex(0);
    auto* offsets = new QGridLayout;
    const char* const captions[] = {"年", "月", "日", "時", "分", "秒"};
    // Three rows in two label-and-spin pairs: k = 4 (分) gives row 1, with the label in column 2
    // and the spin in column 3.
    for (size_t k = 0; k < AddEdits.size(); ++k) {
        AddEdits[k] = NewRangeSpin(page, -999999, 999999, 0);
        const int row = static_cast<int>(k % 3);
        const int column = static_cast<int>(k / 3) * 2;
        offsets->addWidget(new QLabel(QString::fromUtf8(captions[k]), page), row, column);
        offsets->addWidget(AddEdits[k], row, column + 1);
    }
    TransferBtn2 = new QPushButton(QStringLiteral("書式文字列へ設定"), page);
    connect(TransferBtn2, &QPushButton::clicked, this, [this] {
        TDateOffsetValues values{};
        for (size_t k = 0; k < AddEdits.size(); ++k)
            values[k] = AddEdits[k]->CheckValue(AddEdits[k]->Value());
        // Qt reports -1 for a combo without a selection, which becomes the first preset here.
        SetFormat(BuildDateStampFormat(std::max(DateComb->currentIndex(), 0), values));
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DateComb);
    layout->addLayout(offsets);
    layout->addWidget(TransferBtn2);
    layout->addStretch();
    return page;
}

void TNumberDlg::LayOut()
{
    auto* values = new QFormLayout;
    values->addRow(QStringLiteral("書式"), FormatEdit);
    values->addRow(QStringLiteral("全角半角"), TextType);
    values->addRow(QStringLiteral("初期値"), InitValueSpin);
    values->addRow(QStringLiteral("増分"), StepValueSpin);
    values->addRow(QStringLiteral("繰り返し"), IterateValueSpin);
    auto* top = new QHBoxLayout;
    top->addLayout(values, 1);
    top->addLayout(NewSampleColumn());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("簡易設定"), this));
    layout->addWidget(Notebook);
    layout->addLayout(NewButtonRow());
}

void TNumberDlg::LoadFrom(const TNumberingProperty& property)
{
    // Set before the base loads, whose closing UpdateSample reads the width through
    // SampleFullWidth.
    TextType->SetItemIndex(property.FullWidth ? 0 : 1);
    TNumberingDialogBase::LoadFrom(property);
}

void TNumberDlg::StoreTo(TNumberingProperty& property) const
{
    TNumberingDialogBase::StoreTo(property);
    property.FullWidth = SampleFullWidth();
}

bool TNumberDlg::SampleFullWidth() const
{
    return TextType->ItemIndex() == 0;
}

bool ExecuteNumberDlg(TNumberingProperty& property, QWidget* parent)
{
    // One moment serves both the preset captions and the sample, so the two agree however long the
    // dialog stays open.
    TNumberDlg dialog(Now(), parent);
    dialog.LoadFrom(property);
    if (ExecuteModal(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreTo(property);
    return true;
}
