/*
 * Places, colours and draws one selection handle from what its modifier reports. Changes return
 * the rectangle to repaint, and an empty one means that nothing visible changed.
 */
#include "editor/ui/GrabHandle.h"

#include "platform/Canvas.h"

Qt::CursorShape CursorShapeOf(THandleCursor cursor)
{
    switch (cursor) {
    case THandleCursor::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case THandleCursor::SizeNS:
        return Qt::SizeVerCursor;
    case THandleCursor::SizeNESW:
        return Qt::SizeBDiagCursor;
    case THandleCursor::SizeWE:
        return Qt::SizeHorCursor;
    case THandleCursor::Default:
        break;
    }
    return Qt::ArrowCursor;
}

TGrabHandle::TGrabHandle(TObjectModifier& modifier, int index) : m_modifier(&modifier), m_index(index) {}

Qt::CursorShape TGrabHandle::Cursor() const
{
    return m_state == THandleState::Active ? CursorShapeOf(m_cursor) : Qt::ArrowCursor;
}

QRect TGrabHandle::CenterAt(const TPoint& centre)
{
    // A centre of 10 gives pixels 7 to 13, three on either side.
    const QRect place(centre.X - Size / 2, centre.Y - Size / 2, Size, Size);
    if (place == m_geometry)
        return {};
    const QRect old = Shows();
    m_geometry = place;
    // While hidden both parts are empty, yet the new place is kept for when the handle is shown.
    return old | Shows();
}

QRect TGrabHandle::SetState(THandleState state, THandleCursor cursor)
{
    // Stored before the early return: the cursor can change without the state, and that needs no
    // repaint.
    m_cursor = cursor;
    if (state == m_state)
        return {};
    m_state = state;
    return Shows();
}

QRect TGrabHandle::SetShown(bool shown)
{
    if (shown == m_shown)
        return {};
    m_shown = shown;
    // The same pixels either way: hiding has to uncover them.
    return m_geometry;
}

QRect TGrabHandle::Update()
{
    const TGrabHandleInfo& info = m_modifier->Handle(m_index);
    const QRect moved = CenterAt(info.Center);
    // Moving comes first, so a state change reports the new place.
    return moved | SetState(info.State, info.Cursor);
}

void TGrabHandle::Draw(TCanvas& canvas) const
{
    if (!m_shown)
        return;
    // The white border as a fill under the square: two fills cost far less than a rectangle
    // with a pen, and at any pixel ratio the border stays inside the handle's place.
    const TRect place = TRect::FromQRect(m_geometry);
    canvas.Brush = {clWhite, bsSolid};
    canvas.FillRect(place);
    const TColor fill = m_state == THandleState::Disabled ? clGray : m_state == THandleState::Locked ? clRed : clBlack;
    canvas.Brush = {fill, bsSolid};
    // One pixel in on each side: a 5 x 5 square within the white 7 x 7.
    canvas.FillRect({place.Left + 1, place.Top + 1, place.Right - 1, place.Bottom - 1});
}
