#pragma once
// What the wizard pages are built from: captioned rows on the page, its combo boxes (virtual
// ones, realized while the page is shown, so they must be the page's own children), radio
// groups, entry fields limited in Shift-JIS bytes, and the hook that makes every user change
// of a control the wizard's change.

#include "platform/AnsiString.h"

#include <QGroupBox>
#include <QStringList>
#include <QValidator>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLayout;
class QLineEdit;
class TMacroWizard;
class TMySpinEdit;
class TMyVirtualComboBox;

// Rows of a page: a caption, its control and what follows it (a button, a unit), kept at the
// top of a taller page.
class TWizardPageGrid {
public:
    explicit TWizardPageGrid(QGroupBox* page);

    void AddRow(const QString& caption, QWidget* control, QWidget* after = nullptr);
    // Across every column.
    void AddWide(QWidget* widget);
    void AddWide(QLayout* layout);
    QGridLayout* Grid() const { return m_grid; }

private:
    QGroupBox* m_page;
    QGridLayout* m_grid;
    int m_row = 0;
};

TMyVirtualComboBox* NewWizardCombo(QGroupBox* page, const char* name, bool editable, const QStringList& items = {});
QLineEdit* NewWizardEdit(QGroupBox* page, const char* name);
TMySpinEdit* NewWizardSpin(QGroupBox* page, const char* name, int32_t minValue, int32_t maxValue);

// The wizard's fields as the box's list, after an empty entry when withEmpty, with the entry
// selected chosen (none, and no text, for -1; an empty list chooses none).
void ListWizardFields(const TMacroWizard& wizard, TMyVirtualComboBox& combo, bool withEmpty, int selected);

// The entry a combo box shows: its index while its text is that entry's, else -1 (text typed
// over an entry, or none chosen).
int ChosenEntry(const TMyVirtualComboBox& combo);
// The entry equal to text, or none (and no text).
void SelectEntry(TMyVirtualComboBox& combo, const AnsiString& text);
// The entry equal to text, or else the text in an editable box with no entry chosen.
void ShowEntry(TMyVirtualComboBox& combo, const AnsiString& text);
// The box's text as model text (TakeTypedBoxText: near forms, the user told when the edit ends).
AnsiString TakeComboText(TMyVirtualComboBox& combo);
AnsiString TakeEditText(QLineEdit& edit);

// A captioned group of radio buttons; ItemIndex is the checked one, -1 for none.
class TWizardRadioGroup : public QGroupBox {
public:
    TWizardRadioGroup(QGroupBox* page, const char* name, const QString& caption, const QStringList& items,
                      int columns = 1);

    int ItemIndex() const;
    // Checks the button silently; -1 unchecks all.
    void SetItemIndex(int index);
    QAbstractButton* Button(int index) const;

    // A button clicked by the user.
    std::function<void()> OnClick;

private:
    QButtonGroup* m_buttons;
};

// How many Shift-JIS bytes the text takes; a character without a form of its own counts two.
int SjisByteCount(const QString& text);

// Lets no more than a number of Shift-JIS bytes be typed.
class TSjisLengthValidator : public QValidator {
public:
    TSjisLengthValidator(int maxBytes, QObject* parent);
    State validate(QString& input, int& position) const override;
    int MaxBytes() const { return m_maxBytes; }

private:
    int m_maxBytes;
};

// Every change the user makes to each control runs the wizard's change with it as sender.
void HookWizardChanges(TMacroWizard& wizard, const std::vector<QWidget*>& controls);
