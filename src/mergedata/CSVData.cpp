/*
 * Hands out the rows of a delimited file by position, reading a row's bytes from the file only
 * when it is asked for. A position becomes a row id, the id a byte range from the line index, the
 * bytes model text, and that text values. The order and its inverse stay empty until SortRows
 * fills them together. Rows are converted through buffers of the object, so a view of one row's
 * text must not be kept past the reading of the next.
 */
#include "mergedata/CSVData.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// The line without its line break.
std::string_view WithoutLineBreak(std::string_view bytes)
{
    // The pair is tested first, so that CR LF goes as a whole; one break at most is taken off.
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n")
        bytes.remove_suffix(2);
    else if (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.remove_suffix(1);
    return bytes;
}

int CompareBytes(std::string_view a, std::string_view b)
{
    // memcmp compares bytes as unsigned, so 0x81 sorts after "z". Where the common length is equal
    // the shorter text goes first: "ab" before "abc".
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

// The index is made from m_file and m_format, so the class must go on declaring those two before
// m_index: members are initialised in the order of their declaration, not of this list.
TCSVData::TCSVData(const AnsiString& fileName, const TCSVFormat& format)
    : m_format(format), m_file(fileName), m_index(TCSVLineIndex::Of(m_file, m_format)), m_lineValues(m_format)
{
}

int TCSVData::IndexOfField(const AnsiString& name) const
{
    const std::vector<TCSVFieldDef>& columns = m_index->Columns();
    // Of two columns with the same name the first is found.
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameTextIgnoringCase(columns[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

int32_t TCSVData::RowId(int line) const
{
    // Once the lines are sorted, a position out of range raises std::out_of_range here; before
    // that it is passed on unchecked.
    return m_order.empty() ? line : m_order.at(static_cast<size_t>(line));
}

int TCSVData::FindRow(int32_t rowId) const
{
    if (rowId < 0 || rowId >= RowCount())
        return -1;
    return m_positions.empty() ? rowId : m_positions[static_cast<size_t>(rowId)];
}

bool TCSVData::ReadLine(int32_t rowId, std::string_view& line, std::string& decoded, std::string* changes)
{
    const uint64_t start = m_index->LineStart(rowId);
    const uint64_t end = m_index->LineEnd(rowId);
    if (!m_file.ReadAt(start, static_cast<size_t>(end - start), line, decoded, changes))
        return false;
    line = WithoutLineBreak(line);
    return true;
}

std::string_view TCSVData::RowText(int line, std::string& decoded, bool& guarded)
{
    const int32_t rowId = RowId(line);
    guarded = m_index->IsGuardedRow(rowId);
    std::string_view raw;
    // The changes are asked for only with a guarded row, since only GuardedModelTextOf takes them.
    if (!ReadLine(rowId, raw, decoded, guarded ? &m_changes : nullptr))
        throw EDatabaseError(Sjis("「") + FileNamePart(m_file.FileName()) + Sjis("」が読み出し中に変更されました"));
    if (!guarded)
        return ModelTextOf(raw, m_index->Encoding(), m_converted);
    return GuardedModelTextOf(raw, m_changes, m_index->Encoding(), m_format, m_converted, guarded);
}

void TCSVData::GetRowValues(int line, TCSVRowValues& values)
{
    bool guarded = false;
    m_lineValues.ReadValues(RowText(line, m_decoded, guarded), FieldCount(), values);
    // The marks go back only after the split into values, which has to work on the guarded text.
    if (guarded)
        RestoreGuardedMarks(values.Bytes.data(), values.Bytes.data() + values.Bytes.size(), m_format);
}

bool TCSVData::GetRowText(int line, std::string& text)
{
    bool guarded = false;
    // A UTF-16 line decodes straight into text; other bytes, and converted text, are copied.
    const std::string_view model = RowText(line, text, guarded);
    // The same address means that the model text already lies in text, so only its length is set.
    if (model.data() == text.data())
        text.resize(model.size());
    else
        text.assign(model);
    return guarded;
}

bool TCSVData::ReadValue(std::string_view text, std::vector<uint32_t>& fieldStarts, int column, std::string& value,
                         bool guarded) const
{
    if (column < 0 || column >= FieldCount() || !m_lineValues.ReadValue(text, fieldStarts, column, value))
        return false;
    if (guarded)
        RestoreGuardedMarks(value, m_format);
    return true;
}

// Each call sorts afresh from the file's order, whatever order was there before: rows with equal
// keys stay in row id order, and an empty key list brings the file's order back.
void TCSVData::SortRows(const std::vector<TSortKey>& keys)
{
    // The key values are read once and kept, so that the comparisons parse nothing.
    struct TKeyValue {
        // An offset and not a view, since the arena may move its bytes when it grows.
        size_t Offset = 0;
        uint32_t Length = 0;
        bool Assigned = false;
    };
    const size_t n = static_cast<size_t>(RowCount());
    const size_t k = keys.size();
    std::string arena;
    // One slot for each row and key, by row id: with two keys, the second key of row 3 is slot 3 *
    // 2 + 1 = 7.
    std::vector<TKeyValue> keyValues(n * k);
    TCSVRowValues values;
    for (size_t row = 0; row < n; ++row) {
        // GetRowValues takes a position, which differs from the row id in a table already sorted.
        // Going by row id also reads the file from front to back.
        GetRowValues(static_cast<int>(FindRow(static_cast<int32_t>(row))), values);
        for (size_t j = 0; j < k; ++j) {
            // A line too short for the key column leaves its slot unassigned, which is not the
            // same as an empty value.
            if (keys[j].Column >= values.Count())
                continue;
            const std::string_view value = values.Value(keys[j].Column);
            keyValues[row * k + j] = {arena.size(), static_cast<uint32_t>(value.size()), true};
            arena.append(value);
        }
    }
    const auto compare = [&](int32_t a, int32_t b) {
        for (size_t j = 0; j < k; ++j) {
            const TKeyValue& x = keyValues[static_cast<size_t>(a) * k + j];
            const TKeyValue& y = keyValues[static_cast<size_t>(b) * k + j];
            int c = 0;
            // Missing against present gives 0 - 1 = -1, so the missing one goes first; two missing
            // ones tie and the next key decides.
            if (!x.Assigned || !y.Assigned)
                c = int{x.Assigned} - int{y.Assigned};
            else
                c = CompareBytes(std::string_view(arena).substr(x.Offset, x.Length),
                                 std::string_view(arena).substr(y.Offset, y.Length));
            // Descending turns the comparison round, not the finished order: missing values then
            // go last, but ties still keep the file's order.
            if (c != 0)
                return keys[j].Descending ? c > 0 : c < 0;
        }
        return false;
    };
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), compare);
    std::vector<int32_t> positions(n);
    // The inverse of order: {2, 0, 1} gives the positions {1, 2, 0}.
    for (size_t i = 0; i < n; ++i)
        positions[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
    // Replaced only at the end: a row that cannot be read raises before this and leaves the former
    // order in place.
    m_order = std::move(order);
    m_positions = std::move(positions);
}
