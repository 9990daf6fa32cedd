/*
 * Holds papers in ordered groups and reads and writes them as a binary catalogue. The list owns
 * its groups and a group owns its papers, so deleting or clearing destroys what lies inside, while
 * Extract hands ownership out. The file stores a flat run of papers without group records; reading
 * rebuilds the groups from each paper's Group text. Loading fills a separate list first and merges
 * it only after the whole body was read. Deferred pictures need a second call, LoadImageData, on
 * the same stream.
 */
#include "paper/PaperList.h"

#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"

#include <algorithm>
#include <string>

namespace {

// Bit set in the flags word when a category table follows it; SaveToStream always sets it.
constexpr int32_t CatalogueHasCategoryTable = 0x01;

EListError IndexError(int64_t index)
{
    return EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// to is the item's place in the finished list, not in the list before removal: moving A of A, B, C
// from 0 to 2 erases it first and gives B, C, A. Both indexes are checked before anything changes.
template <class T>
void MoveItem(std::vector<std::unique_ptr<T>>& items, int32_t from, int32_t to)
{
    const auto count = static_cast<int32_t>(items.size());
    if (from < 0 || from >= count)
        throw IndexError(from);
    if (to < 0 || to >= count)
        throw IndexError(to);
    auto item = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(item));
}

} // namespace

TPaperHeader DefaultPaperHeader()
{
    return {PaperFileSignature, FormatVersion};
}

// ---- groups ---------------------------------------------------------------------------

TPaperType& TPaperGroup::GetPaper(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        throw IndexError(index);
    return *m_papers[static_cast<size_t>(index)];
}

TPaperType* TPaperGroup::FindPaper(const AnsiString& name) const
{
    for (const auto& paper : m_papers)
        if (paper->Name == name)
            return paper.get();
    return nullptr;
}

int32_t TPaperGroup::IndexOf(const TPaperType* paper) const
{
    for (size_t i = 0; i < m_papers.size(); ++i)
        if (m_papers[i].get() == paper)
            return static_cast<int32_t>(i);
    return -1;
}

void TPaperGroup::Add(std::unique_ptr<TPaperType> paper)
{
    m_papers.push_back(std::move(paper));
}

void TPaperGroup::Insert(int32_t index, std::unique_ptr<TPaperType> paper)
{
    if (index < 0 || index > GetCount())
        throw IndexError(index);
    m_papers.insert(m_papers.begin() + index, std::move(paper));
}

std::unique_ptr<TPaperType> TPaperGroup::Extract(int32_t index)
{
    if (index < 0 || index >= GetCount())
        throw IndexError(index);
    // The pointer is moved out before erase, which would otherwise destroy the paper.
    auto paper = std::move(m_papers[static_cast<size_t>(index)]);
    m_papers.erase(m_papers.begin() + index);
    return paper;
}

void TPaperGroup::Move(int32_t from, int32_t to)
{
    MoveItem(m_papers, from, to);
}

// ---- the list -------------------------------------------------------------------------

TPaperGroup& TPaperList::GetGroup(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        throw IndexError(index);
    return *m_groups[static_cast<size_t>(index)];
}

TPaperGroup* TPaperList::FindGroup(const AnsiString& name) const
{
    for (const auto& group : m_groups)
        if (group->Name == name)
            return group.get();
    return nullptr;
}

TPaperGroup& TPaperList::FindOrAddGroup(const AnsiString& name)
{
    if (TPaperGroup* group = FindGroup(name))
        return *group;
    // Groups live on the heap, so references handed out earlier stay valid when the vector grows.
    m_groups.push_back(std::make_unique<TPaperGroup>(name));
    return *m_groups.back();
}

int32_t TPaperList::IndexOf(const TPaperGroup* group) const
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].get() == group)
            return static_cast<int32_t>(i);
    return -1;
}

void TPaperList::DeleteGroup(int32_t index)
{
    if (index < 0 || index >= GetCount())
        throw IndexError(index);
    m_groups.erase(m_groups.begin() + index);
}

void TPaperList::MoveGroup(int32_t from, int32_t to)
{
    MoveItem(m_groups, from, to);
}

void TPaperList::Clear()
{
    m_groups.clear();
}

int64_t TPaperList::GetPaperCount() const
{
    int64_t count = 0;
    for (const auto& group : m_groups)
        count += group->GetCount();
    return count;
}

// Papers go one by one to the group of the same name here, behind those already there; taking
// index 0 each time keeps their order. Groups without papers are not carried over.
void TPaperList::TakePapers(TPaperList& other)
{
    for (const auto& group : other.m_groups)
        while (group->GetCount() > 0)
            FindOrAddGroup(group->Name).Add(group->Extract(0));
    other.Clear();
}

// Layout: flags word, category table if flagged, paper count, then the papers. Groups come out in
// the order in which their names first appear.
void TPaperList::ReadBody(TStream& stream)
{
    const int32_t flags = ReadWord(stream);
    if (flags & CatalogueHasCategoryTable)
        CategoryTable = ReadString(stream);
    const int32_t count = ReadWord(stream);
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TPaperType> paper = TPaperType::CreateFromStream(stream);
        TPaperGroup& group = FindOrAddGroup(paper->Group);
        group.Add(std::move(paper));
    }
}

// Three outcomes: a binary body that reads well is merged into the list, a broken or too new
// catalogue raises, and other content is reread as text. An empty header signature accepts any 6
// leading bytes, but only PaperFileSignature then makes a broken body an error.
void TPaperList::LoadFromStream(TStream& stream, TPaperHeader& header)
{
    const int64_t start = stream.GetPosition();
    const size_t signatureSize = header.Signature.empty() ? 6 : header.Signature.size();
    // A 6-byte signature and the 2-byte version need at least 8 bytes; a shorter stream goes
    // straight to the text form.
    bool readable = stream.Remaining() >= static_cast<int64_t>(signatureSize) + 2;
    AnsiString signature(signatureSize, '\0');
    int32_t version = 0;
    if (readable) {
        stream.ReadBuffer(signature.data(), static_cast<int64_t>(signatureSize));
        version = ReadWord(stream);
    }
    const bool sameSignature = readable && !header.Signature.empty() && signature == header.Signature;
    if (sameSignature && version > header.Version)
        throw EPaperDefException(Sjis("用紙情報ファイルのバージョンが違います"));

    // A catalogue is read whole or not at all: a broken body is reported instead of
    // leaving a shorter catalogue that the next save would make permanent.
    const bool isCatalogue = sameSignature || (readable && header.Signature.empty() &&
                                               signature == PaperFileSignature);
    if (readable && (sameSignature || header.Signature.empty())) {
        TPaperList read;
        // The present table is the default, so a body without the table flag leaves it as it was.
        read.CategoryTable = CategoryTable;
        try {
            read.ReadBody(stream);
        } catch (const Exception&) {
            if (isCatalogue)
                throw EDataFileException();
            readable = false;
        }
        if (readable) {
            TakePapers(read);
            CategoryTable = read.CategoryTable;
            header.Signature = signature;
            header.Version = static_cast<uint16_t>(version);
            return;
        }
    }

    // The binary attempt may have moved the position; the text reader has to start where the
    // caller's stream stood.
    stream.SetPosition(start);
    header.Signature.clear();
    header.Version = 0;
    LoadFromText(stream);
}

void TPaperList::SaveToStream(TStream& stream, const TPaperHeader& header) const
{
    const int64_t count = GetPaperCount();
    // The count is stored in 16 bits, so 65536 would be written as 0; the test comes before the
    // first byte is written.
    if (count > MaxCataloguePapers)
        throw EPaperDefException(Sjis("用紙が65535件を超えているため保存できません"));
    stream.WriteBuffer(header.Signature.data(), static_cast<int64_t>(header.Signature.size()));
    WriteWord(stream, header.Version);
    WriteWord(stream, CatalogueHasCategoryTable);
    WriteString(stream, CategoryTable);
    WriteWord(stream, static_cast<uint16_t>(count));
    for (const auto& group : m_groups)
        for (int32_t i = 0; i < group->GetCount(); ++i)
            group->GetPaper(i).SaveToStream(stream);
}

void TPaperList::LoadImageData(TStream& stream)
{
    for (const auto& group : m_groups)
        for (int32_t i = 0; i < group->GetCount(); ++i)
            group->GetPaper(i).LoadImageData(stream);
}
