/*
 * Holds the controls and the load, store and sample logic that the numbering dialogs share. Edits
 * of the format or a watched spin run UpdateSample, which pushes the format and width into the
 * sample box; the numbers are read from the spins when the box paints. The base only creates its
 * widgets: a derived constructor must place them in a layout and call UpdateSample itself.
 */
#include "document/ui/NumberingDialogBase.h"

#include "document/numbering/NumberingProperty.h"
#include "document/ui/NumberingSampleBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/ui/TypedTextBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMySpinEdit* NewRangeSpin(QWidget* parent, int32_t min, int32_t max, int32_t value)
{
    auto* spin = new TMySpinEdit(parent);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetValue(value);
    return spin;
}

// Does not call UpdateSample, because a virtual call made here would reach the base
// SampleFullWidth and not the derived one.
TNumberingDialogBase::TNumberingDialogBase(TDateTime moment, const QString& cancelCaption, QWidget* parent)
    : QDialog(parent), m_moment(moment)
{
    setWindowTitle(QStringLiteral("ナンバリング設定"));
    FormatEdit = new QLineEdit(this);
    InitValueSpin = NewRangeSpin(this, 0, 1000000000, 1);
    StepValueSpin = NewRangeSpin(this, -1000000000, 1000000000, 1);
    Sample = new TNumberingSampleBox(moment, this);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(cancelCaption, this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FormatEdit, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    WatchSpin(InitValueSpin);
    WatchSpin(StepValueSpin);
}

void TNumberingDialogBase::WatchSpin(TMySpinEdit* spin)
{
    spin->OnChange = [this](TMySpinEdit*) { UpdateSample(); };
}

void TNumberingDialogBase::LoadFrom(const TNumberingProperty& property)
{
    SetFormat(property.Format);
    InitValueSpin->SetValue(property.InitialValue);
    StepValueSpin->SetValue(property.Step);
    // SetFormat has already refreshed the sample, but before the spins held the new values, so it
    // is refreshed again.
    UpdateSample();
}

void TNumberingDialogBase::StoreTo(TNumberingProperty& property) const
{
    property.Format = Format();
    property.InitialValue = InitialValue();
    property.Step = Step();
}

AnsiString TNumberingDialogBase::Format() const
{
    // The sample and StoreTo both read the format here, so they work from the same conversion of
    // the typed text.
    return TakeTypedBoxText(*FormatEdit, FormatEdit->text(), QStringLiteral("書式"));
}

void TNumberingDialogBase::SetFormat(const AnsiString& format)
{
    FormatEdit->setText(SjisToQString(format));
    // Setting a text equal to the present one emits no textChanged, so the sample is refreshed
    // explicitly.
    UpdateSample();
}

int32_t TNumberingDialogBase::InitialValue() const
{
    return InitValueSpin->CheckValue(InitValueSpin->Value());
}

int32_t TNumberingDialogBase::Step() const
{
    return StepValueSpin->CheckValue(StepValueSpin->Value());
}

void TNumberingDialogBase::UpdateSample()
{
    Sample->SetFormat(Format(), SampleFullWidth());
}

// The layout has no parent yet; the caller must add it to the dialog's layout, which then owns it.
QLayout* TNumberingDialogBase::NewSampleColumn()
{
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("サンプル"), this));
    column->addWidget(Sample, 1);
    return column;
}

QLayout* TNumberingDialogBase::NewButtonRow()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    return row;
}
