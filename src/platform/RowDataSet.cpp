/*
 * Moves a cursor over a table of rows in memory. Opening takes a table from LoadTable, builds the
 * field definitions from its columns and puts the cursor before the first row. GetRecord moves the
 * cursor and stores just the row number in the buffer; field values, bookmarks and repositioning
 * work from that number. The cursor ranges from -1, before the first row, to the row count, past
 * the last.
 */
#include "platform/RowDataSet.h"

#include <charconv>

namespace {

struct TRowBuffer : TRecordBuffer {
    int Row = -1;
};

} // namespace

// --- TRowTable

int TRowTable::RowCount() const
{
    return m_columns.empty() ? 0 : static_cast<int>(m_cells.size() / m_columns.size());
}

void TRowTable::AddRow(std::vector<TDataValue> values)
{
    if (values.size() > m_columns.size())
        throw ERangeError(AnsiString("TRowTable.AddRow"));
    // A short row is padded with nulls: the cells lie in one flat vector, so a row of another
    // width would shift all later ones.
    values.resize(m_columns.size());
    for (TDataValue& value : values)
        m_cells.push_back(std::move(value));
}

const TDataValue& TRowTable::Cell(int row, int column) const
{
    // With 3 columns, row 2 and column 1 give cell 7.
    return m_cells.at(static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column));
}

TDataValue& TRowTable::Cell(int row, int column)
{
    return m_cells.at(static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column));
}

// --- TRowDataSet

TRowDataSet::~TRowDataSet()
{
    // Called here because virtual calls from the base destructor would no longer reach this
    // class's overrides.
    CloseQuietly();
}

void TRowDataSet::SetTable(TRowTable table)
{
    CheckInactive();
    m_given = std::move(table);
}

TRowTable TRowDataSet::LoadTable()
{
    // Returns a copy, so the given rows outlast a close and the next open shows them again.
    return m_given;
}

std::unique_ptr<TRecordBuffer> TRowDataSet::AllocRecordBuffer()
{
    return std::make_unique<TRowBuffer>();
}

void TRowDataSet::InternalOpen()
{
    m_table = std::make_unique<TRowTable>(LoadTable());
    InternalInitFieldDefs();
    m_position = -1;
}

void TRowDataSet::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    std::vector<AnsiString> given;
    for (const TRowColumn& column : m_table->Columns())
        given.push_back(column.Name);
    const std::vector<AnsiString> names = DistinctFieldNames(given);
    for (size_t i = 0; i < names.size(); ++i) {
        const TRowColumn& column = m_table->Columns()[i];
        FieldDefs().Add(names[i], column.DataType, column.Size, false);
    }
}

TGetResult TRowDataSet::GetRecord(TRecordBuffer& buffer, TGetMode mode, bool doCheck)
{
    const int count = GetRecordCount();
    // An empty table answers grEOF in every mode, gmPrior included, and the cursor stays put.
    TGetResult result = TGetResult::grEOF;
    if (count > 0) {
        switch (mode) {
        case TGetMode::gmNext:
            // With 3 rows and the cursor at 2, this steps to 3 and answers grEOF; further calls
            // stay at 3, and gmPrior then returns row 2.
            if (m_position < count && ++m_position < count)
                result = TGetResult::grOK;
            break;
        case TGetMode::gmPrior:
            result = TGetResult::grBOF;
            if (m_position >= 0 && --m_position >= 0)
                result = TGetResult::grOK;
            break;
        case TGetMode::gmCurrent:
            result = m_position >= 0 && m_position < count ? TGetResult::grOK : TGetResult::grError;
            break;
        }
    }
    if (result == TGetResult::grOK)
        static_cast<TRowBuffer&>(buffer).Row = m_position;
    else if (result == TGetResult::grError && doCheck)
        throw EDatabaseError(Sjis("レコードがありません"));
    return result;
}

void TRowDataSet::InternalSetToRecord(TRecordBuffer& buffer)
{
    m_position = static_cast<TRowBuffer&>(buffer).Row;
}

bool TRowDataSet::GetFieldData(const TField& field, const TRecordBuffer& buffer, TDataValue& value)
{
    const int row = static_cast<const TRowBuffer&>(buffer).Row;
    // FieldNo counts from 1, table columns from 0.
    const int column = field.FieldNo() - 1;
    if (!m_table || row < 0 || row >= m_table->RowCount() || column < 0 || column >= m_table->ColumnCount())
        return false;
    value = m_table->Cell(row, column);
    // A null cell answers false, just as a row or column out of range does.
    return !std::holds_alternative<std::monostate>(value);
}

AnsiString TRowDataSet::GetBookmarkStr(const TRecordBuffer& buffer)
{
    return std::to_string(static_cast<const TRowBuffer&>(buffer).Row);
}

void TRowDataSet::InternalGotoBookmark(const AnsiString& bookmark)
{
    int row = -1;
    const char* end = bookmark.data() + bookmark.size();
    const auto [stop, error] = std::from_chars(bookmark.data(), end, row);
    // The whole text must be a number of an existing row: "12x", an empty bookmark or a row past
    // the end puts the cursor before the first row.
    m_position = (error == std::errc() && stop == end && row >= 0 && row < GetRecordCount()) ? row : -1;
}
