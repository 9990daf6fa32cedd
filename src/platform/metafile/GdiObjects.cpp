/*
 * Keeps a metafile's objects by handle and finds free slots for those that arrive without one.
 * m_lowestFree marks the point below which no slot is free.
 */
#include "platform/metafile/GdiObjects.h"

TGdiObject* TGdiObjectTable::Find(uint32_t index)
{
    const auto found = m_objects.find(index);
    return found == m_objects.end() ? nullptr : &found->second;
}

TGdiObject* TGdiObjectTable::Slot(uint32_t index)
{
    return ValidHandle(index) ? &m_objects[index] : nullptr;
}

void TGdiObjectTable::Put(uint32_t index, TGdiObject object)
{
    if (TGdiObject* slot = Slot(index))
        *slot = std::move(object);
}

void TGdiObjectTable::PutInLowestFree(TGdiObject object)
{
    if (std::holds_alternative<std::monostate>(object))
        object = TGdiRegion{}; // keeps the slot taken
    for (; m_lowestFree < m_handleCount; ++m_lowestFree) {
        // try_emplace leaves object untouched when the slot is taken, so the loop can offer it
        // again to the next one.
        if (m_objects.try_emplace(m_lowestFree, std::move(object)).second) {
            ++m_lowestFree;
            return;
        }
    }
}

void TGdiObjectTable::Delete(uint32_t index)
{
    if (m_objects.erase(index) && index < m_lowestFree)
        m_lowestFree = index;
}
