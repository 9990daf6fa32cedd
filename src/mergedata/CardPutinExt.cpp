/*
 * Keeps a face registered as listener with the library entry its tag names; changing the tag moves
 * the registration, and destruction ends it by setting an empty tag.
 */
#include "mergedata/CardPutinExt.h"

#include "document/SheetObject.h"

#include <QtGlobal>

TCardPutinExt::~TCardPutinExt()
{
    try {
        SetCardLinkTag(AnsiString());
    } catch (const std::exception& e) {
        // An exception leaving a destructor would terminate the program.
        qWarning("face link not released: %s", e.what());
    }
}

void TCardPutinExt::SetCardLinkTag(const AnsiString& tag)
{
    // Without a library a tag has no entry, so only an entry without a tag is inconsistent.
    if (m_entry && m_linkTag.empty())
        throw ESheetObjectException(AnsiString("TCardObject.SetCardLinkTag"));
    if (TCardCache* old = m_entry) {
        // Cleared first, so that nothing run by the removal finds the old entry here.
        m_entry = nullptr;
        old->RemoveListener(this);
    }
    m_linkTag = tag;
    if (tag.empty())
        return;
    if (auto* library = FindLabelDBExtension<TLabelDBPutinExt>()) {
        m_entry = &library->FindOrCreateCache(tag);
        m_entry->AddListener(this);
    }
}

void TCardPutinExt::CardCacheFreed()
{
    // The entry is going away, so it is dropped without RemoveListener.
    m_entry = nullptr;
    if (Card)
        Card->NotifyCardChanged();
}
