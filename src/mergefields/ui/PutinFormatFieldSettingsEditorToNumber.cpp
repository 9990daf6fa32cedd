/*
 * Edits how a number is printed, showing each form of a negative number as a sample built from the
 * current separators and decimals. Loading fills the controls from the settings and then selects
 * the stored form. A change is stored first, the samples are rebuilt where they may depend on it,
 * and the base class reports it last, so that a listener finds the settings up to date.
 */
#include "mergefields/ui/PutinFormatFieldSettingsEditorToNumber.h"

#include "mergedata/ValueConversion.h"
#include "platform/FormatFloat.h"
#include "platform/ui/TypedTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <algorithm>

namespace {

constexpr int kMinusForms = 4;
// Negative to show the sign, above a thousand to show the separator, and with ten fractional
// digits so that added decimals show new digits.
constexpr double kSampleValue = -1234.5678912345;

// The zero entries that show a zero as it is: "0を表示" and the empty one.
bool ShowsZeroUnchanged(const QString& entry)
{
    return entry.isEmpty() || entry == QStringLiteral("0を表示");
}

} // namespace

TPutinFormatFieldSettingsEditorToNumber::TPutinFormatFieldSettingsEditorToNumber(const TNumberPageControls& controls,
                                                                                 const AnsiString& item,
                                                                                 const TStrings& fieldNames)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::Number), m_controls(controls)
{
    Hook(m_controls.Comma, &QCheckBox::toggled);
    Hook(m_controls.Decimals, &QSpinBox::valueChanged);
    Hook(m_controls.Minus, &QComboBox::currentIndexChanged);
    // These boxes can be typed in, so their text is watched and not their index.
    for (QComboBox* combo : {m_controls.Zero, m_controls.Before, m_controls.After})
        Hook(combo, &QComboBox::currentTextChanged);
    SetItemText(item);
}

QStringList TPutinFormatFieldSettingsEditorToNumber::MinusSamples(bool separators, int decimals)
{
    QStringList samples;
    for (int form = 0; form < kMinusForms; ++form) {
        // The negative section carries the form's own sign.
        const AnsiString pattern = BuildNumberPattern(form, separators, decimals);
        samples << SjisToQString(FormatFloat(pattern + ";" + pattern, kSampleValue));
    }
    return samples;
}

void TPutinFormatFieldSettingsEditorToNumber::ShowMinusSamples()
{
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToNumber>();
    // The item's count comes from the design file; the box shows at most its own maximum.
    const int decimals = std::clamp(settings.Decimals, 0, m_controls.Decimals->maximum());
    const QStringList samples = MinusSamples(settings.Separators, decimals);
    // Adding the first item to an empty box makes it current, which, if reported, would set
    // MinusForm to 0. Later calls only replace the captions, so the selected form survives a
    // change of decimals.
    Quietly([this, &samples] {
        while (m_controls.Minus->count() < kMinusForms)
            m_controls.Minus->addItem(QString());
        for (int form = 0; form < kMinusForms; ++form)
            m_controls.Minus->setItemText(form, samples[form]);
    });
}

void TPutinFormatFieldSettingsEditorToNumber::LoadControls()
{
    TPutinFormatFieldSettingsEditor::LoadControls();
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToNumber>();
    // Relies on SetItemText calling this quietly: a report from the check box would make
    // ControlChanged read the decimals box before it is loaded and overwrite the item's count.
    m_controls.Comma->setChecked(settings.Separators);
    // The box limits the value to its range: with a maximum of 10, an item with 12 decimals shows
    // 10, and the settings keep 12 until some control reports a change.
    m_controls.Decimals->setValue(settings.Decimals);
    // Must come before the form is selected, since on the first load the box has no items to
    // select.
    ShowMinusSamples();
    m_controls.Minus->setCurrentIndex(settings.MinusForm >= 0 && settings.MinusForm < kMinusForms ? settings.MinusForm
                                                                                                    : -1);
    // An empty text means that zero is shown as it is, which is the first entry of the box.
    if (settings.ZeroText.empty())
        m_controls.Zero->setCurrentIndex(0);
    else
        ShowComboEntry(m_controls.Zero, settings.ZeroText);
    ShowComboEntry(m_controls.Before, settings.TextBefore);
    ShowComboEntry(m_controls.After, settings.TextAfter);
}

// The three texts as typed.
void TPutinFormatFieldSettingsEditorToNumber::TakeTexts(QObject* sender)
{
    // Takes the sender's text only, so the other two stay as they were loaded.
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToNumber>();
    if (sender == m_controls.Zero) {
        const QString zero = m_controls.Zero->currentText();
        // The caption of this entry is a choice and not a text to print, so it is stored as empty.
        if (ShowsZeroUnchanged(zero)) {
            settings.ZeroText.clear();
            return;
        }
        settings.ZeroText = TakeTypedBoxText(*m_controls.Zero, zero);
    } else if (sender == m_controls.Before) {
        settings.TextBefore = TakeTypedBoxText(*m_controls.Before, m_controls.Before->currentText());
    } else if (sender == m_controls.After) {
        settings.TextAfter = TakeTypedBoxText(*m_controls.After, m_controls.After->currentText());
    }
}

void TPutinFormatFieldSettingsEditorToNumber::ControlChanged(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToNumber>();
    TakeTexts(sender);
    settings.Separators = m_controls.Comma->isChecked();
    settings.Decimals = m_controls.Decimals->value();
    // The samples don't depend on the chosen form, so a new choice needs no rebuild. An index of
    // -1, shown for a stored form outside 0 to 3, leaves that form untouched.
    if (sender == m_controls.Minus) {
        if (m_controls.Minus->currentIndex() >= 0)
            settings.MinusForm = m_controls.Minus->currentIndex();
    } else {
        ShowMinusSamples();
    }
    TPutinFormatFieldSettingsEditor::ControlChanged(sender);
}
