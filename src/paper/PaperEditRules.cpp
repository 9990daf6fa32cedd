/*
 * Decides whether an edited paper can be used and does the arithmetic of the free editor's drags.
 * PaperEditorStatus tests for zero sizes first, then applies the check of the paper's kind, found
 * by dynamic_cast. For the free editor, HitLabel finds a label, MovedLabelRect or ResizedLabelRect
 * computes its new rectangle and ApplyLabelRect stores it. The conversions divide by the sides of
 * the mapping, so TSurfaceMapping::Valid must hold before they are called.
 */
#include "paper/PaperEditRules.h"

#include "foundation/StartupConstants.h"
#include "paper/PaperType.h"

#include <algorithm>

namespace {

AnsiString ZeroSizeText()
{
    return Sjis("大きさが０の用紙またはラベルがあります");
}

AnsiString OverflowText()
{
    return LabelNoun + Sjis("が用紙からはみ出しています");
}

AnsiString OverlapText()
{
    return LabelNoun + Sjis("が重なっています");
}

bool HasArea(const TCoordPoint& size)
{
    return size.X.Value > 0 && size.Y.Value > 0;
}

// Columns x label + margin + (columns - 1) x gap on one axis.
int64_t GridExtent(int32_t count, int32_t label, int32_t margin, int32_t gap)
{
    // The margin counts once, as only the left or top one takes up room before the labels. Three
    // columns of 5000 with margin 1000 and gap 200 need 15000 + 1000 + 400 = 16400.
    return int64_t(count) * label + margin + (int64_t(count) - 1) * gap;
}

bool Overlap(const TLabelType& a, const TLabelType& b)
{
    const int64_t aRight = int64_t(a.Position.X.Value) + a.Size.X.Value;
    const int64_t aBottom = int64_t(a.Position.Y.Value) + a.Size.Y.Value;
    const int64_t bRight = int64_t(b.Position.X.Value) + b.Size.X.Value;
    const int64_t bBottom = int64_t(b.Position.Y.Value) + b.Size.Y.Value;
    // The comparisons are strict: a label ending at 5000 and one starting at 5000 do not overlap.
    return a.Position.X.Value < bRight && b.Position.X.Value < aRight && a.Position.Y.Value < bBottom &&
           b.Position.Y.Value < aBottom;
}

AnsiString FreeStatus(const TFreePaperType& paper)
{
    // Both checks run in full because the text can report both faults together.
    const bool overflow = FreeLabelsOverflow(paper);
    const bool overlap = FreeLabelsOverlap(paper);
    if (overflow && overlap)
        return OverflowText() + Sjis(" ／  ") + OverlapText();
    if (overflow)
        return OverflowText();
    if (overlap)
        return OverlapText();
    return {};
}

int64_t OneLabelWidth(const TOnePaperType& paper)
{
    return int64_t(paper.LabelRect.Right()) - paper.LabelRect.Left();
}

int64_t OneLabelHeight(const TOnePaperType& paper)
{
    return int64_t(paper.LabelRect.Bottom()) - paper.LabelRect.Top();
}

int32_t RoundHalfUp(double value)
{
    // Adding 0.5 and dropping the fraction turns 2.5 into 3 and 2.4 into 2. The clamp comes before
    // the cast because converting a double outside the int32_t range is undefined.
    return static_cast<int32_t>(std::clamp(value + 0.5, -2147483648.0, 2147483647.0));
}

} // namespace

bool GridFitsSheet(const TFixedPaperType& grid)
{
    return GridExtent(grid.Columns, grid.LabelSize.X.Value, grid.Margin.X.Value, grid.Gap.X.Value) <=
               grid.Size.X.Value &&
           GridExtent(grid.Rows, grid.LabelSize.Y.Value, grid.Margin.Y.Value, grid.Gap.Y.Value) <= grid.Size.Y.Value;
}

bool FreeLabelsOverflow(const TFreePaperType& paper)
{
    for (int32_t i = 0; i < paper.GetLabelCount(); ++i) {
        const TLabelType& label = paper.GetLabel(i);
        if (int64_t(label.Position.X.Value) + label.Size.X.Value > paper.Size.X.Value ||
            int64_t(label.Position.Y.Value) + label.Size.Y.Value > paper.Size.Y.Value)
            return true;
    }
    return false;
}

bool FreeLabelsOverlap(const TFreePaperType& paper)
{
    // Starting j after i compares each pair once and never a label with itself.
    for (int32_t i = 0; i < paper.GetLabelCount(); ++i)
        for (int32_t j = i + 1; j < paper.GetLabelCount(); ++j)
            if (Overlap(paper.GetLabel(i), paper.GetLabel(j)))
                return true;
    return false;
}

bool HasZeroSize(const TPaperType& paper)
{
    if (!HasArea(paper.Size))
        return true;
    // A grid without a column or row has no label to draw, so it counts as zero size too.
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper))
        return !HasArea(grid->LabelSize) || grid->Columns < 1 || grid->Rows < 1;
    if (const auto* free = dynamic_cast<const TFreePaperType*>(&paper)) {
        // A free layout without labels passes; only the sheet and existing labels need an area.
        for (int32_t i = 0; i < free->GetLabelCount(); ++i)
            if (!HasArea(free->GetLabel(i).Size))
                return true;
        return false;
    }
    // Only an extent of exactly 0 counts here. A negative one means that the margins cross, which
    // PaperEditorStatus reports as overflow.
    if (const auto* one = dynamic_cast<const TOnePaperType*>(&paper))
        return OneLabelWidth(*one) == 0 || OneLabelHeight(*one) == 0;
    return false;
}

AnsiString PaperEditorStatus(const TPaperType& paper)
{
    if (HasZeroSize(paper))
        return ZeroSizeText();
    if (const auto* grid = dynamic_cast<const TFixedPaperType*>(&paper))
        return GridFitsSheet(*grid) ? AnsiString() : OverflowText();
    if (const auto* free = dynamic_cast<const TFreePaperType*>(&paper))
        return FreeStatus(*free);
    if (const auto* one = dynamic_cast<const TOnePaperType*>(&paper))
        return OneLabelWidth(*one) < 0 || OneLabelHeight(*one) < 0 ? OverflowText() : AnsiString();
    return {};
}

TRect PaperEditorPreviewBox(int panelWidth, int panelHeight, int32_t sheetWidth, int32_t sheetHeight)
{
    const int available = panelWidth - 10;
    const int availableHeight = panelHeight - 10;
    if (available <= 0 || availableHeight <= 0 || sheetWidth <= 0 || sheetHeight <= 0)
        return {};
    int width = available;
    int height = availableHeight;
    // The full width is tried first, and the height limits the box only if the sheet would be too
    // tall. A 21000 x 29700 sheet in a 310 x 210 panel has 300 x 200 available; full width would
    // need a height of 424, so the height stays 200 and the width becomes 141. The box is then 84,
    // 5 to 225, 205.
    const double heightAtFullWidth = double(sheetHeight) * available / sheetWidth;
    if (availableHeight >= heightAtFullWidth)
        height = RoundHalfUp(heightAtFullWidth);
    else
        width = RoundHalfUp(double(sheetWidth) * availableHeight / sheetHeight);
    const int left = (panelWidth - width) / 2;
    const int top = (panelHeight - height) / 2;
    return {left, top, left + width, top + height};
}

// ---- the free editor's surface --------------------------------------------------------

int32_t TSurfaceMapping::ToPixelsX(int32_t length) const
{
    // With a surface 420 pixels wide for a sheet of 21000, a length of 5000 becomes 100 pixels.
    return RoundHalfUp(double(SurfaceWidth) / SheetWidth * length);
}

int32_t TSurfaceMapping::ToPixelsY(int32_t length) const
{
    return RoundHalfUp(double(SurfaceHeight) / SheetHeight * length);
}

int32_t TSurfaceMapping::ToLengthX(int pixels) const
{
    // The way back is coarser than the stored lengths. In a mapping of 420 pixels to 21000 one
    // pixel is 50 units, so 5020 becomes 100 pixels and returns as 5000.
    return RoundHalfUp(double(pixels) * SheetWidth / SurfaceWidth);
}

int32_t TSurfaceMapping::ToLengthY(int pixels) const
{
    return RoundHalfUp(double(pixels) * SheetHeight / SurfaceHeight);
}

TRect SurfaceRect(const TCoordRect& rect, const TSurfaceMapping& mapping)
{
    return {mapping.ToPixelsX(rect.Left()), mapping.ToPixelsY(rect.Top()), mapping.ToPixelsX(rect.Right()),
            mapping.ToPixelsY(rect.Bottom())};
}

TCoordRect LabelRect(const TLabelType& label)
{
    const int32_t left = label.Position.X.Value;
    const int32_t top = label.Position.Y.Value;
    return TCoordRect(left, top, left + label.Size.X.Value, top + label.Size.Y.Value);
}

std::array<TPoint, 8> HandlePoints(const TRect& r)
{
    const int32_t cx = r.Left + r.Width() / 2;
    const int32_t cy = r.Top + r.Height() / 2;
    return {TPoint{r.Left, r.Top},     TPoint{cx, r.Top},        TPoint{r.Right, r.Top}, TPoint{r.Right, cy},
            TPoint{r.Right, r.Bottom}, TPoint{cx, r.Bottom},     TPoint{r.Left, r.Bottom}, TPoint{r.Left, cy}};
}

int HitLabel(const TFreePaperType& paper, int selected, const TPoint& point, const TSurfaceMapping& mapping)
{
    int hit = -1;
    for (int32_t i = 0; i < paper.GetLabelCount(); ++i) {
        const TRect r = SurfaceRect(LabelRect(paper.GetLabel(i)), mapping);
        if (point.X < r.Left || point.X > r.Right || point.Y < r.Top || point.Y > r.Bottom)
            continue;
        // A later label replaces an earlier hit, so the last one in the list wins unless the scan
        // meets the selected label first. If labels 1 and 3 both contain the point, the answer is
        // 1 while 1 is selected, otherwise 3.
        hit = i;
        if (i == selected)
            break;
    }
    return hit;
}

TCoordRect MovedLabelRect(const TCoordRect& start, int dxPixels, int dyPixels, const TSurfaceMapping& mapping)
{
    // Kept inside on the right first, then on the left: a label wider than the sheet keeps
    // its left edge at 0.
    const int32_t dx = std::max(std::min(mapping.ToLengthX(dxPixels), mapping.SheetWidth - start.Right()),
                                -start.Left());
    const int32_t dy = std::max(std::min(mapping.ToLengthY(dyPixels), mapping.SheetHeight - start.Bottom()),
                                -start.Top());
    return TCoordRect(start.Left() + dx, start.Top() + dy, start.Right() + dx, start.Bottom() + dy);
}

TCoordRect ResizedLabelRect(const TCoordRect& rect, int handle, TPoint point, const TSurfaceMapping& mapping)
{
    // Holding the point on the surface keeps a dragged edge within the sheet.
    const int32_t x = mapping.ToLengthX(std::clamp(point.X, 0, mapping.SurfaceWidth));
    const int32_t y = mapping.ToLengthY(std::clamp(point.Y, 0, mapping.SurfaceHeight));
    TCoordRect result = rect;
    // A corner handle passes two of these tests and moves two edges; an edge handle passes one.
    // The result may be inverted, with left beyond right, until ApplyLabelRect puts it in order.
    if (handle == 0 || handle == 6 || handle == 7)
        result.GetLeft().Value = x;
    if (handle == 2 || handle == 3 || handle == 4)
        result.GetRight().Value = x;
    if (handle == 0 || handle == 1 || handle == 2)
        result.GetTop().Value = y;
    if (handle == 4 || handle == 5 || handle == 6)
        result.GetBottom().Value = y;
    return result;
}

void ApplyLabelRect(TLabelType& label, const TCoordRect& rect)
{
    // The position is set first because the size is measured from it. A left edge dragged to 900
    // past a right edge at 700 gives position 700 and size 200.
    label.Position.X.Value = std::min(rect.Left(), rect.Right());
    label.Position.Y.Value = std::min(rect.Top(), rect.Bottom());
    label.Size.X.Value = std::max(rect.Left(), rect.Right()) - label.Position.X.Value;
    label.Size.Y.Value = std::max(rect.Top(), rect.Bottom()) - label.Position.Y.Value;
}
