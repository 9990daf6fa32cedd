/*
 * Selects objects with a rubber band stretched from the press to the pointer. The base class
 * tracks both corners, and Band works the rectangle out from them each time, so nothing but the
 * shown flag is stored here. Each change of the flag or the pointer is reported through
 * GhostChanged.
 */
#include "editor/MouseSelectionOperator.h"

#include "document/CardObject.h"
#include "platform/Canvas.h"

TMouseSelectionOperator::TMouseSelectionOperator(I_CardEditorSite& site) : TMouseOperator(site)
{
    Snapping = false;
}

TRect TMouseSelectionOperator::Band() const
{
    return RectFromPoints(StartPoint().Pixel, CurrentPoint().Pixel);
}

bool TMouseSelectionOperator::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseDown(button, shift, x, y);
    SetShown(true);
    return true;
}

bool TMouseSelectionOperator::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseMove(shift, x, y);
    Site.GhostChanged();
    return true;
}

bool TMouseSelectionOperator::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TMouseOperator::MouseUp(button, shift, x, y);
    SetShown(false);
    const TRect band = Band();
    // Without Shift the old selection goes even if the band then takes nothing, so a plain click
    // on empty space deselects.
    if (!HasShift(shift))
        Site.ClearSelection();
    TCardObject* card = Site.GetCard();
    if (!card)
        return false;
    const TCoordSystem& system = Site.GetCoordSystem();
    const TRubberBandMode mode = Site.GetRubberBandMode();
    for (TDrawObject* object : card->Objects) {
        const bool taken = mode == TRubberBandMode::Include ? object->IsInsideRect(system, band)
                                                            : object->IntersectsRect(system, band);
        if (taken)
            Site.AddSelection(object);
    }
    return false;
}

void TMouseSelectionOperator::Cancel()
{
    SetShown(false);
}

void TMouseSelectionOperator::SetShown(bool shown)
{
    // An unchanged state returns early, so cancelling after the release reports no change.
    if (m_shown == shown)
        return;
    m_shown = shown;
    Site.GhostChanged();
}

void TMouseSelectionOperator::DrawGhost(TCanvas& canvas) const
{
    if (!m_shown)
        return;
    canvas.Brush.Style = bsClear;
    canvas.Pen = {clBlack, 1, psDot, pmNot};
    canvas.Rectangle(Band());
}

std::optional<TRect> TMouseSelectionOperator::GhostBounds() const
{
    if (!m_shown)
        return TRect{};
    const TRect band = Band();
    // A band from (5, 5) to (5, 5) becomes 5 to 6 here, as an empty rectangle would mean that no
    // ghost shows.
    return TRect{band.Left, band.Top, band.Right + 1, band.Bottom + 1};
}
