/*
 * Fits a sheet into a pixel box and draws it there with its labels. DrawSheetPreview turns the
 * sheet size first, lets FitSheetIntoBox choose scale and position, then hands the same scale to
 * the paper for its labels. A placement with PixelsPerMM 0 means there is nothing to draw.
 */
#include "paper/PaperPreview.h"

#include "paper/PaperType.h"
#include "platform/Canvas.h"

TSheetPlacement FitSheetIntoBox(int boxWidth, int boxHeight, double sheetWidthMM, double sheetHeightMM)
{
    // A sheet of no size (typed or read as 0) has nothing to show and nothing to divide by.
    if (boxWidth <= 0 || boxHeight <= 0 || !(sheetWidthMM > 0) || !(sheetHeightMM > 0))
        return {};
    TSheetPlacement placement;
    // An A4 sheet in a 200 x 200 box would need a height of 282, so the other branch applies: 200
    // / 297 pixels per mm, width 141, left (200 - 141) / 2 = 29.
    if (boxHeight >= sheetHeightMM * boxWidth / sheetWidthMM) {
        placement.PixelsPerMM = boxWidth / sheetWidthMM;
        const int height = static_cast<int>(sheetHeightMM * placement.PixelsPerMM);
        const int top = (boxHeight - height) / 2;
        placement.Sheet = {0, top, boxWidth, top + height};
    } else {
        placement.PixelsPerMM = boxHeight / sheetHeightMM;
        const int width = static_cast<int>(sheetWidthMM * placement.PixelsPerMM);
        const int left = (boxWidth - width) / 2;
        placement.Sheet = {left, 0, left + width, boxHeight};
    }
    return placement;
}

void DrawSheetPreview(TCanvas& canvas, const TPaperType& paper, const TRect& box, bool rotated, bool mirror)
{
    double width = paper.Size.X.Value / 100.0;
    double height = paper.Size.Y.Value / 100.0;
    if (rotated)
        std::swap(width, height);
    TSheetPlacement placement = FitSheetIntoBox(box.Width(), box.Height(), width, height);
    if (placement.PixelsPerMM <= 0)
        return;
    TRect sheet = placement.Sheet;
    sheet.Left += box.Left;
    sheet.Right += box.Left;
    sheet.Top += box.Top;
    sheet.Bottom += box.Top;
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.Rectangle(sheet);
    // Label geometry is in hundredths of a millimetre, hence the division by 100.
    const double scale = placement.PixelsPerMM / 100;
    paper.DrawLabels(canvas, TPoint{sheet.Left, sheet.Top}, scale, scale, rotated, mirror);
    // The outline is drawn again because labels may have covered it, this time with a clear brush
    // to keep them visible.
    canvas.Pen = TPen{};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(sheet);
}
