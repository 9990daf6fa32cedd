#include "mergedata/MergePictureNames.h"

#include "foundation/PathUtils.h"
#include "platform/FileIdentity.h"
#include "platform/ForeignText.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

// A folder's entries by the model text their names convert to, kept while the folder is
// unchanged: a run of labels asks the same folder for every record.
struct TConvertedFolder {
    std::optional<TFileIdentity> Identity;
    std::multimap<AnsiString, AnsiString> EntriesByText;
};

constexpr size_t kKeptFolders = 64;

std::vector<AnsiString> EntriesReadingAs(const AnsiString& folder, const AnsiString& text)
{
    static std::mutex guard;
    static std::map<AnsiString, TConvertedFolder> folders;
    const std::lock_guard lock(guard);
    const AnsiString listed = folder.empty() ? AnsiString(".") : folder;
    const std::optional<TFileIdentity> identity = FileIdentityOf(listed);
    auto found = folders.find(listed);
    if (found == folders.end() || found->second.Identity != identity) {
        if (folders.size() >= kKeptFolders)
            folders.clear();
        TConvertedFolder converted{identity, {}};
        for (const TFolderEntry& entry : ListFolder(listed))
            converted.EntriesByText.emplace(ForeignTextToSjis(ModelPathToDisplay(entry.Name)).Text, entry.Name);
        found = folders.insert_or_assign(listed, std::move(converted)).first;
    }
    std::vector<AnsiString> entries;
    const auto [first, last] = found->second.EntriesByText.equal_range(text);
    for (auto entry = first; entry != last; ++entry)
        entries.push_back(entry->second);
    return entries;
}

} // namespace

TMergePicturePath FindMergePicturePath(const AnsiString& folder, const AnsiString& relative)
{
    AnsiString path = folder;
    // "/" is never a trail byte: the parts split on it as bytes.
    for (size_t start = 0; start < relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const AnsiString part = relative.substr(start, end - start);
        const AnsiString given = PathCombine(path, part);
        if (part.empty() || FileFactsOf(given).Exists) {
            path = given;
        } else {
            const std::vector<AnsiString> entries = EntriesReadingAs(path, part);
            if (entries.size() != 1)
                return {PathCombine(path, relative.substr(start)), entries.size() > 1 ? int(entries.size()) : 0};
            path = PathCombine(path, entries.front());
        }
        start = end + 1;
    }
    return {path, 0};
}
