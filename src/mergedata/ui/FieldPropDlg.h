#pragma once
// "項目の詳細設定": one field of the design's data sheet, edited on a copy (name, kind, option,
// display format, default value and input mode) that OK puts back.

#include "mergedata/DataSheet.h"
#include "platform/DateTime.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TMyRadioGroup;

class TFieldPropDlg : public QDialog {
    Q_OBJECT
public:
    enum class TPage { None = 0, Text = 1, Number = 2, DateTime = 3 };
    static constexpr int OptionCount = 6;

    // now: the moment the date and time formats show. Raises Exception "not quoted" for a
    // text format the text page cannot show.
    TFieldPropDlg(TDataSheet& sheet, int fieldIndex, TDateTime now, QWidget* parent = nullptr);

    // The edited copy.
    const TDataSheetFieldDef& Field() const { return m_field; }
    TPage Page() const;

    QLineEdit* NameEdit() const { return m_nameEdit; }
    TMyRadioGroup* KindGroup() const { return m_kindGroup; }
    QRadioButton* OptionButton(int option) const { return m_optionButtons.at(static_cast<size_t>(option)); }
    QPushButton* OptionSettingButton(int option) const { return m_settingButtons.at(static_cast<size_t>(option)); }
    TMyRadioGroup* InputModeGroup() const { return m_inputModeGroup; }
    QGroupBox* FormatGroup() const { return m_formatGroup; }
    QGroupBox* DefaultGroup() const { return m_defaultGroup; }
    QLineEdit* DefaultEdit() const { return m_defaultEdit; }
    // Text page: text before, after, for an empty value, texts to remove.
    QComboBox* TextCombo(int line) const { return m_textCombos.at(static_cast<size_t>(line)); }
    QCheckBox* CommaCheck() const { return m_commaCheck; }
    QSpinBox* DecimalsSpin() const { return m_decimalsSpin; }
    QComboBox* NegativeCombo() const { return m_negativeCombo; }
    QComboBox* ZeroCombo() const { return m_zeroCombo; }
    QComboBox* NumberBeforeCombo() const { return m_numberBeforeCombo; }
    QComboBox* NumberAfterCombo() const { return m_numberAfterCombo; }
    QListWidget* FormatList() const { return m_formatList; }
    QLineEdit* FormatEdit() const { return m_formatEdit; }
    QPushButton* OkButton() const { return m_okButton; }

private:
    QWidget* CreateKindAndOptions();
    QWidget* CreateTextPage();
    QWidget* CreateNumberPage();
    QWidget* CreateDatePage();
    void ShowField();
    void ShowPage();
    void ShowTextPage();
    void ShowNumberPage();
    void ShowDatePage();
    void FillNegativeSamples();
    void EnableOptions();
    void ShowOption();

    void KindClicked();
    void OptionClicked(int option);
    void TextChanged();
    void NumberChanged();
    void FormatRowChosen(int row);
    void TryAccept();

    TDataSheet& m_sheet;
    int m_fieldIndex;
    TDateTime m_now;
    TDataSheetFieldDef m_field;
    bool m_nameEdited = false;
    bool m_showing = false; // the dialog fills its controls: no rebuilding from them

    QLineEdit* m_nameEdit;
    TMyRadioGroup* m_kindGroup;
    QButtonGroup* m_optionGroup;
    std::array<QRadioButton*, OptionCount> m_optionButtons{};
    std::array<QPushButton*, OptionCount> m_settingButtons{};
    TMyRadioGroup* m_inputModeGroup;
    QGroupBox* m_formatGroup;
    QStackedWidget* m_pages;
    std::array<QComboBox*, 4> m_textCombos{};
    QCheckBox* m_commaCheck;
    QSpinBox* m_decimalsSpin;
    QComboBox* m_negativeCombo;
    QComboBox* m_zeroCombo;
    QComboBox* m_numberBeforeCombo;
    QComboBox* m_numberAfterCombo;
    QListWidget* m_formatList;
    QLineEdit* m_formatEdit;
    QGroupBox* m_defaultGroup;
    QLineEdit* m_defaultEdit;
    QPushButton* m_okButton;
};

// The field's properties dialog; true after OK (the sheet is then modified).
bool EditDataSheetFieldProperties(int fieldIndex, TDataSheet& sheet, QWidget* parent = nullptr);
