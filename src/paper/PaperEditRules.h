#pragma once
// What the paper editors check and compute without their windows: the status text that keeps
// OK and "テスト印刷" disabled, the preview's box, and the free editor's label rectangles, grab
// handles and drags. Lengths in 1/100 mm, pictures in pixels of the preview surface.

#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Types.h"

#include <array>

class TPaperType;
class TFixedPaperType;
class TFreePaperType;
class TLabelType;

// The status text of a paper being edited; empty when it can be used. Before any check of its
// kind: "大きさが０の用紙またはラベルがあります" for a sheet or label with a side of 0 (or less).
// Grid: "ラベルが用紙からはみ出しています" when the labels across or down, with their margin
// and gaps, exceed the sheet. One label: the same when its margins leave no room. Free
// layout: "ラベルが用紙からはみ出しています" for a right or bottom edge beyond the sheet,
// "ラベルが重なっています" for two labels overlapping, both joined by " ／  ".
AnsiString PaperEditorStatus(const TPaperType& paper);
// The sheet or a label has a side of 0 (or less for the sizes typed): nothing of it can be
// drawn or divided by.
bool HasZeroSize(const TPaperType& paper);
// The grid's labels with their margin and gaps fit the sheet on both axes (64-bit sums).
bool GridFitsSheet(const TFixedPaperType& grid);
// Some label's right or bottom edge lies beyond the sheet (left and top are not checked).
bool FreeLabelsOverflow(const TFreePaperType& paper);
// Two labels overlap strictly; touching edges do not count.
bool FreeLabelsOverlap(const TFreePaperType& paper);

// The preview's paint box in a panel of that size: the panel less 10 pixels on each axis,
// with the sheet's proportions, centred by integer halves. Empty for a sheet without area.
TRect PaperEditorPreviewBox(int panelWidth, int panelHeight, int32_t sheetWidth, int32_t sheetHeight);

// ---- the free editor's surface --------------------------------------------------------

// The sheet on the preview surface: pixels per 1/100 mm each way and back.
struct TSurfaceMapping {
    int SurfaceWidth = 0;
    int SurfaceHeight = 0;
    int32_t SheetWidth = 0;
    int32_t SheetHeight = 0;

    // Both the surface and the sheet have an area: nothing divides by zero.
    bool Valid() const { return SurfaceWidth > 0 && SurfaceHeight > 0 && SheetWidth > 0 && SheetHeight > 0; }
    // A length as pixels and pixels as a length, each rounded half up.
    int32_t ToPixelsX(int32_t length) const;
    int32_t ToPixelsY(int32_t length) const;
    int32_t ToLengthX(int pixels) const;
    int32_t ToLengthY(int pixels) const;
};

// A rectangle of the sheet on the surface.
TRect SurfaceRect(const TCoordRect& rect, const TSurfaceMapping& mapping);
TCoordRect LabelRect(const TLabelType& label);
// Corners and edge centres of a pixel rectangle in handle order: top-left, top centre,
// top-right, right centre, bottom-right, bottom centre, bottom-left, left centre.
std::array<TPoint, 8> HandlePoints(const TRect& rect);

// The label chosen by a press at point: the labels are scanned in list order; a containing
// label (edges included) becomes the choice, and the scan stops at the one already selected.
// -1 when no label contains the point; then the selection stays as it was.
int HitLabel(const TFreePaperType& paper, int selected, const TPoint& point, const TSurfaceMapping& mapping);

// The start rectangle moved by a drag of (dx, dy) pixels, kept inside the sheet on each axis.
TCoordRect MovedLabelRect(const TCoordRect& start, int dxPixels, int dyPixels, const TSurfaceMapping& mapping);
// The rectangle with the edges of handle (0..7) moved to point (pixels, held on the surface).
TCoordRect ResizedLabelRect(const TCoordRect& rect, int handle, TPoint point, const TSurfaceMapping& mapping);
// The label takes the rectangle: position the smaller coordinates, size the differences, so
// that an edge dragged across the opposite one flips it.
void ApplyLabelRect(TLabelType& label, const TCoordRect& rect);
