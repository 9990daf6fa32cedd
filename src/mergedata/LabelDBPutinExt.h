#pragma once
// The merge side of the label library: link tags resolved to library designs, kept in a
// cache of entries, one per tag, for as long as some face listens to it.

#include "document/LabelLibrary.h"

#include <memory>
#include <vector>

class TLabelDBPutinExt;

// {57B1C4A0-14E5-11D2-B4DE-444553540000}
class I_CardCacheListener {
public:
    virtual ~I_CardCacheListener() = default;
    // The entry goes with its library: drop every reference to it.
    virtual void CardCacheFreed() = 0;
};

class TCardCache {
public:
    TCardCache(TLabelDBPutinExt& owner, AnsiString tag) : Owner(owner), Tag(std::move(tag)) {}
    ~TCardCache();
    TCardCache(const TCardCache&) = delete;
    TCardCache& operator=(const TCardCache&) = delete;

    TLabelDBPutinExt& Owner;
    AnsiString Tag;
    // The library record id; 0 when the library has no label for the tag.
    int32_t EntryId = 0;
    // The library's design; none when not found or unreadable.
    std::unique_ptr<TCardData> CardData;
    // How many of the label were printed before: the item-number offset of its prints.
    int32_t Printed = 0;

    // Listeners are not owned. When the last one leaves, the entry frees itself.
    void AddListener(I_CardCacheListener* listener);
    void RemoveListener(I_CardCacheListener* listener);

private:
    TListenerList<I_CardCacheListener> m_listeners;
};

class TLabelDBPutinExt : public TLabelDBExtension {
    RM_OBJECT_EXTENSION(TLabelDBPutinExt)
public:
    TLabelDBPutinExt() = default;
    ~TLabelDBPutinExt() override;

    // The entry of exactly that tag; a new one is looked up in the library table by its link
    // key.
    TCardCache& FindOrCreateCache(const AnsiString& tag);
    int EntryCount() const { return static_cast<int>(m_entries.size()); }

private:
    friend class TCardCache;
    // Raises Exception "TCardCache.removeListener" for an entry that is not here.
    void FreeEntry(TCardCache* entry);

    std::vector<std::unique_ptr<TCardCache>> m_entries;
};

// The label library holds a label for the link tag; with no library open every tag is
// known, so that a link field filters nothing and faces show the missing link.
bool IsKnownLinkTag(const AnsiString& tag);
