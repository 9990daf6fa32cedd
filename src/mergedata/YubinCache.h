#pragma once
// The results of the postal conversions of an open binding: at most 100 pairs of texts with
// their result, the most recently used first; a miss takes the least recently used slot
// once the cache is full.

#include "platform/AnsiString.h"

#include <functional>
#include <list>

class TYubinCache {
public:
    static constexpr size_t kSlotCount = 100;
    using TCompute = std::function<AnsiString(const AnsiString&, const AnsiString&)>;

    const AnsiString& Lookup(const AnsiString& keyA, const AnsiString& keyB, const TCompute& compute);
    size_t Count() const { return m_slots.size(); }
    void Clear() { m_slots.clear(); }

private:
    struct TYubinSlot {
        AnsiString KeyA;
        AnsiString KeyB;
        AnsiString Value;
    };
    std::list<TYubinSlot> m_slots;
};

// The postal-code dictionary's two conversions as the bindings reach them: the postal code
// of an address (with a hint) and the customer-barcode data of an address and postal code.
// Both answer empty until a dictionary is installed, as they do when its files are missing.
struct TPostalConversions {
    TYubinCache::TCompute FindZipCode;
    TYubinCache::TCompute MakeCustomerBarcodeData;
};
TPostalConversions& PostalConversions();
