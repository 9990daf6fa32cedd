/*
 * Builds the controls of wizard pages and moves text between them and the wizards. A page's
 * constructor creates its controls, lays them out row by row through TWizardPageGrid and passes
 * them to HookWizardChanges, after which user edits reach the wizard's Change. The list and entry
 * helpers then fill the combo boxes from fields or saved text and read them back. The widgets have
 * the page, or a group on it, as Qt parent, which deletes them, so the raw pointers kept here own
 * nothing.
 */
#include "mergefields/ui/wizard/WizardPageControls.h"

#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/wizard/MacroWizard.h"
#include "platform/ui/TypedTextBox.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Room for a field name of some length, as the font draws it.
constexpr int kComboCharacters = 18;

} // namespace

// The layout installs itself on the page and belongs to it, so the grid object may be a
// constructor's local. The page must not have another layout already.
TWizardPageGrid::TWizardPageGrid(QGroupBox* page) : m_page(page), m_grid(new QGridLayout(page))
{
    m_grid->setColumnStretch(1, 1);
    m_grid->setAlignment(Qt::AlignTop);
}

void TWizardPageGrid::AddRow(const QString& caption, QWidget* control, QWidget* after)
{
    auto* label = new QLabel(caption, m_page);
    label->setBuddy(control);
    m_grid->addWidget(label, m_row, 0);
    m_grid->addWidget(control, m_row, 1);
    if (after)
        m_grid->addWidget(after, m_row, 2);
    ++m_row;
}

void TWizardPageGrid::AddWide(QWidget* widget)
{
    // Uses the current row, then advances it, as AddRow does; the span of three also covers the
    // column for what follows a control.
    m_grid->addWidget(widget, m_row++, 0, 1, 3);
}

void TWizardPageGrid::AddWide(QLayout* layout)
{
    m_grid->addLayout(layout, m_row++, 0, 1, 3);
}

TMyVirtualComboBox* NewWizardCombo(QGroupBox* page, const char* name, bool editable, const QStringList& items)
{
    auto* combo = new TMyVirtualComboBox(page);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetEditable(editable);
    combo->SetItems(items);
    combo->setMinimumWidth(combo->fontMetrics().averageCharWidth() * kComboCharacters);
    return combo;
}

QLineEdit* NewWizardEdit(QGroupBox* page, const char* name)
{
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

TMySpinEdit* NewWizardSpin(QGroupBox* page, const char* name, int32_t minValue, int32_t maxValue)
{
    auto* spin = new TMySpinEdit(page);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetMinValue(minValue);
    spin->SetMaxValue(maxValue);
    spin->SetValue(minValue);
    return spin;
}

void ListWizardFields(const TMacroWizard& wizard, TMyVirtualComboBox& combo, bool withEmpty, int selected)
{
    wizard.FillFieldItems(combo, withEmpty);
    // With an empty list, 0 < 0 fails and gives -1; a selected of -1 passes the test and stays -1.
    combo.SetItemIndex(selected < combo.Items().size() ? selected : -1);
    if (combo.ItemIndex() < 0 && combo.Editable())
        combo.SetText(QString());
}

int ChosenEntry(const TMyVirtualComboBox& combo)
{
    // The index alone is not enough: with entry 0 "AB" chosen and "ABC" typed over it, the texts
    // differ and the result is -1. The range is tested before items[index] is read.
    const int index = combo.ItemIndex();
    const QStringList items = combo.Items();
    return index >= 0 && index < items.size() && items[index] == combo.Text() ? index : -1;
}

void SelectEntry(TMyVirtualComboBox& combo, const AnsiString& text)
{
    // An exact match is needed; indexOf gives the first of equal entries, and -1 when there is
    // none.
    const int index = static_cast<int>(combo.Items().indexOf(SjisToQString(text)));
    combo.SetItemIndex(index);
    if (index < 0 && combo.Editable())
        combo.SetText(QString());
}

void ShowEntry(TMyVirtualComboBox& combo, const AnsiString& text)
{
    // SelectEntry empties an editable box when nothing matches, so the text has to be put in after
    // it.
    SelectEntry(combo, text);
    if (combo.ItemIndex() < 0 && combo.Editable())
        combo.SetText(SjisToQString(text));
}

AnsiString TakeComboText(TMyVirtualComboBox& combo)
{
    return TakeTypedBoxText(combo, combo.Text());
}

AnsiString TakeEditText(QLineEdit& edit)
{
    return TakeTypedBoxText(edit, edit.text());
}

TWizardRadioGroup::TWizardRadioGroup(QGroupBox* page, const char* name, const QString& caption,
                                     const QStringList& items, int columns)
    : QGroupBox(caption, page), m_buttons(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    // Rounds up, and the buttons then run down each column: 4 items in 2 columns give (4 + 2 - 1)
    // / 2 = 2 rows, with item 2 at row 0, column 1. columns must be at least 1.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's position, which lets ItemIndex return checkedId directly; Qt gives
        // -1 when no button is checked.
        m_buttons->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    // idClicked comes from clicks and not from setChecked, which keeps SetItemIndex silent.
    // OnClick is looked up at each click, so it may be set after construction.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

int TWizardRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TWizardRadioGroup::SetItemIndex(int index)
{
    // An exclusive group keeps one button checked.
    m_buttons->setExclusive(false);
    // An index that is no button's id, such as -1, leaves them all unchecked.
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(m_buttons->id(button) == index);
    m_buttons->setExclusive(true);
}

QAbstractButton* TWizardRadioGroup::Button(int index) const
{
    return m_buttons->button(index);
}

int SjisByteCount(const QString& text)
{
    int bytes = 0;
    // UCS-4 makes a surrogate pair one character, so it counts 2 bytes and not 4. "Aｱ〒" counts 1 +
    // 1 + 2 = 4.
    for (const char32_t c : text.toUcs4()) {
        // ASCII and the half-width katakana are the single-byte characters.
        const bool single = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
        bytes += single ? 1 : 2;
    }
    return bytes;
}

TSjisLengthValidator::TSjisLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State TSjisLengthValidator::validate(QString& input, int&) const
{
    // Invalid, unlike Intermediate, makes a line edit refuse the change at once, so the text
    // cannot pass the limit even for a moment.
    return SjisByteCount(input) <= m_maxBytes ? Acceptable : Invalid;
}

// The callbacks keep a reference to the wizard and the control's pointer, so the wizard must live
// as long as its controls can report changes. The On... members hold one callback, and hooking
// replaces an earlier one. Line edits use textEdited, which setText does not emit. A control of a
// type not listed here is passed over without notice.
void HookWizardChanges(TMacroWizard& wizard, const std::vector<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        const auto change = [&wizard, control] { wizard.Change(control); };
        if (auto* combo = dynamic_cast<TMyVirtualComboBox*>(control))
            combo->OnChange = [change](TMyVirtualComboBox*) { change(); };
        else if (auto* edit = dynamic_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textEdited, edit, change);
        else if (auto* group = dynamic_cast<TWizardRadioGroup*>(control))
            group->OnClick = change;
        else if (auto* spin = dynamic_cast<TMySpinEdit*>(control))
            spin->OnChange = [change](TMySpinEdit*) { change(); };
        else if (auto* fraction = dynamic_cast<TFracSpinEdit*>(control))
            fraction->OnChange = [change](TFracSpinEdit*) { change(); };
        else if (auto* button = dynamic_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, button, change);
    }
}
