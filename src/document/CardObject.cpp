#include "document/CardObject.h"

#include <algorithm>

TLabelGeometry TCardObject::GetGeometry() const
{
    TLabelGeometry geometry;
    if (m_owner)
        m_owner->GetCardObjectGeometry(*this, geometry);
    return geometry;
}

void TCardObject::AddListener(I_CardListener* listener)
{
    m_listeners.push_back(listener);
}

void TCardObject::RemoveListener(I_CardListener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        throw Exception("TInterfaceList.Remove");
    m_listeners.erase(it);
}

// Listeners may remove themselves while being told, so each walk runs over a copy.
void TCardObject::NotifyCardChanged()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->CardChanged();
}

void TCardObject::NotifyObjectChanged(TDrawObject* object)
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->ObjectChanged(object);
}

void TCardObject::NotifyClearSelection()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->ClearSelection();
}

void TCardObject::NotifySelectObject(TDrawObject* object)
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->SelectObject(object);
}

void TCardObject::NotifyUpdateHandles()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->UpdateHandles();
}

void TCardObject::NotifyPropertiesChanged()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->PropertiesChanged();
}
