#include "document/frameline/FrameLineElement.h"

#include "foundation/CanvasHelpers.h"
#include "foundation/Coordinate.h"
#include "foundation/GraphicsContext.h"
#include "foundation/Region.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

int32_t HalfPlus(int32_t w)
{
    return w / 2 + 1;
}

namespace {

// Pixels of a length in 1/100 mm at dpi: Trunc(mm * dpi / 25.3999 + 0.5).
int32_t ToPixels(int64_t hundredths, float dpi)
{
    const long double mm = static_cast<long double>(hundredths) / 100.0L;
    return ClampToInt32(static_cast<int64_t>(std::trunc(mm * dpi / MillimetersPerInch + 0.5L)));
}

// A rule's or frame's width in pixels: 0 for no width or style 5, else at least 1.
int32_t LinePixels(const TCoordValue& width, TPenStyle style, float dpi)
{
    if (width.Value <= 0 || style == psClear)
        return 0;
    return std::max(1, ToPixels(width.Value, dpi));
}

// The frame's rectangle: its outer edge lies on the layout's device edges.
TRect FrameRect(const TRect& layout, int32_t pw)
{
    const int32_t half = pw / 2;
    return {layout.Left + half, layout.Top + half, layout.Right + half - pw + 1, layout.Bottom + half - pw + 1};
}

// A square frame of a wide pen (which the platform draws solid whatever its style), as the
// ring of exactly pw pixels inside the layout's device edges, so that it lies on them to the
// pixel at any resolution.
void FillRing(TCanvas& canvas, const TRect& outer, int32_t pw, TColor color)
{
    canvas.Brush = TBrush{color, bsSolid};
    canvas.FillRect({outer.Left, outer.Top, outer.Right, outer.Top + pw});
    canvas.FillRect({outer.Left, outer.Bottom - pw, outer.Right, outer.Bottom});
    canvas.FillRect({outer.Left, outer.Top + pw, outer.Left + pw, outer.Bottom - pw});
    canvas.FillRect({outer.Right - pw, outer.Top + pw, outer.Right, outer.Bottom - pw});
}

enum class TRuleDirection { Vertical, Horizontal };

// One rule from a to b: a plain line for one pixel or a broken style, else a band of exactly
// w pixels across the line, from a up to b.
void DrawRule(TCanvas& canvas, TPoint a, TPoint b, int32_t w, TPenStyle style, TColor color, TRuleDirection direction)
{
    if (w == 1 || style != psSolid) {
        canvas.Pen = TPen{color, w, style, pmCopy};
        canvas.MoveTo(a.X, a.Y);
        canvas.LineTo(b.X, b.Y);
        return;
    }
    const int32_t before = (w - 1) / 2;
    const int32_t after = w / 2 + 1;
    canvas.Brush = TBrush{color, bsSolid};
    if (direction == TRuleDirection::Vertical)
        canvas.FillRect({a.X - before, a.Y, a.X + after, b.Y});
    else
        canvas.FillRect({a.X, a.Y - before, b.X, a.Y + after});
}

// The device edges of every column and row boundary, each from its whole sum.
struct TCellGrid {
    std::vector<int32_t> X; // X[j] left of column j, X[n] right of the last
    std::vector<int32_t> Y;
};

TCellGrid MakeGrid(const TFrameLineProperty& table, const TRect& layout, const TFloatPoint& dpi)
{
    TCellGrid grid;
    int64_t sum = 0;
    grid.X.push_back(layout.Left);
    for (const TCoordValue& width : table.Columns.Items) {
        sum += width.Value;
        grid.X.push_back(ClampToInt32(static_cast<int64_t>(layout.Left) + ToPixels(sum, dpi.X)));
    }
    sum = 0;
    grid.Y.push_back(layout.Top);
    for (const TCoordValue& height : table.Rows.Items) {
        sum += height.Value;
        grid.Y.push_back(ClampToInt32(static_cast<int64_t>(layout.Top) + ToPixels(sum, dpi.Y)));
    }
    return grid;
}

void FillCells(TCanvas& canvas, const TFrameLineProperty& table, const TCellGrid& grid)
{
    for (int32_t row = 0; row < table.Rows.Count(); ++row) {
        for (int32_t column = 0; column < table.Columns.Count(); ++column) {
            const TColor fill = table.Cells.GetCell(column, row).FillColor;
            if (fill == clNone)
                continue;
            canvas.Brush = TBrush{fill, bsSolid};
            canvas.FillRect({grid.X[column], grid.Y[row], grid.X[column + 1], grid.Y[row + 1]});
        }
    }
}

void DrawRules(TCanvas& canvas, const TFrameLineProperty& table, const TCellGrid& grid, float dpiX)
{
    const int32_t columns = table.Columns.Count();
    const int32_t rows = table.Rows.Count();
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const TFrameCell& cell = table.Cells.GetCell(column, row);
            const int32_t right = grid.X[column + 1];
            const int32_t bottom = grid.Y[row + 1];
            const bool lastColumn = column == columns - 1;
            const bool lastRow = row == rows - 1;
            const int32_t rightWidth = LinePixels(cell.RightWidth, cell.RightStyle, dpiX);
            const int32_t bottomWidth = LinePixels(cell.BottomWidth, cell.BottomStyle, dpiX);
            if (!lastColumn && rightWidth > 0) {
                const int32_t e = bottomWidth > 1 && !lastRow ? HalfPlus(bottomWidth) : 0;
                DrawRule(canvas, {right, grid.Y[row]}, {right, bottom + e}, rightWidth, cell.RightStyle,
                         cell.RightColor, TRuleDirection::Vertical);
            }
            if (!lastRow && bottomWidth > 0) {
                const int32_t e = rightWidth > 1 && !lastColumn ? HalfPlus(rightWidth) : 0;
                DrawRule(canvas, {grid.X[column], bottom}, {right + e, bottom}, bottomWidth, cell.BottomStyle,
                         cell.BottomColor, TRuleDirection::Horizontal);
            }
        }
    }
}

} // namespace

void TFrameLineDrawing::DrawFrameLine(I_GraphicsContext& context, const TFloatRect& layout) const
{
    TCanvas& canvas = context.getCanvas();
    TCanvasStateGuard state(canvas);
    const TFloatPoint dpi = context.getResolution();
    const TRect device = context.toDeviceRect(layout);
    const int32_t pw = LinePixels(m_table.OuterWidth, m_table.OuterStyle, dpi.X);
    const TRect frame = FrameRect(device, pw);
    const int64_t diameter = 2 * static_cast<int64_t>(m_table.Radius.Value);
    const TPoint corner{ToPixels(diameter, dpi.X), ToPixels(diameter, dpi.Y)};
    const TCellGrid grid = MakeGrid(m_table, device, dpi);
    {
        std::optional<TClipRegionGuard> clip;
        // Clip regions are device pixels: rows the device cannot show are left out, so
        // that a huge table is not made row by row.
        const TRect visible = canvas.DeviceRect();
        if (m_table.Radius.Value != 0)
            clip.emplace(context, QRegion(*TRegion::CreateRoundRect(frame, corner, &visible).GetHandle()));
        FillCells(canvas, m_table, grid);
        DrawRules(canvas, m_table, grid, dpi.X);
    }
    if (pw == 0 || m_table.OuterStyle == psClear)
        return;
    if (m_table.Radius.Value == 0 && pw > 1) {
        FillRing(canvas, device, pw, m_table.OuterColor);
        return;
    }
    canvas.Pen = TPen{m_table.OuterColor, pw, m_table.OuterStyle, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    if (m_table.Radius.Value != 0)
        canvas.RoundRect(frame.Left, frame.Top, frame.Right, frame.Bottom, corner.X, corner.Y);
    else
        canvas.Rectangle(frame);
}

TDrawFrameLineElement::TDrawFrameLineElement(const TFloatRect& rect, TFrameLineDrawing drawing)
    : TRectGraphicsElement(rect), m_layout(rect), m_drawing(std::move(drawing))
{
}

void TDrawFrameLineElement::drawOn(I_GraphicsContext& context)
{
    m_drawing.DrawFrameLine(context, m_layout);
}
