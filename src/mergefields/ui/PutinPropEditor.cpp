/*
 * Shows a merge binding in the page's controls and writes edits back into it at once. Attach finds
 * the design's binding, fills the field list and shows the property under m_loading, which keeps
 * the controls' own signals from counting as edits. After that each signal comes to Changed, which
 * copies only the sending control's state and passes the sender on to the base class. Validate
 * judges the result: the macro lines in macro mode, the list selection otherwise.
 */
#include "mergefields/ui/PutinPropEditor.h"

#include "document/CardObject.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/PutinMacroCheck.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/ui/PutinControlText.h"
#include "mergefields/ui/wizard/OnPanelMacroWizard.h"
#include "platform/MessageService.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

// Goes from the face to its owning sheet and on to the sheet's merge extension; a missing link
// anywhere gives nullptr, which the page shows as an empty field list.
TPutinInfo* SheetBinding(TCardObject* face)
{
    const auto* sheet = face ? dynamic_cast<const TSheetObject*>(face->Owner()) : nullptr;
    const auto* ext = sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
    return ext ? ext->PutinInfo() : nullptr;
}

} // namespace

// Fields is connected without a test because it is required; the other controls may be null. The
// wizard panel keeps a pointer to m_wizardParams, which is declared before it and so outlives it.
TPutinPropEditor::TPutinPropEditor(const TPutinPropControls& controls)
    : TPropEditor(TPutinProperty::StaticClassName()), m_controls(controls)
{
    if (m_controls.Mode)
        m_controls.Mode->OnClick = [this](TMyRadioGroup* sender) { Changed(sender); };
    if (m_controls.Memo)
        QObject::connect(m_controls.Memo, &QPlainTextEdit::textChanged, m_controls.Memo,
                         [this] { Changed(m_controls.Memo); });
    QObject::connect(m_controls.Fields, &QListWidget::itemSelectionChanged, m_controls.Fields,
                     [this] { Changed(m_controls.Fields); });
    // A change of the wizard tab is no edit: the page shown writes nothing until it is used.
    if (m_controls.WizardPanel && m_controls.Memo)
        m_wizardPanel = std::make_unique<TOnPanelMacroWizard>(m_controls.WizardTab, &m_wizardParams, m_controls.Memo,
                                                              m_controls.WizardPanel, m_controls.WizardCombo);
}

// The handlers capture this, but the controls belong to the page and may live on. The connections
// were made with the control itself as context, so they are cut by naming it as sender and
// receiver.
TPutinPropEditor::~TPutinPropEditor()
{
    if (m_controls.Mode)
        m_controls.Mode->OnClick = nullptr;
    for (QObject* control : std::initializer_list<QObject*>{m_controls.Memo, m_controls.Fields})
        if (control)
            QObject::disconnect(control, nullptr, control, nullptr);
}

// The cast is unchecked: it relies on a TPutinProperty being attached, the class named to the base
// in the constructor. Not to be called while Property() is null.
TPutinProperty& TPutinPropEditor::Putin() const
{
    return static_cast<TPutinProperty&>(*Property());
}

void TPutinPropEditor::Attach(TObjProperty* property, TCardObject* face, QObject* host)
{
    TPropEditor::Attach(property, face, host);
    m_binding = SheetBinding(face);
    // Showing the binding is no edit of it.
    m_loading = true;
    // The list must be filled before ShowProperty, which looks the bound field up in it.
    FillFieldList();
    ShowProperty();
    if (m_wizardPanel)
        m_wizardPanel->Refresh(m_binding, false, [this](QObject* sender) { Changed(sender); }, 0);
    m_loading = false;
}

// Fields of category Other are left out whatever the property accepts, unless they count as
// picture fields on a page that accepts Blob. Without a binding or its SQL setting the list stays
// empty.
void TPutinPropEditor::FillFieldList()
{
    m_controls.Fields->clear();
    if (!m_binding || !m_binding->SQLSetting)
        return;
    const TFieldList& fields = m_binding->SQLSetting->GetFieldList();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldCategory category = FieldCategory(fields.GetFieldType(i));
        // A picture page lists the image link fields too, as the merge image menu does.
        const bool picture = Putin().Accepts(TFieldCategory::Blob) && IsPictureField(*m_binding, i);
        if (picture || (category != TFieldCategory::Other && Putin().Accepts(category)))
            m_controls.Fields->addItem(SjisToQString(fields.GetFieldName(i)));
    }
}

void TPutinPropEditor::ShowProperty()
{
    const TPutinProperty& putin = Putin();
    const int mode = putin.Macro ? 1 : 0;
    if (m_controls.Mode)
        m_controls.Mode->SetItemIndex(mode);
    if (m_controls.Notebook)
        m_controls.Notebook->setCurrentIndex(mode);
    // Parameters of a former wizard macro are not offered for a plain binding.
    m_wizardParams = putin.Macro ? putin.WizardParams : TStrings();
    // A bound field the design no longer has, or one the list left out, is not found; the
    // selection is then emptied, and Validate asks for a field although FieldName still holds the
    // old name.
    const QList<QListWidgetItem*> found = m_controls.Fields->findItems(SjisToQString(putin.FieldName), Qt::MatchExactly);
    m_controls.Fields->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    if (found.isEmpty())
        m_controls.Fields->clearSelection();
    if (m_controls.Memo)
        m_controls.Memo->setPlainText(MemoText(putin.MacroLines));
}

// Only the flag changes: field name and macro lines both stay, so switching the mode back and
// forth loses neither.
void TPutinPropEditor::TakeMode()
{
    const int mode = m_controls.Mode->ItemIndex();
    if (m_controls.Notebook)
        m_controls.Notebook->setCurrentIndex(mode);
    Putin().Macro = mode != 0;
}

// Ignores signals while Attach fills the controls and when no property is attached. A sender that
// is none of the three controls changes nothing here but still reaches the base class.
void TPutinPropEditor::Changed(QObject* sender)
{
    if (m_loading || !Property())
        return;
    if (m_controls.Mode && sender == m_controls.Mode) {
        TakeMode();
    } else if (sender == m_controls.Fields) {
        const QList<QListWidgetItem*> selected = m_controls.Fields->selectedItems();
        // An emptied selection keeps the last field name instead of erasing it.
        if (!selected.isEmpty())
            Putin().FieldName = QStringToSjis(selected.front()->text());
    } else if (m_controls.Memo && sender == m_controls.Memo) {
        Putin().MacroLines = TakeMemoLines(*m_controls.Memo);
        // The wizard parameters are stored along with the text, so that both describe the same
        // macro when the page is shown again.
        Putin().WizardParams = m_wizardParams;
    }
    TPropEditor::Changed(sender);
}

// CheckPutinMacro returns the message to show, empty when the macro is sound. In field mode the
// list selection decides, not the stored FieldName.
bool TPutinPropEditor::Validate()
{
    if (Putin().Macro) {
        const AnsiString error = CheckPutinMacro(Putin().MacroLines, m_binding);
        if (error.empty())
            return true;
        MessageService().Show(error, TMsgIcon::None, TMsgButtons::Ok);
        return false;
    }
    if (!m_controls.Fields->selectedItems().isEmpty())
        return true;
    MessageService().Show(Sjis("フィールドを選択してください"), TMsgIcon::None, TMsgButtons::Ok);
    return false;
}
