/*
 * Keeps the start and current points of a gesture and tells the site when its feedback needs
 * painting. Derived gestures call these handlers first, then show or hide the ghost.
 */
#include "document/ObjectGesture.h"

#include "foundation/Coordinate.h"

bool TObjectGesture::MouseDown(const TGesturePoint& point, bool)
{
    m_start = point;
    m_current = point;
    return true;
}

bool TObjectGesture::MouseMove(const TGesturePoint& point, bool)
{
    m_current = point;
    return true;
}

bool TObjectGesture::MouseUp(const TGesturePoint& point, bool)
{
    m_current = point;
    return false;
}

void TObjectGesture::Cancel()
{
    HideGhost();
}

void TObjectGesture::ShowGhost()
{
    m_ghostShown = true;
    Site.GhostChanged();
}

void TObjectGesture::HideGhost()
{
    // Cancelling or releasing without a visible ghost causes no repaint.
    if (!m_ghostShown)
        return;
    m_ghostShown = false;
    Site.GhostChanged();
}

TGesturePoint TObjectGesture::AtDocument(const TPoint& document) const
{
    return {Site.GetCoordSystem().ToDevice(document, true), document};
}

void SelectGhostPen(TCanvas& canvas, TColor color)
{
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Pen = TPen{color, 1, psDot, pmNot};
}
