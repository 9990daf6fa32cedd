#include "mergedata/MergePictureNames.h"

#include "document/illust/Illust.h"
#include "foundation/PathUtils.h"
#include "platform/FileIdentity.h"
#include "platform/ForeignText.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace {

// A folder's entries by the model text their names convert to, kept while the folder is
// unchanged: a run of labels asks the same folder for every record.
struct TConvertedFolder {
    std::optional<TFileIdentity> Identity;
    std::multimap<AnsiString, AnsiString> EntriesByText;
};

constexpr size_t kKeptFolders = 64;

// The folder's entries whose names convert to a text that starts with prefix: the text and
// the entry's name.
std::vector<std::pair<AnsiString, AnsiString>> EntriesReadingFrom(const AnsiString& folder, const AnsiString& prefix)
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
    std::vector<std::pair<AnsiString, AnsiString>> entries;
    const std::multimap<AnsiString, AnsiString>& byText = found->second.EntriesByText;
    for (auto entry = byText.lower_bound(prefix);
         entry != byText.end() && entry->first.compare(0, prefix.size(), prefix) == 0; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::vector<AnsiString> EntriesReadingAs(const AnsiString& folder, const AnsiString& text)
{
    std::vector<AnsiString> entries;
    for (auto& [converted, name] : EntriesReadingFrom(folder, text))
        if (converted == text)
            entries.push_back(std::move(name));
    return entries;
}

// The folder above path by its name: a link does not move it, as on Windows. A path of no
// folder to take off goes up through the system.
AnsiString FolderAbove(const AnsiString& path)
{
    // "/" and "." are never trail bytes: the path splits on them as bytes.
    const size_t end = path.find_last_not_of('/');
    if (end == AnsiString::npos)
        return path.empty() ? AnsiString("..") : AnsiString("/");
    const size_t cut = path.rfind('/', end);
    if (cut == AnsiString::npos || path.compare(cut + 1, end - cut, "..") == 0)
        return PathCombine(path, "..");
    return cut == 0 ? AnsiString("/") : path.substr(0, cut);
}

} // namespace

TMergePicturePath FindMergePicturePath(const AnsiString& folder, const AnsiString& relative)
{
    AnsiString path = folder;
    // "/" is never a trail byte: the parts split on it as bytes.
    for (size_t start = 0; start < relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const AnsiString part = relative.substr(start, end - start);
        start = end + 1;
        if (part == "..") {
            path = FolderAbove(path);
            continue;
        }
        if (part.empty() || part == ".")
            continue;
        const AnsiString given = PathCombine(path, part);
        if (FileFactsOf(given).Exists) {
            path = given;
            continue;
        }
        const std::vector<AnsiString> entries = EntriesReadingAs(path, part);
        if (entries.size() != 1)
            return {PathCombine(path, relative.substr(end - part.size())), entries.size() > 1 ? int(entries.size()) : 0};
        path = PathCombine(path, entries.front());
    }
    return {path, 0};
}

TMergePicturePath FindMergePictureOfBaseName(const AnsiString& folder, const AnsiString& base)
{
    // The entries' own base names: one picture may be there in several formats.
    std::set<AnsiString> bases;
    for (const auto& [text, name] : EntriesReadingFrom(folder, base + ".")) {
        const AnsiString extension = text.substr(base.size() + 1);
        if (extension.find('.') == AnsiString::npos && IsIllustFileExtension(QString::fromLatin1(extension)))
            bases.insert(name.substr(0, name.rfind('.')));
    }
    if (bases.size() != 1)
        return {PathCombine(folder, base), bases.size() > 1 ? int(bases.size()) : 0};
    return {FindIllustFile(PathCombine(folder, *bases.begin())), 0};
}
