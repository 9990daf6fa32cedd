// How a panel's colour box shows an interior: a clear brush as no colour, a solid brush as
// its colour, a hatch with its pattern, a gradient with both colours and its kind.

#include "document/shape/ShapeProperties.h"
#include "editor/ui/FillColorShow.h"
#include "foundation/ui/MyColorComboBox.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace {

struct TShowCase {
    const char* Why;
    TFillMode Mode;
    TBrushStyle Brush;
    TFillColor Shown;
};

const TShowCase ShowCases[] = {
    {"a clear brush shows no colour", TFillMode::Brush, bsClear, {clNone, TFillColorStyle::csSingleColor}},
    {"a solid brush its colour", TFillMode::Brush, bsSolid, {clRed, TFillColorStyle::csSingleColor}},
    {"a hatch its colour and pattern", TFillMode::Brush, bsDiagCross,
     {clRed, TFillColorStyle::csHatchColor, clWhite, 0, 7}},
    {"a gradient both colours and its kind, whatever the brush", TFillMode::Gradient, bsClear,
     {clRed, TFillColorStyle::csGradColor, clBlue, 5, 0}},
};

} // namespace

TEST(FillColorShowTest, EachInteriorShowsInTheColourBox)
{
    for (const TShowCase& c : ShowCases) {
        SCOPED_TRACE(c.Why);
        TFillProperty fill;
        fill.FillMode = c.Mode;
        fill.BrushStyle = c.Brush;
        fill.Color = clRed;
        fill.Color2 = clBlue;
        fill.GradientType = TGradientKind::ConcentricEllipses;
        TMyColorComboBox combo;
        combo.SetFill({clGreen, TFillColorStyle::csHatchColor, clGreen, 3, 3});
        ShowFillInColorCombo(combo, fill);
        EXPECT_EQ(combo.Fill(), c.Shown);
    }
}
