/*
 * Edits the barcode settings of a merge field, which take one of two forms: a list of address
 * fields, or slots that each pair a code with field names. Loading copies the settings into the
 * page's controls. In the other direction, hooked signals arrive at ControlChanged, which finds
 * the control by its sender, updates the settings and then hands on to the base class. Where
 * handling a change has to rewrite controls, that is wrapped in Quietly, because setting them
 * emits the same hooked signals. Slot fields are lists in the settings but comma-separated text in
 * the boxes.
 */
#include "mergefields/ui/PutinFormatFieldSettingsEditorToBarcode.h"

#include "foundation/JapaneseText.h"
#include "mergefields/PutinFormatItems.h"
#include "platform/ui/TypedTextBox.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Serves both as the button's id in the type group and as the notebook page index; 0 is the postal
// form in both, so the two must stay aligned.
constexpr int kUccType = 1;

// Finds which slot a signal came from by comparing pointers; -1 means the sender is not in this
// array, and the caller tries the next one.
template <class Control, size_t N>
int SlotOf(const QObject* sender, const std::array<Control*, N>& controls)
{
    for (size_t slot = 0; slot < N; ++slot) {
        if (controls[slot] == sender)
            return static_cast<int>(slot);
    }
    return -1;
}

// Reduces a list entry to its code: "01 abc" gives "01". Settings hold this short form, so both
// loading and storing go through here.
AnsiString FirstWord(const AnsiString& text)
{
    return ExtractField(text, " ", 1);
}

// The reverse of SplitNames: the names "a" and "b" give "a,b", and an empty list gives empty text.
AnsiString JoinedNames(const TStrings& names)
{
    AnsiString text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? "," : "") + names[i];
    return text;
}

// Names split at ","; an empty name would read no field, so there is none.
TStrings SplitNames(const AnsiString& text)
{
    TStrings names;
    // Empty text is handled apart so that it gives no names; "a,,b" gives "a" and "b".
    const int count = text.empty() ? 0 : CountFields(text, ",");
    for (int i = 1; i <= count; ++i) {
        const AnsiString name = ExtractField(text, ",", i);
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

} // namespace

TPutinFormatFieldSettingsEditorToBarcode::TPutinFormatFieldSettingsEditorToBarcode(const TBarcodePageControls& controls,
                                                                                   const AnsiString& item,
                                                                                   const TStrings& fieldNames,
                                                                                   TSelectFields selectFields)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::Barcode), m_controls(controls),
      m_selectFields(std::move(selectFields)), m_fieldMenu(std::make_unique<QMenu>())
{
    // idClicked comes from a user's click and not from setChecked, so LoadControls can set the
    // button without reporting a change.
    Hook(m_controls.Type, &QButtonGroup::idClicked);
    Hook(m_controls.DeleteAddress, &QPushButton::clicked);
    // Not hooked as a change, since opening the menu alters nothing; the change comes from the
    // entry then triggered.
    QObject::connect(m_controls.AddAddress, &QPushButton::clicked, Context(), [this] { ShowFieldMenu(); });
    // Choosing an entry to delete is no change yet.
    QObject::connect(m_controls.AddressFields, &QListWidget::itemSelectionChanged, Context(), [this] {
        m_controls.DeleteAddress->setEnabled(!m_controls.AddressFields->selectedItems().isEmpty());
    });
    for (int slot = 0; slot < TBarcodePageControls::SlotCount; ++slot) {
        Hook(m_controls.AICodes[static_cast<size_t>(slot)], &QComboBox::currentTextChanged);
        Hook(m_controls.AIFields[static_cast<size_t>(slot)], &QLineEdit::textChanged);
        Hook(m_controls.AIFieldButtons[static_cast<size_t>(slot)], &QPushButton::clicked);
    }
    FillFieldMenu();
    SetItemText(item);
}

TPutinFormatFieldSettingsEditorToBarcode::~TPutinFormatFieldSettingsEditorToBarcode() = default;

void TPutinFormatFieldSettingsEditorToBarcode::FillFieldMenu()
{
    for (const AnsiString& name : FieldNames()) {
        // No accelerators: an "&" in a name is shown as it is.
        QAction* entry = m_fieldMenu->addAction(SjisToQString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The visible text has its ampersands doubled, so the real name is kept as data: "A&B" is
        // displayed from "A&&B" but stored as "A&B".
        entry->setData(SjisToQString(name));
        Hook(entry, &QAction::triggered);
    }
}

void TPutinFormatFieldSettingsEditorToBarcode::ShowFieldMenu()
{
    QPushButton* button = m_controls.AddAddress;
    // popup returns at once; the choice arrives later through the entry's triggered signal.
    m_fieldMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TPutinFormatFieldSettingsEditorToBarcode::LoadControls()
{
    TPutinFormatFieldSettingsEditor::LoadControls();
    const bool ucc = SettingsAs<TPutinFormatFieldSettingsToBarcode>().Ucc;
    m_controls.Type->button(ucc ? kUccType : 0)->setChecked(true);
    m_controls.Notebook->setCurrentIndex(ucc ? kUccType : 0);
    LoadPostalPart();
    LoadUccPart();
}

void TPutinFormatFieldSettingsEditorToBarcode::LoadPostalPart()
{
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToBarcode>();
    m_controls.AddressFields->clear();
    for (const AnsiString& name : settings.AddressFields)
        m_controls.AddressFields->addItem(SjisToQString(name));
    // Enabled for any filled list, even with nothing selected; TakePostalChange turns down a click
    // without a selection.
    m_controls.DeleteAddress->setEnabled(m_controls.AddressFields->count() > 0);
}

void TPutinFormatFieldSettingsEditorToBarcode::LoadUccPart()
{
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToBarcode>();
    for (size_t slot = 0; slot < TBarcodePageControls::SlotCount; ++slot) {
        QComboBox* codes = m_controls.AICodes[slot];
        int found = -1;
        for (int i = 0; i < codes->count() && found < 0; ++i) {
            // Settings hold only the code, so each entry is cut to its first word before
            // comparing; the first match wins.
            if (FirstWord(QStringToSjis(codes->itemText(i))) == settings.AICodes[slot])
                found = i;
        }
        // A code not in the list is kept in the item but not shown.
        codes->setCurrentIndex(found);
        if (found < 0)
            codes->setEditText(QString());
        m_controls.AIFields[slot]->setText(SjisToQString(JoinedNames(settings.AIFields[slot])));
    }
}

bool TPutinFormatFieldSettingsEditorToBarcode::TakePostalChange(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToBarcode>();
    // A menu entry as sender means add, otherwise the delete button was pressed. The name goes to
    // the end of both the settings and the list, so that a row number is valid as an index into
    // either.
    if (auto* entry = qobject_cast<QAction*>(sender)) {
        const QString name = entry->data().toString();
        settings.AddressFields.push_back(QStringToSjis(name));
        m_controls.AddressFields->addItem(name);
        m_controls.DeleteAddress->setEnabled(true);
        return true;
    }
    // A list can have a current row that is not selected, so the row's range and the selection are
    // both tested before erasing.
    const int row = m_controls.AddressFields->currentRow();
    if (row < 0 || row >= static_cast<int>(settings.AddressFields.size()) ||
        m_controls.AddressFields->selectedItems().isEmpty())
        return false;
    settings.AddressFields.erase(settings.AddressFields.begin() + row);
    Quietly([this] { LoadPostalPart(); });
    return true;
}

bool TPutinFormatFieldSettingsEditorToBarcode::ChooseSlotFields(int slot)
{
    // A reference into the settings, so assigning to it below stores the choice; until then a
    // cancelled selection leaves the names as they were.
    auto& fields = SettingsAs<TPutinFormatFieldSettingsToBarcode>().AIFields[static_cast<size_t>(slot)];
    AnsiString text = JoinedNames(fields);
    // text goes in as the present names and comes back as the chosen ones. Without a selector
    // function the button does nothing.
    if (!m_selectFields || !m_selectFields(FieldNames(), text, m_controls.Notebook->window()))
        return false;
    fields = SplitNames(text);
    Quietly([&] { m_controls.AIFields[static_cast<size_t>(slot)]->setText(SjisToQString(text)); });
    return true;
}

bool TPutinFormatFieldSettingsEditorToBarcode::TakeSlotChange(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToBarcode>();
    if (const int slot = SlotOf(sender, m_controls.AICodes); slot >= 0) {
        QComboBox& code = *m_controls.AICodes[static_cast<size_t>(slot)];
        const AnsiString text = TakeTypedBoxText(code, code.currentText());
        // Whether picked or typed, "01 abc" is stored as "01".
        settings.AICodes[static_cast<size_t>(slot)] = FirstWord(text);
        return true;
    }
    if (const int slot = SlotOf(sender, m_controls.AIFields); slot >= 0) {
        QLineEdit& fields = *m_controls.AIFields[static_cast<size_t>(slot)];
        const AnsiString text = TakeTypedBoxText(fields, fields.text());
        settings.AIFields[static_cast<size_t>(slot)] = SplitNames(text);
        return true;
    }
    // Pressing the button is a change only if the selection is confirmed, so its result decides.
    if (const int slot = SlotOf(sender, m_controls.AIFieldButtons); slot >= 0)
        return ChooseSlotFields(slot);
    // A sender outside the slots is passed on as a change, which lets the base class deal with its
    // own controls.
    return true;
}

void TPutinFormatFieldSettingsEditorToBarcode::ControlChanged(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToBarcode>();
    if (sender == m_controls.Type) {
        settings.Ucc = m_controls.Type->checkedId() == kUccType;
        // Reloads everything, because the notebook page has to follow the newly chosen type.
        Quietly([this] { LoadControls(); });
    } else if (sender == m_controls.DeleteAddress || qobject_cast<QAction*>(sender)) {
        if (!TakePostalChange(sender))
            return;
    } else if (!TakeSlotChange(sender)) {
        return;
    }
    // Comes last so that the base class finds the settings already updated; a cancelled or empty
    // action has returned before this.
    TPutinFormatFieldSettingsEditor::ControlChanged(sender);
}
