/*
 * Holds what the page editors share, along with the plain, character and postal code editors. An
 * editor fills the target box, hooks its controls and then calls SetItemText, which creates the
 * settings, loads the item into them and shows them quietly. From then on a control's signal
 * passes through Reported to ControlChanged, where the derived class stores its values and calls
 * its base, ending in OnChange.
 */
#include "mergefields/ui/PutinFormatSettingsEditor.h"
#include "platform/ui/TypedTextBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

// --- TPutinFormatSettingsEditor

void TPutinFormatSettingsEditor::ControlChanged(QObject*)
{
    // Without a listener the change is still stored in the settings; just nobody is told.
    if (OnChange)
        OnChange();
}

void TPutinFormatSettingsEditor::Quietly(const std::function<void()>& work)
{
    // The earlier state is put back, not simply false, because calls nest: LoadControls already
    // runs quietly when the date editor fills its rows quietly, and the rest of the loading must
    // stay muted.
    const bool quiet = m_quiet;
    m_quiet = true;
    work();
    m_quiet = quiet;
}

void TPutinFormatSettingsEditor::Reported(QObject* sender)
{
    if (!m_quiet)
        ControlChanged(sender);
}

// --- TPutinFormatFieldSettingsEditor

TPutinFormatFieldSettingsEditor::TPutinFormatFieldSettingsEditor(QComboBox* target, const TStrings& fieldNames,
                                                                 TPutinFieldKind kind)
    : m_target(target), m_fieldNames(fieldNames), m_kind(kind)
{
    // An editor may have no target box; LoadControls and ControlChanged check for this too.
    if (!m_target)
        return;
    Quietly([this] {
        // The box belongs to the page and may still hold the names given to an earlier editor.
        m_target->clear();
        for (const AnsiString& name : m_fieldNames)
            m_target->addItem(SjisToQString(name));
    });
    Hook(m_target, &QComboBox::currentIndexChanged);
}

void TPutinFormatFieldSettingsEditor::SetItemText(const AnsiString& item)
{
    // The kind decides which settings class is created, and the derived editors rely on it when
    // they ask for their own type. The cast needs the Field item type to yield field settings.
    std::unique_ptr<TPutinFormatSettings> made = CreatePutinFormatSettings(TPutinItemType::Field, m_kind);
    m_settings.reset(static_cast<TPutinFormatFieldSettings*>(made.release()));
    m_settings->LoadFromText(item);
    // Set after loading, so that the editor's kind stands whatever the text left there.
    m_settings->Kind = m_kind;
    // Setting the controls raises their signals; if reported, half-loaded controls would be
    // written back over the item.
    Quietly([this] { LoadControls(); });
}

void TPutinFormatFieldSettingsEditor::LoadControls()
{
    if (m_target)
        ShowComboEntry(m_target, m_settings->FieldName);
}

// Without a selected entry the field name becomes empty. The base call comes last, so OnChange
// sees the new name.
void TPutinFormatFieldSettingsEditor::ControlChanged(QObject* sender)
{
    // Unlike a field chosen in the chain, this keeps the item's formatting.
    if (m_target && sender == m_target)
        m_settings->FieldName = m_target->currentIndex() < 0 ? AnsiString() : QStringToSjis(m_target->currentText());
    TPutinFormatSettingsEditor::ControlChanged(sender);
}

// --- TPutinFormatFieldSettingsEditorToNone

TPutinFormatFieldSettingsEditorToNone::TPutinFormatFieldSettingsEditorToNone(const TNonePageControls& controls,
                                                                             const AnsiString& item,
                                                                             const TStrings& fieldNames)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::None)
{
    SetItemText(item);
}

// --- TPutinFormatFieldSettingsEditorToChar

TPutinFormatFieldSettingsEditorToChar::TPutinFormatFieldSettingsEditorToChar(const TCharPageControls& controls,
                                                                             const AnsiString& item,
                                                                             const TStrings& fieldNames)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::Char), m_controls(controls)
{
    Hook(m_controls.Remove, &QComboBox::currentTextChanged);
    for (QCheckBox* check : {m_controls.FullWidth, m_controls.DropPrefecture, m_controls.KanjiNumerals})
        Hook(check, &QCheckBox::toggled);
    // Called by each final class and not by the base constructor, where the virtual LoadControls
    // would not reach the derived version.
    SetItemText(item);
}

void TPutinFormatFieldSettingsEditorToChar::LoadControls()
{
    TPutinFormatFieldSettingsEditor::LoadControls();
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToChar>();
    ShowComboEntry(m_controls.Remove, settings.RemoveChars);
    m_controls.FullWidth->setChecked(settings.FullWidth);
    m_controls.DropPrefecture->setChecked(settings.DropPrefecture);
    m_controls.KanjiNumerals->setChecked(settings.KanjiNumerals);
}

void TPutinFormatFieldSettingsEditorToChar::ControlChanged(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToChar>();
    // The text is taken only when its own box reports, while the check boxes are read every time.
    // Having been loaded from the settings, those not clicked just store the same values again.
    if (sender == m_controls.Remove)
        settings.RemoveChars = TakeTypedBoxText(*m_controls.Remove, m_controls.Remove->currentText());
    settings.FullWidth = m_controls.FullWidth->isChecked();
    settings.DropPrefecture = m_controls.DropPrefecture->isChecked();
    settings.KanjiNumerals = m_controls.KanjiNumerals->isChecked();
    TPutinFormatFieldSettingsEditor::ControlChanged(sender);
}

// --- TPutinFormatFieldSettingsEditorToZip

TPutinFormatFieldSettingsEditorToZip::TPutinFormatFieldSettingsEditorToZip(const TZipPageControls& controls,
                                                                           const AnsiString& item,
                                                                           const TStrings& fieldNames)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::Zip), m_controls(controls)
{
    // Raised by clicks only, not by setChecked.
    Hook(m_controls.Format, &QButtonGroup::idClicked);
    Hook(m_controls.Mark, &QCheckBox::toggled);
    SetItemText(item);
}

void TPutinFormatFieldSettingsEditorToZip::LoadControls()
{
    TPutinFormatFieldSettingsEditor::LoadControls();
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToZip>();
    // The stored format must be one of the group's ids, 0 to 3, as button() returns null for
    // others.
    m_controls.Format->button(static_cast<int>(settings.Format))->setChecked(true);
    m_controls.Mark->setChecked(settings.Mark);
}

void TPutinFormatFieldSettingsEditorToZip::ControlChanged(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToZip>();
    // checkedId is -1 while no button is checked; the stored format is then kept.
    if (m_controls.Format->checkedId() >= 0)
        settings.Format = static_cast<TPutinZipFormat>(m_controls.Format->checkedId());
    settings.Mark = m_controls.Mark->isChecked();
    TPutinFormatFieldSettingsEditor::ControlChanged(sender);
}
