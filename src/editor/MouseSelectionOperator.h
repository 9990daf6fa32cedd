#pragma once
// The rubber band: a press on empty space spans a rectangle to the pointer; at the release
// the objects it meets (or, in the include mode, holds whole) are selected, added to the
// selection with Shift.

#include "editor/MouseOperator.h"

class TMouseSelectionOperator : public TMouseOperator {
public:
    explicit TMouseSelectionOperator(I_CardEditorSite& site);

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Cancel() override;
    // A dotted rectangle that inverts what it crosses.
    void DrawGhost(TCanvas& canvas) const override;
    std::optional<TRect> GhostBounds() const override;

    // The band in client pixels, normalised.
    TRect Band() const;

private:
    void SetShown(bool shown);

    bool m_shown = false;
};
