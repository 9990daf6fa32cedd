/*
 * Resolves link tags to library designs and shares one entry per tag. The extension owns the
 * entries and hands out references; an entry whose last listener leaves has the extension erase
 * it, and an entry being destroyed tells the listeners still on it.
 */
#include "mergedata/LabelDBPutinExt.h"

#include <algorithm>

// --- TCardCache

TCardCache::~TCardCache()
{
    m_listeners.Notify([](I_CardCacheListener& listener) { listener.CardCacheFreed(); });
}

void TCardCache::AddListener(I_CardCacheListener* listener)
{
    m_listeners.Add(listener);
}

void TCardCache::RemoveListener(I_CardCacheListener* listener)
{
    m_listeners.Remove(listener);
    // FreeEntry destroys this very object, so nothing may touch a member after the call.
    if (m_listeners.Empty())
        Owner.FreeEntry(this);
}

// --- TLabelDBPutinExt

TLabelDBPutinExt::~TLabelDBPutinExt()
{
    // Entries tell their faces as they go; each goes before the list does.
    while (!m_entries.empty())
        m_entries.pop_back();
}

TCardCache& TLabelDBPutinExt::FindOrCreateCache(const AnsiString& tag)
{
    for (const auto& entry : m_entries)
        if (entry->Tag == tag)
            return *entry;
    // A tag the library lacks gets an entry too, with EntryId 0, and is not looked up again while
    // that entry lives. An entry that never gets a listener stays until the extension goes.
    auto entry = std::make_unique<TCardCache>(*this, tag);
    I_LabelLibraryTable* table = LabelDB ? LabelDB->DataSource.get() : nullptr;
    if (table && table->FindKey(tag)) {
        entry->EntryId = table->CurrentId();
        entry->Printed = table->CurrentPrinted();
        TLabelGeometry geometry;
        entry->CardData = LabelDB->ReadCardDataFromBlob(geometry);
    }
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

void TLabelDBPutinExt::FreeEntry(TCardCache* entry)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [entry](const std::unique_ptr<TCardCache>& e) { return e.get() == entry; });
    if (it == m_entries.end())
        throw Exception(AnsiString("TCardCache.removeListener"));
    m_entries.erase(it);
}

bool IsKnownLinkTag(const AnsiString& tag)
{
    if (!LabelDBIsOpen())
        return true;
    return LabelDB()->DataSource->FindKey(tag);
}
