#pragma once
// What the two numbering dialogs share: the format edit, the initial value and the step, the
// sample, OK and cancel. Every change of the format or a spin repaints the sample.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <QDialog>
#include <cstdint>

class QLayout;
class QLineEdit;
class QPushButton;
class TMySpinEdit;
class TNumberingProperty;
class TNumberingSampleBox;

// A spin edit for min..max showing value.
TMySpinEdit* NewRangeSpin(QWidget* parent, int32_t min, int32_t max, int32_t value);

class TNumberingDialogBase : public QDialog {
    Q_OBJECT
public:
    // moment: what the date parts of formats show.
    TNumberingDialogBase(TDateTime moment, const QString& cancelCaption, QWidget* parent);

    // Format, initial value and step; the full-width choice where the dialog has one.
    virtual void LoadFrom(const TNumberingProperty& property);
    virtual void StoreTo(TNumberingProperty& property) const;

    AnsiString Format() const;
    void SetFormat(const AnsiString& format);

    QLineEdit* FormatEdit;
    TMySpinEdit* InitValueSpin;
    TMySpinEdit* StepValueSpin;
    TNumberingSampleBox* Sample;
    QPushButton* OkButton;
    QPushButton* CancelButton;

protected:
    virtual bool SampleFullWidth() const { return false; }
    void UpdateSample();
    // Repaints the sample whenever the spin's value changes.
    void WatchSpin(TMySpinEdit* spin);
    int32_t InitialValue() const;
    int32_t Step() const;
    // The captioned sample, and OK and cancel on the right, for the dialog's layout.
    QLayout* NewSampleColumn();
    QLayout* NewButtonRow();

    const TDateTime m_moment;
};
