/*
 * Keeps what a property editor is attached to and passes its change reports on.
 */
#include "editor/PropEditor.h"

#include "document/CardObject.h"

void TPropEditor::Changed(QObject*)
{
    // Set first, so that the handler already sees Modified() as true.
    m_modified = true;
    if (OnChange)
        OnChange(*this);
}

void TPropEditor::Attach(TObjProperty* property, TCardObject* face, QObject* host)
{
    m_property = property;
    m_modified = false;
    m_face = face;
    // Without a face the size and bleeds come from a default geometry.
    const TLabelGeometry geometry = face ? face->GetGeometry() : TLabelGeometry();
    m_faceWidth = geometry.Width;
    m_faceHeight = geometry.Height;
    m_bleedX = geometry.BleedX;
    m_bleedY = geometry.BleedY;
    m_host = host;
}
