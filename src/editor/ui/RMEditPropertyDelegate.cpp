#include "editor/ui/RMEditPropertyDelegate.h"

#include "editor/ui/CardEditor.h"
#include "editor/ui/PropEditDlg.h"
#include "platform/MessageService.h"

TRMEditPropertyDelegate::TRMEditPropertyDelegate(TCardEditor& editor, QWidget* parent)
    : m_editor(&editor), m_parent(parent)
{
}

bool TRMEditPropertyDelegate::EditObject(TDrawObject& object)
{
    if (object.Flags().Locked) {
        ShowInformation(Sjis("ロックされています"));
        return false;
    }
    if (!m_editor)
        return false;
    if (!m_dialog)
        m_dialog = new TPropEditDlg(m_parent);
    return EditObjectProperties(*m_dialog, *m_editor, object);
}
