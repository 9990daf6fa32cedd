#pragma once
// A delimited text file loaded for its table: one pass over the file finds every line's
// offset and sizes the columns, allocating nothing per field; a line is read again from its
// offset and parsed when its record is fetched. Each data line keeps its row id, its
// position in the file (header not counted), also when the lines are sorted.
//
// The pass's result is the file's line index (CSVLineIndex.h), shared by every table open on
// the unchanged file; each table reads through its own handle and keeps its own order.

#include "mergedata/CSVFile.h"
#include "mergedata/CSVLineIndex.h"
#include "mergedata/CSVLineWalkers.h"

#include <memory>

class TCSVData {
public:
    // Loads the file; raises the platform's file errors and the database errors above.
    TCSVData(const AnsiString& fileName, const TCSVFormat& format);
    TCSVData(const TCSVData&) = delete;
    TCSVData& operator=(const TCSVData&) = delete;

    int FieldCount() const { return static_cast<int>(m_index->Columns().size()); }
    const TCSVFieldDef& FieldDef(int column) const { return m_index->Columns().at(static_cast<size_t>(column)); }
    // Letter case ignored; -1 for none.
    int IndexOfField(const AnsiString& name) const;
    int RowCount() const { return m_index->RowCount(); }
    // The index this table reads through (shared with the other tables on the file).
    const TCSVLineIndex& LineIndex() const { return *m_index; }
    // The row id of the line at a position, and the position of a row id (-1 for none).
    int32_t RowId(int line) const;
    int FindRow(int32_t rowId) const;
    // The values of the line at a position, FieldCount at most. Raises EDatabaseError when the
    // line can no longer be read (the file was cut short). A file written since it was loaded
    // is not looked for here, record by record: the binding checks its files once at the start
    // of each operation that reads them and reads a changed one again.
    void GetRowValues(int line, TCSVRowValues& values);
    // The model text of the line at a position, for reading its values one by one with
    // ReadValue; raises as GetRowValues. True when the text is guarded (GuardedModelTextOf).
    bool GetRowText(int line, std::string& text);
    // The value of a column in a line's model text, as GetRowValues gives it; false for a
    // column the line does not reach or the table does not have (null). fieldStarts keeps the
    // line's walk between the reads of its fields (TLineValues::ReadValue); guarded: as
    // GetRowText answered for the text.
    bool ReadValue(std::string_view text, std::vector<uint32_t>& fieldStarts, int column, std::string& value,
                   bool guarded) const;

    struct TSortKey {
        int Column;
        bool Descending;
    };
    // Orders the lines by the values of the key columns, earlier keys major; a missing value
    // sorts before any text, texts by their bytes. Row ids go with their lines.
    void SortRows(const std::vector<TSortKey>& keys);

private:
    // The line's bytes without its line break; a UTF-16 file's decoded into decoded first.
    bool ReadLine(int32_t rowId, std::string_view& line, std::string& decoded, std::string* changes = nullptr);
    // The line's text as the walks read it, guarded telling whether it was guarded; a UTF-16
    // line is decoded into decoded.
    std::string_view RowText(int line, std::string& decoded, bool& guarded);

    TCSVFormat m_format;
    TCSVFile m_file;
    std::shared_ptr<const TCSVLineIndex> m_index;
    // Row id by position and position by row id; empty while the lines keep the file's order.
    std::vector<int32_t> m_order;
    std::vector<int32_t> m_positions;
    std::string m_converted;
    std::string m_changes; // of a guarded UTF-16 line
    std::string m_decoded; // the UTF-16 line GetRowValues reads
    TLineValues m_lineValues;
};
