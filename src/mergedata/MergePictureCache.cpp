/*
 * Finds pictures by path and reuses one only while the file's identity is unchanged. The list
 * holds the order of use and the map points into it, so list, map and byte total must change
 * together.
 */
#include "mergedata/MergePictureCache.h"

#include "document/illust/Illust.h"

std::shared_ptr<I_Illust> TMergePictureCache::Picture(const AnsiString& path)
{
    // Taken before the load: a file rewritten meanwhile then differs at the next call and is read
    // again.
    const std::optional<TFileIdentity> identity = FileIdentityOf(path);
    if (const auto found = m_byPath.find(path); found != m_byPath.end()) {
        if (identity && found->second->Identity == *identity) {
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return found->second->Picture;
        }
        Forget(found->second);
    }
    std::shared_ptr<I_Illust> picture = NewIllust();
    picture->LoadFromFile(path);
    if (identity)
        Keep({path, *identity, picture, int64_t{picture->GetWidth()} * picture->GetHeight() * 4});
    return picture;
}

void TMergePictureCache::Keep(TEntry entry)
{
    m_bytes += entry.Bytes;
    m_entries.push_front(std::move(entry));
    m_byPath[m_entries.front().Path] = m_entries.begin();
    // The newest stays, however large.
    while (m_entries.size() > 1 && (m_bytes > kKeptBytes || m_entries.size() > kKeptPictures))
        Forget(std::prev(m_entries.end()));
}

void TMergePictureCache::Forget(std::list<TEntry>::iterator entry)
{
    m_bytes -= entry->Bytes;
    // The map goes first, since the key is read from the list node.
    m_byPath.erase(entry->Path);
    m_entries.erase(entry);
}
