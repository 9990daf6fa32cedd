#pragma once
// The layout of a ruled table: column widths, row heights and one cell per column and row,
// each with its own right and bottom rule and a fill, inside an outer frame that may have
// rounded corners. Lengths are 1/100 mm; pen styles 0 solid .. 5 none; the colour clNone
// (0x1FFFFFFF) leaves a cell unfilled.

#include "document/ObjProperty.h"
#include "foundation/Coordinate.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

#include <cstdint>
#include <vector>

// The most columns, rows or cells in a row a table may have.
inline constexpr int32_t MaxFrameCount = 999;

// The widths of the columns or the heights of the rows, in order. Record: long 0, long n,
// n length records.
class TFrameSizes {
public:
    std::vector<TCoordValue> Items;

    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    // The sum of the first count sizes, without overflow.
    int64_t SumOf(int32_t count) const;

    void SaveToStream(TStream& stream) const;
    // A count beyond MaxFrameCount or the bytes left is invalid data; nothing is allocated
    // for it.
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TFrameSizes&, const TFrameSizes&) = default;
};

// One cell's right rule, bottom rule and fill. Record (36 bytes): long 0, right width,
// long style, long colour, bottom width, long style, long colour, long fill colour.
struct TFrameCell {
    TCoordValue RightWidth;
    TPenStyle RightStyle = psSolid;
    TColor RightColor = clBlack;
    TCoordValue BottomWidth;
    TPenStyle BottomStyle = psSolid;
    TColor BottomColor = clBlack;
    TColor FillColor = clBlack;

    static constexpr int64_t RecordSize = 36;
    // What fills out a stored row that is shorter than the table: no rules, no fill.
    static TFrameCell Padding();

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TFrameCell&, const TFrameCell&) = default;
};

// One row of cells, one per column. Record: long 0, long n, n cell records.
class TFrameCellArray {
public:
    std::vector<TFrameCell> Cells;

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TFrameCellArray&, const TFrameCellArray&) = default;
};

// The rows of cells, bound to the column widths and row heights of their owner: the column
// count is the number of widths, the row count the number of heights. Record: long 0, long
// row count, the row records.
class TFrameCells {
public:
    TFrameCells(TFrameSizes& columns, TFrameSizes& rows) : m_columns(columns), m_rows(rows) {}
    TFrameCells(const TFrameCells&) = delete;
    TFrameCells& operator=(const TFrameCells&) = delete;

    int32_t GetColumnCount() const { return m_columns.Count(); }
    int32_t GetRowCount() const { return m_rows.Count(); }
    // Column and row must lie inside the table.
    TFrameCell& GetCell(int32_t column, int32_t row);
    const TFrameCell& GetCell(int32_t column, int32_t row) const;

    // Every row is cut or extended to n cells (new cells: no width, style 0, colour 0, fill
    // 0), and the widths likewise (new widths 0).
    void SetColumnCount(int32_t n);
    // Rows go from the end with their heights, or come with a height of 0 and a cell per
    // column.
    void SetRowCount(int32_t n);
    static TFrameCell MakeCell(int32_t rightWidth, TPenStyle rightStyle, TColor rightColor, int32_t bottomWidth,
                               TPenStyle bottomStyle, TColor bottomColor, TColor fillColor);
    // No rows, no columns.
    void Clear();
    // The rows of another table (the sizes are its owner's to copy).
    void Assign(const TFrameCells& source) { m_cells = source.m_cells; }

    const std::vector<TFrameCellArray>& Rows() const { return m_cells; }

    void SaveToStream(TStream& stream) const;
    // Reads the rows as stored, then brings them to the size lists: rows and cells that are
    // missing are padding cells, those beyond the sizes are dropped.
    void LoadFromStream(TStream& stream);

private:
    void FitRows(int32_t rows, int32_t columns, const TFrameCell& added);

    TFrameSizes& m_columns;
    TFrameSizes& m_rows;
    std::vector<TFrameCellArray> m_cells;
};

// The sum of all column widths but the last and of all row heights but the last.
struct TFrameFixedSize {
    int64_t Columns = 0;
    int64_t Rows = 0;
};

// The table of a ruled-table object. Record: long 0, outer width, long outer style, long
// outer colour, corner radius, column widths, row heights, cells.
class TFrameLineProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TFrameLineProperty)
public:
    TFrameLineProperty() = default;
    TFrameLineProperty(const TFrameLineProperty& source) : TObjProperty() { Assign(source); }
    TFrameLineProperty& operator=(const TFrameLineProperty&) = delete;

    TCoordValue OuterWidth{1};
    TPenStyle OuterStyle = psSolid;
    TColor OuterColor = clBlack;
    TCoordValue Radius; // 0: square corners
    TFrameSizes Columns;
    TFrameSizes Rows;
    TFrameCells Cells{Columns, Rows};

    // Class defaults never carry table layouts.
    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;

    TFrameFixedSize GetFixedSize() const;
    // columns x rows cells of equal size over a box of width x height (1/100 mm); the last
    // column and row take what the division leaves. Every cell gets the same rules and fill.
    void Divide(int32_t columns, int32_t rows, int32_t width, int32_t height, const TFrameCell& cell);
    // The last column and row take what the fixed ones leave of a box of that size.
    void FillBox(int32_t width, int32_t height);
};
