/*
 * Translates an object's fill into the value a colour box displays, choosing between gradient,
 * clear, hatched and solid.
 */
#include "editor/ui/FillColorShow.h"

#include "document/shape/ShapeProperties.h"
#include "foundation/ui/MyColorComboBox.h"

#include <QFrame> // the combo's drop-down, held by a guarded pointer

void ShowFillInColorCombo(TMyColorComboBox& combo, const TFillProperty& fill)
{
    TFillColor shown;
    shown.Color = fill.Color;
    // Tested first, so a gradient ignores the brush style.
    if (fill.FillMode == TFillMode::Gradient) {
        shown.Style = TFillColorStyle::csGradColor;
        shown.SecondColor = fill.Color2;
        shown.GradStyleIndex = static_cast<int>(fill.GradientType);
    } else if (fill.BrushStyle == bsClear) {
        // Replaces the colour copied above, which a clear brush does not show.
        shown.Color = clNone;
    } else if (fill.BrushStyle != bsSolid) {
        shown.Style = TFillColorStyle::csHatchColor;
        shown.HatchStyleIndex = static_cast<int>(fill.BrushStyle);
    }
    combo.SetFill(shown);
}
