#pragma once
// A read-only dataset over rows held in memory: the result of a local SQL query, read once
// so that the cursor moves both ways, and any small table built in code. A row's bookmark
// is its position in decimal.

#include "platform/DataSet.h"

struct TRowColumn {
    AnsiString Name;
    TFieldType DataType = ftString;
    int32_t Size = 0;
};

class TRowTable {
public:
    TRowTable() = default;
    explicit TRowTable(std::vector<TRowColumn> columns) : m_columns(std::move(columns)) {}

    const std::vector<TRowColumn>& Columns() const { return m_columns; }
    std::vector<TRowColumn>& Columns() { return m_columns; }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int RowCount() const;
    // A row of ColumnCount values (missing ones are null, extra ones raise ERangeError).
    void AddRow(std::vector<TDataValue> values);
    // Room for that many rows, so that adding them neither moves nor grows the cells.
    void Reserve(size_t rows) { m_cells.reserve(rows * m_columns.size()); }
    const TDataValue& Cell(int row, int column) const;
    TDataValue& Cell(int row, int column);

private:
    std::vector<TRowColumn> m_columns;
    std::vector<TDataValue> m_cells; // row by row
};

class TRowDataSet : public TDataSet {
public:
    TRowDataSet() = default;
    explicit TRowDataSet(TRowTable table) : m_given(std::move(table)) {}
    ~TRowDataSet() override;

    // The rows a plain row dataset shows; only while closed.
    void SetTable(TRowTable table);

protected:
    // The rows to show, asked for by each open; the plain dataset answers SetTable's.
    virtual TRowTable LoadTable();

    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override;
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck) override;
    void InternalFirst() override { m_position = -1; }
    void InternalLast() override { m_position = m_table ? m_table->RowCount() : 0; }
    void InternalOpen() override;
    void InternalClose() override { m_table.reset(); }
    bool IsCursorOpen() const override { return m_table != nullptr; }
    void InternalInitFieldDefs() override;
    void InternalSetToRecord(TRecordBuffer& buffer) override;
    bool GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value) override;
    int GetRecordCount() override { return m_table ? m_table->RowCount() : 0; }
    AnsiString GetBookmarkStr(const TRecordBuffer& buffer) override;
    void InternalGotoBookmark(const AnsiString& bookmark) override;

private:
    TRowTable m_given;
    std::unique_ptr<TRowTable> m_table; // while open
    int m_position = -1;
};
