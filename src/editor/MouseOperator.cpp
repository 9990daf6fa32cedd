/*
 * Base steps of a gesture: press, move and release each pass through TrackPoint, which fills the
 * current point in pixels and in 1/100 mm; a press copies it to the start point.
 */
#include "editor/MouseOperator.h"

#include <algorithm>

bool TMouseOperator::MouseDown(TMouseButton, TShiftState, int32_t x, int32_t y)
{
    TrackStart(x, y);
    return true;
}

bool TMouseOperator::MouseMove(TShiftState, int32_t x, int32_t y)
{
    TrackMove(x, y);
    return true;
}

bool TMouseOperator::MouseUp(TMouseButton, TShiftState, int32_t x, int32_t y)
{
    TrackPoint(x, y);
    return false;
}

void TMouseOperator::TrackPoint(int32_t x, int32_t y)
{
    const TPoint client = Site.GetClientSize();
    // A client size of 0 or less leaves 0 as the one allowed value, as std::clamp needs ordered
    // bounds.
    const TPoint pixel{std::clamp(x, 0, std::max(client.X, 0)), std::clamp(y, 0, std::max(client.Y, 0))};
    Site.SnapPoint(pixel, !Snapping, m_current.Document, m_current.Pixel);
}

void TMouseOperator::TrackStart(int32_t x, int32_t y)
{
    TrackPoint(x, y);
    m_start = m_current;
}

void TMouseOperator::TrackMove(int32_t x, int32_t y)
{
    TrackPoint(x, y);
    Site.ShowRulerMarkers(m_current.Document, rmBoth);
}
