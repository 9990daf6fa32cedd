#pragma once
// A delimited text file loaded for its table: one pass over the file finds every line's
// offset and sizes the columns, allocating nothing per field; a line is read again from its
// offset and parsed when its record is fetched. Each data line keeps its row id, its
// position in the file (header not counted), also when the lines are sorted.
//
// A file that begins with the UTF-8 byte-order mark is read as UTF-8 and each line converted
// to Shift-JIS before it is parsed; sizes count the converted bytes. A character without a
// Shift-JIS form stops the load with "「file」のn行目に使用できない文字があります".

#include "mergedata/CSVFile.h"
#include "mergedata/CSVLineWalkers.h"

#include <memory>

class TCSVData {
public:
    // Loads the file; raises the platform's file errors and the database errors above.
    TCSVData(const AnsiString& fileName, const TCSVFormat& format);
    TCSVData(const TCSVData&) = delete;
    TCSVData& operator=(const TCSVData&) = delete;

    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    const TCSVFieldDef& FieldDef(int column) const { return m_columns.at(static_cast<size_t>(column)); }
    // Letter case ignored; -1 for none.
    int IndexOfField(const AnsiString& name) const;
    int RowCount() const { return static_cast<int>(m_lineStarts.size()) - 1; }
    // The row id of the line at a position, and the position of a row id (-1 for none).
    int32_t RowId(int line) const;
    int FindRow(int32_t rowId) const;
    // The values of the line at a position, FieldCount at most. Raises EDatabaseError when the
    // line can no longer be read as it was loaded (the file was cut short or changed).
    void GetRowValues(int line, TCSVRowValues& values);

    struct TSortKey {
        int Column;
        bool Descending;
    };
    // Orders the lines by the values of the key columns, earlier keys major; a missing value
    // sorts before any text, texts by their bytes. Row ids go with their lines.
    void SortRows(const std::vector<TSortKey>& keys);

private:
    void Load();
    void FinishColumns();
    // The line's text as the model reads it: converted when the file is UTF-8.
    std::string_view ModelText(std::string_view raw, int64_t lineNumber);
    bool ReadLine(int32_t rowId, std::string_view& line);

    TCSVFormat m_format;
    TCSVFile m_file;
    std::vector<TCSVFieldDef> m_columns;
    // Offsets of the data lines in file order, and the end of the last one.
    std::vector<uint64_t> m_lineStarts;
    // Row id by position and position by row id; empty while the lines keep the file's order.
    std::vector<int32_t> m_order;
    std::vector<int32_t> m_positions;
    std::string m_converted;
    TLineValues m_lineValues;
};
