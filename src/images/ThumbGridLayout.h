#pragma once
// The geometry of a thumbnail grid: columns and rows per zoom level, where a cell's
// thumbnail and caption go, and how a thumbnail is fitted into its box.
//
// Zoom 0 is a list (one column, rows 44 high), zooms 1, 2 and 3 square cells of a third, a
// half and the whole of the width. At zooms 0 and 3 the rows of folder entries are 38 high.

#include "platform/Types.h"

#include <vector>

inline constexpr int ThumbZoomLevels = 4;
inline constexpr int ThumbListRowHeight = 44;
inline constexpr int ThumbFolderRowHeight = 38;

struct TThumbGridLayout {
    int ColWidth = 1;
    int RowHeight = 1;            // the default row height
    int Cols = 0;
    std::vector<int> RowHeights;  // one per row
    bool ScrollBar = false;       // the rows are taller than the view
    int Width = 0;                // the width the columns were laid out in

    int Rows() const { return int(RowHeights.size()); }
    int TotalHeight() const;
};

// Lays out the entries (true for a folder entry, in list order) in a grid of that width
// whose view is viewHeight high. When the rows need a scroll bar (scrollBarWidth wide),
// they are laid out once more in the width it leaves.
TThumbGridLayout LayoutThumbGrid(int zoom, int width, int viewHeight, int scrollBarWidth,
                                 const std::vector<bool>& folders);

// The entry a cell shows: row x columns + column; -1 outside the columns or the entries.
int ThumbCellIndex(const TThumbGridLayout& layout, int col, int row, int count);

// Folders at zooms 0 and 3 and every entry at zoom 0 are drawn as a list line.
bool IsThumbListLine(int zoom, bool folder);
// The square the thumbnail is drawn centred in, for a cell at that rectangle.
TRect ThumbBox(int zoom, bool folder, const TThumbGridLayout& layout, const TRect& cell);
// Where the caption goes: beside the box on a list line (one line of text), under it in a
// grid cell (wrapped), ending 7 pixels above the cell's bottom or, at zoom 0, centred.
TRect ThumbCaptionRect(int zoom, bool folder, const TRect& box, const TRect& cell);
