/*
 * Brings papers of another catalogue, and pictures from a folder, into a list in memory. Group
 * import clones papers, loads their pictures from the source's stream and adds them under a name
 * not yet taken. Picture import derives a file name from each paper's name and stores the file's
 * bytes once they have proved to be an enhanced metafile. Neither import saves the list.
 */
#include "paper/PaperImport.h"

#include "foundation/PathUtils.h"
#include "platform/metafile/Metafile.h"

#include <string>

namespace {

// 64 MiB, that is 67,108,864 bytes; a larger file counts as no picture.
constexpr int64_t MaxGuidePictureBytes = int64_t(64) << 20;
constexpr uint16_t EmfFormatCode = 1;

// A "/" or "\" that is a character of its own, not the trail byte of a double-byte one.
bool HasSeparator(const AnsiString& name)
{
    // The byte after a lead byte is skipped because it can be 0x5C, as in the Shift-JIS character
    // 表 (0x95 0x5C), and would be mistaken for a backslash.
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(c))
            ++i;
        else if (c == '/' || c == '\\')
            return true;
    }
    return false;
}

// The file's bytes when they hold an enhanced metafile, else none.
TPaperPictureRef ReadEnhancedMetafile(const AnsiString& path)
{
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        const int64_t size = file.GetSize();
        if (size <= 0 || size > MaxGuidePictureBytes)
            return nullptr;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        file.ReadBuffer(bytes.data(), size);
        TMemoryStream check(bytes);
        // The metafile object only checks the content; the picture keeps the file's raw bytes.
        TMetafile metafile;
        metafile.LoadFromStream(check);
        if (!metafile.Enhanced())
            return nullptr;
        return TPaperPicture::FromBytes(EmfFormatCode, std::move(bytes));
    } catch (const Exception&) {
        // A missing or broken file is an ordinary case here: it ends as no picture and the import
        // goes on.
        return nullptr;
    }
}

} // namespace

AnsiString UniqueGroupName(const TPaperList& list, const AnsiString& name)
{
    if (!list.FindGroup(name))
        return name;
    for (int64_t n = 2;; ++n) {
        const AnsiString candidate = name + "(" + std::to_string(n) + ")";
        if (!list.FindGroup(candidate))
            return candidate;
    }
}

TImportCounts ImportPaperGroups(TPaperList& target, const TPaperList& source, TStream& sourceStream,
                                const TStrings& names)
{
    TImportCounts counts;
    for (const AnsiString& name : names) {
        const TPaperGroup* from = source.FindGroup(name);
        if (!from)
            continue;
        const AnsiString groupName = UniqueGroupName(target, name);
        // The papers gather in a local group first, so a failed picture load leaves no half-filled
        // group in target; groups added before stay.
        TPaperGroup group(groupName);
        for (int32_t i = 0; i < from->GetCount(); ++i) {
            std::unique_ptr<TPaperType> paper = from->GetPaper(i).Clone();
            // The paper's own Group text has to match the group that holds it, because reading a
            // catalogue sorts papers into groups by that text.
            paper->Group = groupName;
            paper->LoadImageData(sourceStream);
            group.Add(std::move(paper));
        }
        TPaperGroup& added = target.FindOrAddGroup(groupName);
        while (group.GetCount() > 0)
            added.Add(group.Extract(0));
        ++counts.Groups;
        counts.Papers += from->GetCount();
    }
    return counts;
}

AnsiString GuidePictureFile(const AnsiString& folder, const AnsiString& paperName)
{
    if (paperName.empty() || HasSeparator(paperName))
        return {};
    return PathCombine(folder, paperName + "_T.EMF");
}

int32_t ImportGuidePictures(TPaperList& list, const AnsiString& folder)
{
    int32_t changed = 0;
    for (int32_t g = 0; g < list.GetCount(); ++g) {
        const TPaperGroup& group = list.GetGroup(g);
        for (int32_t p = 0; p < group.GetCount(); ++p) {
            auto* shape = dynamic_cast<TLabelShapeData*>(&group.GetPaper(p));
            const AnsiString file = GuidePictureFile(folder, group.GetPaper(p).Name);
            if (!shape || file.empty())
                continue;
            if (TPaperPictureRef picture = ReadEnhancedMetafile(file)) {
                shape->FrontImage = std::move(picture);
                ++changed;
            }
        }
    }
    return changed;
}
