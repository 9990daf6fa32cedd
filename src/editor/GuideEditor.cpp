/*
 * Follows the pointer along one axis and hands the resulting position to the site as a guide.
 * SetVertical or PickUp has to choose the axis before the press, because the mouse methods read
 * m_vertical throughout. Moves update the ghost's pixel, the document position and m_inRange
 * together, and the release uses these stored values rather than its own coordinates. m_pickedUp
 * survives until the release or Cancel consumes it.
 */
#include "editor/GuideEditor.h"

#include "foundation/Coordinate.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

TGuideEditor::TGuideEditor(I_CardEditorSite& site) : TMouseOperator(site)
{
    Snapping = false;
}

void TGuideEditor::SetVertical(bool vertical)
{
    m_vertical = vertical;
    // Drops a position left by an earlier PickUp, so a new guide cannot be mistaken for a
    // picked-up one.
    m_pickedUp.reset();
}

void TGuideEditor::PickUp(bool vertical, int32_t position)
{
    m_vertical = vertical;
    m_pickedUp = position;
}

void TGuideEditor::Follow(int32_t along)
{
    m_ghost = along;
    const TCoordSystem& s = Site.GetCoordSystem();
    const int32_t origin = m_vertical ? s.OriginX : s.OriginY;
    const int32_t units = m_vertical ? s.UnitsX : s.UnitsY;
    const int32_t pixels = m_vertical ? s.PixelsX : s.PixelsY;
    // With origin 50, 1000 units to 300 pixels and the pointer at 150, this is 333.3 + 0.5, cut to
    // 333. If pixels is 0, the last position stays.
    if (pixels != 0)
        m_position = ClampToInt32(Trunc(static_cast<long double>(along - int64_t{origin}) * units / pixels + 0.5L));
}

void TGuideEditor::ShowMarker()
{
    const TPoint at = m_vertical ? TPoint{m_position, 0} : TPoint{0, m_position};
    Site.ShowRulerMarkers(at, m_vertical ? rmX : rmY);
}

bool TGuideEditor::MouseDown(TMouseButton, TShiftState, int32_t x, int32_t y)
{
    // Range is tested in moves alone, so a press released without one counts as in range and adds
    // the guide.
    m_inRange = true;
    m_moved = false;
    Follow(Along(x, y));
    ShowMarker();
    SetGhostShown(true);
    m_dragging = true;
    return true;
}

bool TGuideEditor::MouseMove(TShiftState, int32_t x, int32_t y)
{
    m_moved = true;
    const int32_t along = Along(x, y);
    const TPoint client = Site.GetClientSize();
    const int32_t size = m_vertical ? client.X : client.Y;
    const int32_t virtualLength = m_vertical ? Site.GetVirtualExtent().X : Site.GetVirtualExtent().Y;
    const int32_t origin = m_vertical ? Site.GetCoordSystem().OriginX : Site.GetCoordSystem().OriginY;
    const int32_t pageOrigin = m_vertical ? Site.GetPageOrigin().X : Site.GetPageOrigin().Y;
    const int32_t pageSize = m_vertical ? Site.GetPageSize().X : Site.GetPageSize().Y;
    // Both ends of the trim range count as inside: a page size of 9100 with a page origin of 300
    // accepts 300 to 8800. With no client size, the previous answer stands.
    if (size > 0) {
        const long double e = static_cast<long double>(along - int64_t{origin}) * virtualLength / size;
        m_inRange = pageOrigin <= e && e <= static_cast<long double>(pageSize) - pageOrigin;
    }
    Follow(along);
    if (m_inRange)
        ShowMarker();
    else
        Site.HideMousePosition();
    // SetGhostShown reports only a change of its flag, so a ghost that moved or left the range has
    // to be announced here.
    Site.GhostChanged();
    return true;
}

bool TGuideEditor::MouseUp(TMouseButton, TShiftState, int32_t, int32_t)
{
    SetGhostShown(false);
    Site.HideMousePosition();
    m_dragging = false;
    // A guide picked up and put down without a move keeps its exact position.
    const int32_t position = m_pickedUp && !m_moved ? *m_pickedUp : m_position;
    m_pickedUp.reset();
    if (m_inRange)
        Site.AddGuide(m_vertical, position);
    return false;
}

void TGuideEditor::Cancel()
{
    SetGhostShown(false);
    Site.HideMousePosition();
    m_dragging = false;
    if (m_pickedUp) {
        // The stored position is cleared before the guide is added, so a second Cancel cannot add
        // it twice.
        const int32_t original = *m_pickedUp;
        m_pickedUp.reset();
        Site.AddGuide(m_vertical, original);
    }
}

void TGuideEditor::SetGhostShown(bool shown)
{
    if (m_ghostShown == shown)
        return;
    m_ghostShown = shown;
    Site.GhostChanged();
}

void TGuideEditor::DrawGhost(TCanvas& canvas) const
{
    if (!m_ghostShown || !m_inRange)
        return;
    const TPoint client = Site.GetClientSize();
    canvas.Brush.Style = bsClear;
    canvas.Pen = {clRed, 1, psSolid, pmXor};
    if (m_vertical) {
        canvas.MoveTo(m_ghost, 0);
        canvas.LineTo(m_ghost, client.Y);
    } else {
        canvas.MoveTo(0, m_ghost);
        canvas.LineTo(client.X, m_ghost);
    }
}

std::optional<TRect> TGuideEditor::GhostBounds() const
{
    if (!m_ghostShown || !m_inRange)
        return TRect{};
    const TPoint client = Site.GetClientSize();
    return m_vertical ? TRect{m_ghost, 0, m_ghost + 1, client.Y} : TRect{0, m_ghost, client.X, m_ghost + 1};
}
