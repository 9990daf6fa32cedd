#pragma once
// "ナンバリング設定" of numbering objects: the format, written or built on the number page or
// the date and time stamp page, full-width or half-width, the initial value, the step, and
// how often each number repeats in the sample.

#include "document/ui/NumberingDialogBase.h"

#include <array>

class QComboBox;
class QTabWidget;
class TMyRadioGroup;
class TNumberFormatGroup;

class TNumberDlg : public TNumberingDialogBase {
    Q_OBJECT
public:
    explicit TNumberDlg(TDateTime moment, QWidget* parent = nullptr);

    void LoadFrom(const TNumberingProperty& property) override;
    void StoreTo(TNumberingProperty& property) const override;

    TMyRadioGroup* TextType; // "全角" is full-width
    TMySpinEdit* IterateValueSpin;
    QTabWidget* Notebook;
    TNumberFormatGroup* NumberPage;
    QComboBox* DateComb;
    // 年, 月, 日, 時, 分, 秒.
    std::array<TMySpinEdit*, 6> AddEdits{};
    QPushButton* TransferBtn2;

protected:
    bool SampleFullWidth() const override;

private:
    QWidget* MakeDatePage();
    void LayOut();
};

// Runs the dialog on the property; true, with the values stored back, on OK.
bool ExecuteNumberDlg(TNumberingProperty& property, QWidget* parent = nullptr);
