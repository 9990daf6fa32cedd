#pragma once
// Where the data records of one delimited text file start, the columns one pass over the file
// found, and how its bytes are read. A record is one line, or the lines a quoted value runs
// on over. An index never changes once made, so every table open on
// one unchanged file with one format (the data grid's and the binding's) shares one: it is
// found by the file's device, inode, size and modification time, and lives while a table
// holds it.
//
// The encoding is decided once, for the whole file, from its marks and first bytes, or when
// those are all ASCII from the bytes of its first line that is not (TCSVFile::TextEncoding). A UTF-8 or EUC-JP line is converted to Shift-JIS before it is
// parsed, as ForeignText.h converts (a UTF-16 file's lines come converted), and sizes count the converted bytes. The values whose
// text took other characters are counted, and the user is told once when the index is made;
// a line that is no text (a NUL byte, or bytes no Shift-JIS character makes) stops the load
// with "「file」のn行目に文字でないデータがあります。テキストファイルではありません".

#include "mergedata/CSVFile.h"
#include "mergedata/CSVLineWalkers.h"
#include "platform/ForeignText.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCSVLineIndex {
public:
    // The index of the open file in that format: the one a table already holds, or one made
    // by a pass over the file. Raises the database errors of the pass.
    static std::shared_ptr<const TCSVLineIndex> Of(TCSVFile& file, const TCSVFormat& format);

    TCSVEncoding Encoding() const { return m_encoding; }
    const std::vector<TCSVFieldDef>& Columns() const { return m_columns; }
    int RowCount() const { return static_cast<int>(m_lineStarts.size()) - 1; }
    // The bytes of the data record in file order, its last line break included.
    uint64_t LineStart(int line) const { return m_lineStarts.at(static_cast<size_t>(line)); }
    uint64_t LineEnd(int line) const { return m_lineStarts.at(static_cast<size_t>(line) + 1); }
    // Whether a changed character of the record reads as its quote or separator, so that its
    // text is read guarded (GuardedModelTextOf).
    bool IsGuardedRow(int rowId) const;

    TCSVLineIndex(const TCSVLineIndex&) = delete;
    TCSVLineIndex& operator=(const TCSVLineIndex&) = delete;

private:
    TCSVLineIndex() = default;
    void Load(TCSVFile& file, const TCSVFormat& format);
    // The line's text as the walks read it (GuardedModelTextOf), changed telling whether a
    // character took another form, guarded set when one was made a placeholder; raises the
    // error of a line that is no text.
    std::string_view TextOfLine(TCSVFile& file, const TCSVFormat& format, std::string_view raw,
                                std::string& converted, bool& guarded, bool* changed = nullptr);
    // A record's bytes as the file holds them, with the marks of its changed characters
    // (TCSVFile::LineChanges), over all its lines.
    struct TRawRecord {
        std::string Raw;
        std::string Changes;
        bool Changed = false;

        void Append(std::string_view lineBreak, std::string_view line, std::string_view changes, bool changed);
    };

    // The lines after first, which ends inside a quoted value, joined to it with their line
    // breaks up to the line where no value is left open, into record, and their bytes onto
    // whole. False when every line to the end of the file leaves one open: the pass is back
    // after first, and whole holds first alone.
    bool JoinQuotedLines(TCSVFile& file, const TCSVFormat& format, std::string_view first,
                         std::string& record, TRawRecord& whole, bool& guarded);
    void FinishColumns();
    // Notes each value of a data line whose conversion changed it; changes: where the file
    // tells the line's changed characters are (TCSVFile::LineChanges).
    void NoteChangedValues(std::string_view raw, std::string_view changes, const TCSVFormat& format, int64_t record);

    TCSVEncoding m_encoding = TCSVEncoding::Sjis;
    bool m_encodingDecided = false; // by a byte that tells; until then every line was ASCII
    std::vector<TCSVFieldDef> m_columns;
    // Offsets of the data lines in file order, and the end of the last one.
    std::vector<uint64_t> m_lineStarts;
    std::vector<int> m_guardedRows; // ascending
    TTextChanges m_textChanges;
};

// The line's text as the model reads it: the bytes themselves (a UTF-16 file's come converted),
// or their conversion from UTF-8 or EUC-JP into buffer; changed, when given, tells whether the
// conversion changed the text.
std::string_view ModelTextOf(std::string_view raw, TCSVEncoding encoding, std::string& buffer,
                             bool* changed = nullptr);
// The same for a line some of whose characters changed, as the walks read it: each changed
// character that reads as the quote or the separator is a placeholder (GuardChangedMarks), and
// guarded tells whether there was one. utf16Changes: a UTF-16 line's marks (TCSVFile::LineChanges).
std::string_view GuardedModelTextOf(std::string_view raw, std::string_view utf16Changes, TCSVEncoding encoding,
                                    const TCSVFormat& format, std::string& buffer, bool& guarded);
