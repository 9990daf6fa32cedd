/*
 * Computes what the sheet view shows on each label and where, in pixels. SheetPlaneSlots gives the
 * faces, SheetLabelGeometry a label's box in paper units, and SheetPlaneGeometry turns such a box
 * into the plane's bounds and coordinate system. Insets are added and subtracted in 64 bits before
 * scaling, and the rounded result is clamped to 32 bits.
 */
#include "editor/SheetEditorLayout.h"

#include "platform/Rounding.h"

#include <utility>

std::vector<TSheetPlaneSlot> SheetPlaneSlots(const TSheetObject& sheet)
{
    std::vector<TSheetPlaneSlot> result;
    const TPaperType* paper = sheet.GetPaperType();
    const int32_t faces = sheet.FrontCards().Count();
    if (!paper || faces == 0)
        return result;
    if (sheet.Layout.PerLabelDesigns) {
        // Every face of the sheet takes the sheet's count or record.
        for (int32_t i = 0; i < faces; ++i)
            result.push_back({i, 0});
        return result;
    }
    const int32_t labels = paper->GetLabelCount();
    for (int32_t i = 0; i < labels; ++i)
        result.push_back({0, LabelPrintOrder(*paper, i, sheet.Layout)});
    return result;
}

TPoint SheetPageSize(const TSheetObject& sheet)
{
    const TPaperType* paper = sheet.GetPaperType();
    if (!paper)
        return {};
    TPoint size{paper->Size.X.Value, paper->Size.Y.Value};
    if (sheet.Layout.Rotated != 0)
        std::swap(size.X, size.Y);
    return size;
}

TLabelGeometry SheetLabelGeometry(const TSheetObject& sheet, int32_t index)
{
    TLabelGeometry g;
    // Needs a sheet with a paper, which is not checked here; SheetPlaneSlots gives no slots
    // without one.
    sheet.GetPaperType()->GetLabelGeometry(index, sheet.Layout.Rotated != 0, sheet.Layout.BackSideMirror != 0,
                                           sheet.GetObjectOffset().Value, g);
    return g;
}

namespace {

// The view's scale is single precision; the products are formed in extended precision.
int32_t Scaled(int64_t length, float factor)
{
    return ClampToInt32(Round(static_cast<long double>(length) * factor));
}

} // namespace

TSheetPlaneGeometry SheetPlaneGeometry(const TLabelGeometry& g, float fx, float fy)
{
    TSheetPlaneGeometry out;
    const int32_t left = Scaled(int64_t(g.X) + g.InsetLeft, fx);
    const int32_t top = Scaled(int64_t(g.Y) + g.InsetTop, fy);
    // The size is rounded apart from the position, so equal labels get equal planes wherever they
    // lie. With X 1000, width 5000, insets 200 and 300 and fx 0.1, left is 120 and right 120 + 450
    // = 570; Offset then holds -20 and 30, and the full box is 500 pixels wide.
    out.Bounds = {left, top, left + Scaled(int64_t(g.Width) - g.InsetLeft - g.InsetRight, fx),
                  top + Scaled(int64_t(g.Height) - g.InsetTop - g.InsetBottom, fy)};
    out.Offset = {-Scaled(g.InsetLeft, fx), -Scaled(g.InsetTop, fy), Scaled(g.InsetRight, fx),
                  Scaled(g.InsetBottom, fy)};
    out.System = {g.Width, g.Height, Scaled(g.Width, fx), Scaled(g.Height, fy), 0, 0};
    return out;
}

TPrintableAreaBands PrintableAreaBands(const TRect& c, const TFloatRect& a, long double sx, long double sy)
{
    const auto px = [](float mm, long double scale) {
        return ClampToInt32(Round(static_cast<long double>(mm) * 100 * scale));
    };
    const TRect r{px(a.Left, sx), px(a.Top, sy), px(a.Right, sx), px(a.Bottom, sy)};
    // The bands above and to the left end one pixel past the area's edge, and the side bands span
    // only the area's height. A top margin of 5 mm at 0.1 pixels per unit gives r.Top 50 and a
    // first band ending at 51.
    return {r,
            {TRect{c.Left, c.Top, c.Right, r.Top + 1}, TRect{c.Left, r.Bottom, c.Right, c.Bottom},
             TRect{c.Left, r.Top, r.Left + 1, r.Bottom + 1}, TRect{r.Right, r.Top, c.Right, r.Bottom + 1}}};
}
