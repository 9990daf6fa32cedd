/*
 * Carries what the wizard pages share: binding a page to a host's memo, parameters and OK button,
 * and turning control changes into a macro. Attach stores the host and loads the field names, so
 * derived classes call it before filling their controls. Change then clears the old result, asks
 * Generate for a macro and its keys, writes both to the host and evaluates them. Detach drops the
 * host again and takes the page back.
 */
#include "mergefields/ui/wizard/MacroWizard.h"

#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/PutinMacroCheck.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/wizard/SelectMacroFields.h"
#include "platform/TypedTextNote.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

TMacroWizard::TMacroWizard(const TMacroWizardEntry& entry, const char* id, QWidget* owner)
    : m_category(entry.Category), m_title(Sjis(entry.Title)), m_id(id), m_owner(owner), m_page(new QGroupBox(owner))
{
    m_page->setObjectName(QString::fromLatin1(entry.PageName));
}

TMacroWizard::~TMacroWizard()
{
    // Deletes the page whichever parent it is under at this point.
    delete m_page.data();
}

void TMacroWizard::Attach(const TMacroWizardHost& host)
{
    m_host = host;
    if (m_host.OkButton) {
        // One click handler at a time, as the button is the host's.
        QObject::disconnect(m_host.OkButton, &QAbstractButton::clicked, nullptr, nullptr);
        // The page is the connection's context, so the handler goes when the page does.
        QObject::connect(m_host.OkButton, &QAbstractButton::clicked, m_page, [this] { OkPressed(); });
    }
    m_fieldNames = MacroWizardFieldNames(m_host.Binding);
    RealizeVirtualComboBoxes(m_page);
}

void TMacroWizard::Detach()
{
    m_fieldNames.clear();
    m_host = {}; // the host's controls may go before the next attach
    // A page placed in another widget returns to its owner, so it is not destroyed along with that
    // widget.
    if (m_page && m_page->parentWidget() != m_owner) {
        m_page->hide();
        m_page->setParent(m_owner);
    }
}

void TMacroWizard::Change(QObject* sender)
{
    if (Loading)
        return;
    // The chooser runs first, so the macro is generated from the fields just chosen.
    for (const TFieldChooser& chooser : m_choosers) {
        if (sender == chooser.Button)
            RunFieldChooser(chooser);
    }
    // Clearing before Generate means that incomplete input leaves an empty memo, no parameters and
    // a disabled OK button, not the previous macro.
    ClearResult();
    AnsiString macro;
    TStrings keys;
    if (!Generate(macro, keys))
        return;
    if (m_host.Memo)
        m_host.Memo->setPlainText(SjisToQString(macro));
    if (m_host.Params) {
        *m_host.Params = {m_id};
        // The id goes first and the keys follow, for example DATE_FORMAT, 1:登録日, 2:yyyy/mm/dd.
        // HasSavedSettings relies on this order.
        m_host.Params->insert(m_host.Params->end(), keys.begin(), keys.end());
    }
    Evaluate();
}

bool TMacroWizard::Generate(AnsiString&, TStrings&) const
{
    return false;
}

void TMacroWizard::RunFieldChooser(const TFieldChooser& chooser)
{
    TTypedTextNote note;
    AnsiString names = note.Take(QStringLiteral("フィールド"), chooser.Text());
    note.Announce();
    // When the chooser reports false the box keeps its text.
    if (SelectMacroFields(m_host.Binding, names, m_page->window()))
        chooser.SetText(SjisToQString(names));
}

void TMacroWizard::AddFieldChooser(QAbstractButton* button, std::function<QString()> text,
                                   std::function<void(const QString&)> setText)
{
    m_choosers.push_back({button, std::move(text), std::move(setText)});
    // The click goes through Change, which finds the chooser by its button and then generates
    // anew.
    QObject::connect(button, &QAbstractButton::clicked, m_page, [this, button] { Change(button); });
}

void TMacroWizard::FillFieldItems(TMyVirtualComboBox& combo, bool withEmpty) const
{
    QStringList items;
    if (withEmpty)
        items << QString();
    for (const AnsiString& name : m_fieldNames)
        items << SjisToQString(name);
    combo.SetItems(items);
}

AnsiString TMacroWizard::ReadParam(const AnsiString& key) const
{
    return m_host.Params ? ReadWizardParam(*m_host.Params, key) : AnsiString();
}

bool TMacroWizard::HasSavedSettings() const
{
    // An id with no keys behind it does not count as saved, nor do the parameters of another
    // wizard: a list starting with DATE_FORMAT leaves the TIME_FORMAT page on its defaults.
    return m_host.Params && m_host.Params->size() > 1 && m_host.Params->front() == m_id;
}

void TMacroWizard::ClearResult()
{
    if (m_host.Memo)
        m_host.Memo->clear();
    if (m_host.Params)
        m_host.Params->clear();
    if (m_host.OkButton)
        m_host.OkButton->setEnabled(false);
}

void TMacroWizard::UpdateOkButton()
{
    if (!m_host.OkButton)
        return;
    // An empty answer from the check means the macro is sound; without a memo the button stays
    // disabled.
    const bool sound = m_host.Memo && CheckPutinMacro(TakeMemoLines(*m_host.Memo), m_host.Binding).empty();
    m_host.OkButton->setEnabled(sound);
}

void TMacroWizard::Evaluate()
{
    UpdateOkButton();
    if (m_host.MemoChanged)
        m_host.MemoChanged(m_host.Memo);
}
