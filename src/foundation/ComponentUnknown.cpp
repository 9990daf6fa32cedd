#include "foundation/ComponentUnknown.h"

TRefCountedComponent::~TRefCountedComponent()
{
    if (m_comObject)
        ReleaseComponentUnknown(this);
}

int32_t TComponentUnknown::_AddRef()
{
    return ++m_count;
}

int32_t TComponentUnknown::_Release()
{
    const int32_t count = --m_count;
    if (count == 0) {
        if (m_component && m_component->m_comObject == this)
            m_component->m_comObject = nullptr;
        delete this;
        return 0;
    }
    if (count == 1 && m_freeComponent && m_component) {
        // The component's destructor drops the last reference, and this object with it.
        delete m_component;
        return 0;
    }
    return count;
}

void CreateComponentUnknown(TRefCountedComponent* component, bool freeComponent)
{
    if (!component || component->m_comObject)
        return;
    component->m_comObject = new TComponentUnknown(component, freeComponent);
}

void ReleaseComponentUnknown(TRefCountedComponent* component)
{
    if (!component || !component->m_comObject)
        return;
    TComponentUnknown* counter = component->m_comObject;
    // From here on the component is going: outside references no longer reach it.
    component->m_comObject = nullptr;
    counter->m_component = nullptr;
    counter->_Release();
}
