/*
 * Turns a request to edit a drawing object into property changes handed to the face editor.
 * EditObject chooses the route; for arc text, EditArcText lets a dialog alter copies and passes on
 * the ones that differ. The editor, parent and dialog are held by QPointer, so each reads as null
 * once its object is destroyed.
 */
#include "editor/ui/RMEditPropertyDelegate.h"

#include "document/character/DrawFanShapedChar.h"
#include "document/ui/FanShapedCharDlg.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEditor.h"
#include "platform/MessageService.h"

TRMEditPropertyDelegate::TRMEditPropertyDelegate(TCardEditor& editor, TEnviron& environ, QWidget* parent)
    : m_editor(&editor), m_environ(environ), m_parent(parent)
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
    if (auto* arc = dynamic_cast<TDrawFanShapedChar*>(&object))
        return EditArcText(*arc);
    // Also null again if the earlier dialog was destroyed with its parent, in which case a new one
    // is made.
    if (!m_dialog)
        m_dialog = new TPropEditDlg(m_parent);
    return EditObjectProperties(*m_dialog, *m_editor, object);
}

// The dialog edits copies; the object changes only on OK, and only when something differs. A
// frame too small for the lines now grows with them in the same step.
bool TRMEditPropertyDelegate::EditArcText(TDrawFanShapedChar& object)
{
    const std::unique_ptr<TFanShapedCharProperty> arc = CopyOfProperty(object.FanShapedChar());
    const std::unique_ptr<TStrListProperty> text = CopyOfProperty(object.Text());
    if (!ExecuteFanShapedCharEditDlg(*arc, *text, m_environ, m_parent))
        return false;
    // The editor may have gone while the dialog was open, so EditObject's test is repeated.
    if (!m_editor)
        return false;
    std::vector<const TObjProperty*> changed;
    if (!SameProperty(*arc, object.FanShapedChar()))
        changed.push_back(arc.get());
    if (!SameProperty(*text, object.Text()))
        changed.push_back(text.get());
    const std::unique_ptr<TRectProperty> frame = CopyOfProperty(object.RectProp());
    frame->Rect = FrameHoldingArcLines(object.Frame(), *arc, text->Lines);
    // The frame joins only an existing change: OK without edits leaves even a too small frame as
    // it was.
    if (!changed.empty() && !SameProperty(*frame, object.RectProp()))
        changed.push_back(frame.get());
    // The list points into the local copies, which live until this method returns.
    if (!changed.empty())
        m_editor->ChangeProperties(&object, changed);
    return true;
}
