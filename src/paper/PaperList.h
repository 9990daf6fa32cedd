#pragma once
// The paper catalogue in memory: named groups of papers, and the category table of the
// paper finder. Its file form is the "VRK-PP" catalogue; the older key = value text form
// is read when the binary form is not there.

#include "paper/PaperType.h"
#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <memory>
#include <vector>

// Signature and version handed to the reader and the writer; the reader reports in it what
// it found.
struct TPaperHeader {
    AnsiString Signature;
    uint16_t Version = 0;
};

// "VRK-PP" with the program's format version.
TPaperHeader DefaultPaperHeader();

// Most papers a catalogue file can count.
constexpr int32_t MaxCataloguePapers = 0xFFFF;

class TPaperGroup {
public:
    explicit TPaperGroup(AnsiString name = {}) : Name(std::move(name)) {}
    TPaperGroup(const TPaperGroup&) = delete;
    TPaperGroup& operator=(const TPaperGroup&) = delete;

    AnsiString Name;

    int32_t GetCount() const { return static_cast<int32_t>(m_papers.size()); }
    // Index outside the group: EListError.
    TPaperType& GetPaper(int32_t index) const;
    // The first paper with exactly that name, or nullptr.
    TPaperType* FindPaper(const AnsiString& name) const;
    int32_t IndexOf(const TPaperType* paper) const;

    void Add(std::unique_ptr<TPaperType> paper);
    void Insert(int32_t index, std::unique_ptr<TPaperType> paper);
    // Removes paper index and hands it to the caller.
    std::unique_ptr<TPaperType> Extract(int32_t index);
    void Delete(int32_t index) { Extract(index); }
    void Move(int32_t from, int32_t to);

private:
    std::vector<std::unique_ptr<TPaperType>> m_papers;
};

class TPaperList {
public:
    TPaperList() = default;
    TPaperList(const TPaperList&) = delete;
    TPaperList& operator=(const TPaperList&) = delete;

    // Lines separated by CR, each "category TAB sub-category".
    AnsiString CategoryTable;

    int32_t GetCount() const { return static_cast<int32_t>(m_groups.size()); }
    TPaperGroup& GetGroup(int32_t index) const;
    // The first group with exactly that name, or nullptr.
    TPaperGroup* FindGroup(const AnsiString& name) const;
    // The group with that name, appended empty when there is none.
    TPaperGroup& FindOrAddGroup(const AnsiString& name);
    int32_t IndexOf(const TPaperGroup* group) const;
    void DeleteGroup(int32_t index);
    void MoveGroup(int32_t from, int32_t to);
    void Clear();

    // Papers in all groups.
    int64_t GetPaperCount() const;

    // Reads a catalogue and reports in header what was found:
    // - the header's signature with a newer version: EPaperDefException
    //   "用紙情報ファイルのバージョンが違います", the list untouched;
    // - a "VRK-PP" body that cannot be read: EDataFileException, the list untouched;
    // - anything else is read as the older text form (header then empty, version 0).
    void LoadFromStream(TStream& stream, TPaperHeader& header);
    // Writes the whole catalogue. More than 65535 papers, or a paper that cannot be
    // written, raises before the stream is complete; the caller drops what was written.
    void SaveToStream(TStream& stream, const TPaperHeader& header) const;
    // The older key = value text form, from the stream's position.
    void LoadFromText(TStream& stream);

    // Loads every deferred picture from the stream the catalogue was read from.
    void LoadImageData(TStream& stream);

private:
    void ReadBody(TStream& stream);
    void TakePapers(TPaperList& other);

    std::vector<std::unique_ptr<TPaperGroup>> m_groups;
};
