/*
 * Lets the user pick a date or time format from sample rows or type one, and keeps the result in
 * the item's settings. The rows and m_rowFormats are filled together, so a row number in the list
 * is also the index of its format. Loading carries the settings to the controls; a control's
 * report goes the other way, into the settings, and then to the base class, which passes the
 * change on.
 */
#include "mergefields/ui/PutinFormatFieldSettingsEditorToDateTime.h"

#include "document/numbering/Numbering.h"
#include "document/numbering/NumberingFormatParts.h"
#include "platform/ui/TypedTextBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

namespace {

// The rows of the numbering format table each group shows.
constexpr int kFirstDateRow = 0;
// The ranges adjoin: table rows 0 to 13 are dates and 14 to 21 times, so the format table and the
// captions must both keep this order and hold at least 22 entries.
constexpr int kDateRows = 14;
constexpr int kFirstTimeRow = 14;
constexpr int kTimeRows = 8;

// The formats go into a quoted macro argument.
AnsiString MacroFormat(AnsiString format)
{
    // A double quote would end the macro argument early: yyyy"x" becomes yyyy'x'.
    std::replace(format.begin(), format.end(), '"', '\'');
    return format;
}

} // namespace

TPutinFormatFieldSettingsEditorToDateTime::TPutinFormatFieldSettingsEditorToDateTime(
    const TDateTimePageControls& controls, const AnsiString& item, const TStrings& fieldNames, TDateTime now)
    : TPutinFormatFieldSettingsEditor(controls.Target, fieldNames, TPutinFieldKind::DateTime), m_controls(controls),
      m_now(now)
{
    Hook(m_controls.Group, &QButtonGroup::idClicked);
    // A click on the row already current is a choice too (after the format was typed).
    Hook(m_controls.Formats, &QListWidget::currentRowChanged);
    Hook(m_controls.Formats, &QListWidget::itemClicked);
    Hook(m_controls.FormatEdit, &QLineEdit::textChanged);
    // Comes last because it loads the controls through the virtual LoadControls, which reaches
    // this class only once the base constructor is done and m_controls is set.
    SetItemText(item);
}

void TPutinFormatFieldSettingsEditorToDateTime::FillFormats(bool dates)
{
    // Kept quiet because the list and m_rowFormats are out of step until the loop ends.
    Quietly([this, dates] {
        m_controls.Formats->clear();
        m_rowFormats.clear();
        const std::vector<AnsiString> captions = NumberingPresetCaptions(m_now);
        const int first = dates ? kFirstDateRow : kFirstTimeRow;
        const int count = dates ? kDateRows : kTimeRows;
        for (int row = first; row < first + count; ++row) {
            m_controls.Formats->addItem(SjisToQString(captions[static_cast<size_t>(row)]));
            m_rowFormats.push_back(MacroFormat(NumberingDateFormats()[static_cast<size_t>(row)].Format));
        }
    });
}

void TPutinFormatFieldSettingsEditorToDateTime::LoadControls()
{
    TPutinFormatFieldSettingsEditor::LoadControls();
    const auto& settings = SettingsAs<TPutinFormatFieldSettingsToDateTime>();
    m_controls.Group->button(settings.IsDate ? 0 : 1)->setChecked(true);
    FillFormats(settings.IsDate);
    // The search compares formats with their quotes already replaced. One that matches no row,
    // such as a typed one, leaves the list without a current row and shows in the edit box alone.
    const auto row = std::find(m_rowFormats.begin(), m_rowFormats.end(), settings.Format);
    m_controls.Formats->setCurrentRow(row == m_rowFormats.end() ? -1 : static_cast<int>(row - m_rowFormats.begin()));
    m_controls.FormatEdit->setText(SjisToQString(settings.Format));
}

void TPutinFormatFieldSettingsEditorToDateTime::ControlChanged(QObject* sender)
{
    auto& settings = SettingsAs<TPutinFormatFieldSettingsToDateTime>();
    if (sender == m_controls.Group) {
        settings.IsDate = m_controls.Group->checkedId() != 1;
        FillFormats(settings.IsDate); // the format stays until a row is chosen or typed
    } else if (sender == m_controls.Formats) {
        // Without a current row, as after a refill, nothing is stored and the return also skips
        // the report.
        const int row = m_controls.Formats->currentRow();
        if (row < 0 || row >= static_cast<int>(m_rowFormats.size()))
            return;
        settings.Format = m_rowFormats[static_cast<size_t>(row)];
        // Quiet, or the box's textChanged would come back here as typed text.
        Quietly([this, &settings] { m_controls.FormatEdit->setText(SjisToQString(settings.Format)); });
    } else if (sender == m_controls.FormatEdit) {
        settings.Format = TakeTypedBoxText(*m_controls.FormatEdit, m_controls.FormatEdit->text());
    }
    TPutinFormatFieldSettingsEditor::ControlChanged(sender);
}
