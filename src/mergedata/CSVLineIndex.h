#pragma once
// Where the data records of one delimited text file start, the columns one pass over the file
// found, and how its bytes are read. A record is one line, or the lines a quoted value runs
// on over. An index never changes once made, so every table open on
// one unchanged file with one format (the data grid's and the binding's) shares one: it is
// found by the file's device, inode, size and modification time, and lives while a table
// holds it.
//
// The encoding is decided once, for the whole file: UTF-8 when it begins with the byte-order
// mark or when all its non-ASCII bytes are UTF-8, Shift-JIS otherwise. A UTF-8 line is
// converted to Shift-JIS before it is parsed, and sizes count the converted bytes; a character
// without a Shift-JIS form stops the load with "「file」のn行目に使用できない文字があります", and a
// line that is no text (a NUL byte, or bytes no Shift-JIS character makes) with
// "「file」のn行目に文字でないデータがあります。テキストファイルではありません".

#include "mergedata/CSVFile.h"
#include "mergedata/CSVLineWalkers.h"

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

    TCSVLineIndex(const TCSVLineIndex&) = delete;
    TCSVLineIndex& operator=(const TCSVLineIndex&) = delete;

private:
    TCSVLineIndex() = default;
    void Load(TCSVFile& file, const TCSVFormat& format);
    // The line's text as the model reads it; raises the errors of a line that is no text or
    // has a character without a Shift-JIS form.
    std::string_view TextOfLine(TCSVFile& file, std::string_view raw, std::string& converted) const;
    // The lines after first, which ends inside a quoted value, joined to it with their line
    // breaks up to the line where no value is left open, into record. False when every line to
    // the end of the file leaves one open: the pass is back after first.
    bool JoinQuotedLines(TCSVFile& file, const TCSVFormat& format, std::string_view first,
                         std::string& record) const;
    void FinishColumns();

    TCSVEncoding m_encoding = TCSVEncoding::Sjis;
    std::vector<TCSVFieldDef> m_columns;
    // Offsets of the data lines in file order, and the end of the last one.
    std::vector<uint64_t> m_lineStarts;
};

// The line's text as the model reads it: the bytes themselves, or their conversion from UTF-8
// into buffer. Raises EDatabaseError naming the line for a character without a Shift-JIS form.
std::string_view ModelTextOf(std::string_view raw, TCSVEncoding encoding, std::string& buffer,
                             const TCSVFile& file, int64_t lineNumber);
