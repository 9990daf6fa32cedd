/*
 * Computes where the cells of a thumbnail grid, their pictures and their captions go.
 * LayoutThumbGrid runs LayoutPass once or twice and returns plain numbers; the other functions
 * work from that layout or from a cell's rectangle and keep no state.
 */
#include "images/ThumbGridLayout.h"

#include <algorithm>
#include <numeric>

namespace {

// One pass: the cells of the zoom level in the width w. A width too small for a cell still
// gives cells of one pixel, so nothing divides by zero.
TThumbGridLayout LayoutPass(int zoom, int w, const std::vector<bool>& folders)
{
    TThumbGridLayout layout;
    layout.Width = w;
    switch (zoom) {
    case 0:
        layout.ColWidth = w;
        layout.RowHeight = ThumbListRowHeight;
        break;
    case 1: layout.ColWidth = layout.RowHeight = w / 3; break;
    case 2: layout.ColWidth = layout.RowHeight = w / 2; break;
    default: layout.ColWidth = layout.RowHeight = w; break;
    }
    layout.ColWidth = std::max(layout.ColWidth, 1);
    layout.RowHeight = std::max(layout.RowHeight, 1);
    // At zoom 1 a width of 200 gives cells of 66 and 3 columns, with 2 pixels left over. Rows are
    // rounded up: 7 entries make (7 + 2) / 3 = 3 rows.
    layout.Cols = std::max(w / layout.ColWidth, 1);
    const int count = int(folders.size());
    layout.RowHeights.assign(size_t((count + layout.Cols - 1) / layout.Cols), layout.RowHeight);
    // These zooms have one column, so an entry's index is also its row.
    if (zoom == 0 || zoom == 3) {
        for (int i = 0; i < count; ++i) {
            if (folders[size_t(i)])
                layout.RowHeights[size_t(i / layout.Cols)] = ThumbFolderRowHeight;
        }
    }
    return layout;
}

} // namespace

int TThumbGridLayout::TotalHeight() const
{
    return std::accumulate(RowHeights.begin(), RowHeights.end(), 0);
}

TThumbGridLayout LayoutThumbGrid(int zoom, int width, int viewHeight, int scrollBarWidth,
                                 const std::vector<bool>& folders)
{
    if (folders.empty()) {
        // Keeps 0 columns and no rows, so ThumbCellIndex answers -1 for each cell.
        TThumbGridLayout none;
        none.Width = width;
        return none;
    }
    zoom = std::clamp(zoom, 0, ThumbZoomLevels - 1);
    TThumbGridLayout layout = LayoutPass(zoom, width, folders);
    layout.ScrollBar = layout.TotalHeight() > viewHeight;
    const int client = layout.ScrollBar ? width - scrollBarWidth : width;
    // Narrower square cells are also lower, so the rows may fit after all: one entry at zoom 3,
    // 200 wide in a view of 190, becomes 183 high with a bar of 17. There is no third pass, which
    // could swing back; Width tells which width was used.
    if (client != width) {
        layout = LayoutPass(zoom, client, folders);
        layout.ScrollBar = layout.TotalHeight() > viewHeight;
    }
    return layout;
}

int ThumbCellIndex(const TThumbGridLayout& layout, int col, int row, int count)
{
    if (col < 0 || col >= layout.Cols || row < 0)
        return -1;
    const int index = row * layout.Cols + col;
    return index < count ? index : -1;
}

bool IsThumbListLine(int zoom, bool folder)
{
    return zoom == 0 || (zoom == 3 && folder);
}

TRect ThumbBox(int zoom, bool folder, const TThumbGridLayout& layout, const TRect& cell)
{
    if (IsThumbListLine(zoom, folder)) {
        const int side = std::max(cell.Height() - 10, 0);
        return {cell.Left + 5, cell.Top + 5, cell.Left + 5 + side, cell.Top + 5 + side};
    }
    // A square cell of 200 gets a box of 170 that ends 25 above the cell's bottom, which leaves 18
    // for the caption over its margin of 7.
    const int side = std::max(layout.ColWidth - 30, 0);
    return {cell.Left + 15, cell.Top + 5, cell.Left + 15 + side, cell.Top + 5 + side};
}

TRect ThumbCaptionRect(int zoom, bool folder, const TRect& box, const TRect& cell)
{
    constexpr int LineHeight = 15;
    if (zoom == 0) {
        // In a row of 44 the line starts (44 - 15) / 2 = 14 below the top.
        const int top = cell.Top + (cell.Height() - LineHeight) / 2;
        return {box.Right + 12, top, cell.Right - 5, top + LineHeight};
    }
    if (IsThumbListLine(zoom, folder))
        return {box.Right + 12, cell.Top + 5, cell.Right - 5, cell.Bottom - 7};
    return {cell.Left + 8, box.Bottom, cell.Right - 8, cell.Bottom - 7};
}
