/*
 * Holds a ruled table's layout and stores it as nested binary records: the property reads its
 * outer frame, then the two size lists, then the rows of cells. The cell grid keeps references to
 * the size lists of its owner and takes its column and row counts from them, so the lists have to
 * be in place before cells are loaded or addressed. Loading builds local values first and moves
 * them in at the end, and counts and pen styles are checked on the way. Dividing a box and filling
 * it both leave the rounding or the remainder to the last column and row.
 */
#include "document/frameline/FrameLineProperty.h"

#include "foundation/BinaryRecords.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

// A stored count beyond the limit or beyond what the bytes left can hold is invalid data.
int32_t ReadCount(TStream& stream, int64_t bytesPerItem)
{
    const int32_t count = ReadLong(stream);
    // The byte test multiplies in 64 bits and comes before anything is allocated: 10 cells of 36
    // bytes need 360 bytes left, so with 359 left the count is refused.
    if (count < 0 || count > MaxFrameCount || count * bytesPerItem > stream.Remaining())
        throw EDataFileException();
    return count;
}

TPenStyle ReadPenStyle(TStream& stream)
{
    const int32_t style = ReadLong(stream);
    // The range is checked on the raw number, so a value outside the enumeration is never cast to
    // it.
    if (style < psSolid || style > psClear)
        throw EDataFileException();
    return static_cast<TPenStyle>(style);
}

TCoordValue ReadLength(TStream& stream)
{
    TCoordValue value;
    value.LoadFromStream(stream);
    return value;
}

// A length record and a count make 6 and 8 bytes.
constexpr int64_t LengthRecordSize = 6;
constexpr int64_t ListHeaderSize = 8;

} // namespace

// --- TFrameSizes

int64_t TFrameSizes::SumOf(int32_t count) const
{
    int64_t sum = 0;
    // A count below 1 gives 0 and a count beyond the list stops at its end, so callers may pass
    // Count() - 1 for an empty list.
    for (int32_t i = 0; i < count && i < Count(); ++i)
        sum += Items[static_cast<size_t>(i)].Value;
    return sum;
}

void TFrameSizes::SaveToStream(TStream& stream) const
{
    WriteLong(stream, 0);
    WriteLong(stream, Count());
    for (const TCoordValue& size : Items)
        size.SaveToStream(stream);
}

void TFrameSizes::LoadFromStream(TStream& stream)
{
    // The leading long is read to move past it; its value plays no part. The other records here
    // begin the same way.
    ReadLong(stream);
    const int32_t count = ReadCount(stream, LengthRecordSize);
    // The sizes gather in a local list, so an exception halfway leaves Items as it was.
    std::vector<TCoordValue> items;
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        items.push_back(ReadLength(stream));
    Items = std::move(items);
}

// --- TFrameCell

TFrameCell TFrameCell::Padding()
{
    TFrameCell cell;
    // A new cell is filled with black by default, so the fill has to be taken away here.
    cell.FillColor = clNone;
    return cell;
}

void TFrameCell::SaveToStream(TStream& stream) const
{
    WriteLong(stream, 0);
    RightWidth.SaveToStream(stream);
    WriteLong(stream, RightStyle);
    WriteLong(stream, RightColor);
    BottomWidth.SaveToStream(stream);
    WriteLong(stream, BottomStyle);
    WriteLong(stream, BottomColor);
    WriteLong(stream, FillColor);
}

void TFrameCell::LoadFromStream(TStream& stream)
{
    ReadLong(stream);
    TFrameCell cell;
    cell.RightWidth = ReadLength(stream);
    cell.RightStyle = ReadPenStyle(stream);
    cell.RightColor = ReadLong(stream);
    cell.BottomWidth = ReadLength(stream);
    cell.BottomStyle = ReadPenStyle(stream);
    cell.BottomColor = ReadLong(stream);
    cell.FillColor = ReadLong(stream);
    *this = cell;
}

// --- TFrameCellArray

void TFrameCellArray::SaveToStream(TStream& stream) const
{
    WriteLong(stream, 0);
    WriteLong(stream, static_cast<int32_t>(Cells.size()));
    for (const TFrameCell& cell : Cells)
        cell.SaveToStream(stream);
}

void TFrameCellArray::LoadFromStream(TStream& stream)
{
    ReadLong(stream);
    const int32_t count = ReadCount(stream, TFrameCell::RecordSize);
    std::vector<TFrameCell> cells(static_cast<size_t>(count));
    for (TFrameCell& cell : cells)
        cell.LoadFromStream(stream);
    Cells = std::move(cells);
}

// --- TFrameCells

TFrameCell& TFrameCells::GetCell(int32_t column, int32_t row)
{
    // The row comes first in storage, although the column comes first in the call. The at() calls
    // throw for an index past the end, and a negative one becomes a huge size_t and throws too.
    return m_cells.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(column));
}

const TFrameCell& TFrameCells::GetCell(int32_t column, int32_t row) const
{
    return m_cells.at(static_cast<size_t>(row)).Cells.at(static_cast<size_t>(column));
}

TFrameCell TFrameCells::MakeCell(int32_t rightWidth, TPenStyle rightStyle, TColor rightColor, int32_t bottomWidth,
                                 TPenStyle bottomStyle, TColor bottomColor, TColor fillColor)
{
    return {TCoordValue(rightWidth), rightStyle, rightColor, TCoordValue(bottomWidth), bottomStyle, bottomColor,
            fillColor};
}

void TFrameCells::FitRows(int32_t rows, int32_t columns, const TFrameCell& added)
{
    // Rows added here start without cells; the loop below then fills them to the full width with
    // copies of added. Cells that stay inside the new size keep their values.
    m_cells.resize(static_cast<size_t>(rows));
    for (TFrameCellArray& row : m_cells)
        row.Cells.resize(static_cast<size_t>(columns), added);
}

void TFrameCells::SetColumnCount(int32_t n)
{
    n = std::max(0, n);
    // The new width is passed as n because m_columns still has its old length at this point. The
    // row count comes from the heights, which this call does not change.
    FitRows(GetRowCount(), n, MakeCell(0, psSolid, 0, 0, psSolid, 0, 0));
    m_columns.Items.resize(static_cast<size_t>(n));
}

void TFrameCells::SetRowCount(int32_t n)
{
    n = std::max(0, n);
    FitRows(n, GetColumnCount(), MakeCell(0, psSolid, 0, 0, psSolid, 0, 0));
    m_rows.Items.resize(static_cast<size_t>(n));
}

void TFrameCells::Clear()
{
    m_cells.clear();
    m_columns.Items.clear();
    m_rows.Items.clear();
}

void TFrameCells::SaveToStream(TStream& stream) const
{
    WriteLong(stream, 0);
    WriteLong(stream, static_cast<int32_t>(m_cells.size()));
    for (const TFrameCellArray& row : m_cells)
        row.SaveToStream(stream);
}

void TFrameCells::LoadFromStream(TStream& stream)
{
    ReadLong(stream);
    const int32_t count = ReadCount(stream, ListHeaderSize);
    // Rows may differ in length as stored; FitRows evens them out once all are read.
    std::vector<TFrameCellArray> rows(static_cast<size_t>(count));
    for (TFrameCellArray& row : rows)
        row.LoadFromStream(stream);
    m_cells = std::move(rows);
    // The size lists must already be loaded, for they decide what is kept. With 3 widths, a stored
    // row of 2 cells gets one padding cell and a row of 5 loses two.
    FitRows(GetRowCount(), GetColumnCount(), TFrameCell::Padding());
}

// --- TFrameLineProperty

void TFrameLineProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TFrameLineProperty&>(source);
    OuterWidth = s.OuterWidth;
    OuterStyle = s.OuterStyle;
    OuterColor = s.OuterColor;
    Radius = s.Radius;
    Columns = s.Columns;
    Rows = s.Rows;
    // This copies the rows of cells alone; the references inside Cells go on pointing to this
    // object's own Columns and Rows, which were copied just above.
    Cells.Assign(s.Cells);
}

void TFrameLineProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadLong(stream);
    // The whole record is read into a temporary, so a damaged one throws before this table has
    // changed.
    TFrameLineProperty read;
    read.OuterWidth = ReadLength(stream);
    read.OuterStyle = ReadPenStyle(stream);
    read.OuterColor = ReadLong(stream);
    read.Radius = ReadLength(stream);
    // Both size lists have to come before the cells, which are cut or padded to them.
    read.Columns.LoadFromStream(stream);
    read.Rows.LoadFromStream(stream);
    read.Cells.LoadFromStream(stream);
    Assign(read);
}

void TFrameLineProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteLong(stream, 0);
    OuterWidth.SaveToStream(stream);
    WriteLong(stream, OuterStyle);
    WriteLong(stream, OuterColor);
    Radius.SaveToStream(stream);
    Columns.SaveToStream(stream);
    Rows.SaveToStream(stream);
    Cells.SaveToStream(stream);
}

TFrameFixedSize TFrameLineProperty::GetFixedSize() const
{
    return {Columns.SumOf(Columns.Count() - 1), Rows.SumOf(Rows.Count() - 1)};
}

namespace {

// count sizes of total div count; the last takes the remainder.
void DivideEvenly(TFrameSizes& sizes, int32_t count, int32_t total)
{
    // 1000 over 3 columns gives 333 each, and the last is then set to 1000 - 333 * 2 = 334, so the
    // sizes add up to the total.
    const int32_t each = count > 0 ? total / count : 0;
    for (int32_t i = 0; i < count; ++i)
        sizes.Items[static_cast<size_t>(i)].Value = each;
    if (count > 0)
        sizes.Items.back().Value = ClampToInt32(total - static_cast<int64_t>(each) * (count - 1));
}

} // namespace

void TFrameLineProperty::Divide(int32_t columns, int32_t rows, int32_t width, int32_t height, const TFrameCell& cell)
{
    // Negative counts become 0 here, which is why the steps below use the lists' own counts and
    // not the arguments.
    Cells.SetColumnCount(columns);
    Cells.SetRowCount(rows);
    DivideEvenly(Columns, Columns.Count(), width);
    DivideEvenly(Rows, Rows.Count(), height);
    for (int32_t row = 0; row < Rows.Count(); ++row)
        for (int32_t column = 0; column < Columns.Count(); ++column)
            Cells.GetCell(column, row) = cell;
}

void TFrameLineProperty::FillBox(int32_t width, int32_t height)
{
    // The old last sizes are not part of the fixed sums, so repeated calls do not build up:
    // columns of 3000 and 4000 before the last leave it 3000 in a box 10000 wide. The box must be
    // at least as large as the fixed sums for the last sizes not to be negative.
    const TFrameFixedSize fixed = GetFixedSize();
    if (!Columns.Items.empty())
        Columns.Items.back().Value = ClampToInt32(width - fixed.Columns);
    if (!Rows.Items.empty())
        Rows.Items.back().Value = ClampToInt32(height - fixed.Rows);
}
