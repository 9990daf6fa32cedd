/*
 * Gives a label's text or another control's "caption" property one caption interface, choosing
 * between the two by a cast at each call. The control is held by a guarded pointer: once it is
 * destroyed, the setters do nothing and the caption reads as empty.
 */
#include "foundation/ui/CtrlCaption.h"

#include <QLabel>

namespace {

constexpr const char* CaptionProperty = "caption";

bool HasCaption(const QWidget* control)
{
    return control && (qobject_cast<const QLabel*>(control) ||
                       control->metaObject()->indexOfProperty(CaptionProperty) >= 0);
}

} // namespace

TCtrlCaption::TCtrlCaption(QWidget* control)
{
    // A null control is refused here as well.
    if (!HasCaption(control))
        throw ECtrlInterfException("TCtrlCaption.Create");
    m_control = control;
}

void TCtrlCaption::SetVisible(bool visible)
{
    if (m_control)
        m_control->setVisible(visible);
}

QString TCtrlCaption::GetCaption() const
{
    if (auto* label = qobject_cast<QLabel*>(m_control.data()))
        return label->text();
    return m_control ? m_control->property(CaptionProperty).toString() : QString();
}

void TCtrlCaption::SetCaption(const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(m_control.data()))
        label->setText(caption);
    else if (m_control)
        m_control->setProperty(CaptionProperty, caption);
}
