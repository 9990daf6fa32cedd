#pragma once
// A whole sheet with its labels drawn into a box: the preview of the paper dialogs.

#include "platform/Types.h"

class TCanvas;
class TPaperType;

struct TSheetPlacement {
    // The sheet's rectangle in the box's coordinates.
    TRect Sheet;
    double PixelsPerMM = 0;
};

// The sheet fitted into a box of that size, box-wide and centred vertically when its height
// allows, else box-high and centred horizontally; sizes truncated to whole pixels. An empty
// placement for an empty box or a sheet without an area.
TSheetPlacement FitSheetIntoBox(int boxWidth, int boxHeight, double sheetWidthMM, double sheetHeightMM);

// The sheet (turned a quarter when rotated) as a white rectangle with a black outline and
// its labels, the back side when mirrored, fitted into box. Nothing for a sheet without area.
void DrawSheetPreview(TCanvas& canvas, const TPaperType& paper, const TRect& box, bool rotated, bool mirror);
