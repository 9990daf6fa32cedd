/*
 * Keeps conversion results in a list ordered by use. A hit moves its slot to the front, so the
 * last slot is the one to reuse.
 */
#include "mergedata/YubinCache.h"

const AnsiString& TYubinCache::Lookup(const AnsiString& keyA, const AnsiString& keyB, const TCompute& compute)
{
    for (auto slot = m_slots.begin(); slot != m_slots.end(); ++slot) {
        if (slot->KeyA == keyA && slot->KeyB == keyB) {
            m_slots.splice(m_slots.begin(), m_slots, slot);
            return m_slots.front().Value;
        }
    }
    // The result is computed before the list changes, so an exception from compute leaves the
    // slots as they were.
    AnsiString value = compute ? compute(keyA, keyB) : AnsiString();
    if (m_slots.size() == kSlotCount)
        m_slots.splice(m_slots.begin(), m_slots, std::prev(m_slots.end()));
    else
        m_slots.emplace_front();
    m_slots.front() = {keyA, keyB, std::move(value)};
    // The reference points into the slot, so it must not be held across later lookups, which may
    // overwrite it, or across Clear.
    return m_slots.front().Value;
}

TPostalConversions& PostalConversions()
{
    static TPostalConversions conversions;
    return conversions;
}
