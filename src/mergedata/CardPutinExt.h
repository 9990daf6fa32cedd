#pragma once
// A face's merge extension: its link to a label of the label library. A linked face shows
// and prints the library's design instead of its own.

#include "document/CardObject.h"
#include "mergedata/LabelDBPutinExt.h"

class TCardPutinExt : public TCardExtension, private I_CardCacheListener {
    RM_OBJECT_EXTENSION(TCardPutinExt)
public:
    TCardPutinExt() = default;
    ~TCardPutinExt() override;
    TCardPutinExt(const TCardPutinExt&) = delete;
    TCardPutinExt& operator=(const TCardPutinExt&) = delete;

    // Faces are copied through their records, which carry the link.
    std::unique_ptr<TObjectExtension> Clone() const override { return nullptr; }

    // Empty: the face has its own design.
    const AnsiString& LinkTag() const { return m_linkTag; }
    // The library's entry for the tag; none when the tag is empty or there is no library.
    TCardCache* CacheEntry() const { return m_entry; }

    // Leaves the old entry and keeps the tag; a non-empty one is looked up in the library.
    // An entry held without a tag raises ESheetObjectException "TCardObject.SetCardLinkTag".
    void SetCardLinkTag(const AnsiString& tag);

private:
    // The face shows no library design any more.
    void CardCacheFreed() override;

    AnsiString m_linkTag;
    TCardCache* m_entry = nullptr;
};
