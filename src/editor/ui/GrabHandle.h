#pragma once
// A grab handle: a 7 x 7 square on a selected object's outline, grey (disabled), black
// (active: it shows its cursor and can be pressed) or red (locked), with a white border. It
// has no window of its own: the face editor draws the shown handles above the face and hands
// them the mouse over them. A selection of many objects moves thousands of handles at once,
// so a change does not ask for its repaint itself: it answers the editor pixels it changes,
// and the selector asks for them all at once.

#include "document/ObjectModifier.h"

#include <QRect>

class TCanvas;

class TGrabHandle {
public:
    static constexpr int Size = 7;

    // The handle starts hidden, off the editor, active with the default cursor.
    TGrabHandle(TObjectModifier& modifier, int index);

    TObjectModifier& Modifier() const { return *m_modifier; }
    int Index() const { return m_index; }
    THandleState State() const { return m_state; }
    bool Shown() const { return m_shown; }
    // In the editor's client pixels.
    QRect Geometry() const { return m_geometry; }
    // Its own cursor while active, the arrow otherwise.
    Qt::CursorShape Cursor() const;
    // Shown and under the client point.
    bool Covers(const QPoint& point) const { return m_shown && m_geometry.contains(point); }

    // Each of these answers the pixels to paint again: the old and the new place while
    // shown, none when nothing shows differently. The centre is in the editor's client pixels.
    QRect CenterAt(const TPoint& centre);
    QRect SetState(THandleState state, THandleCursor cursor);
    QRect SetShown(bool shown);
    // Takes the place, state and cursor the modifier gives this handle.
    QRect Update();

    // A white border, then its fill inside; nothing while hidden.
    void Draw(TCanvas& canvas) const;

private:
    QRect Shows() const { return m_shown ? m_geometry : QRect(); }

    TObjectModifier* m_modifier;
    int m_index;
    QRect m_geometry{-Size, -Size, Size, Size};
    THandleState m_state = THandleState::Active;
    THandleCursor m_cursor = THandleCursor::Default;
    bool m_shown = false;
};

Qt::CursorShape CursorShapeOf(THandleCursor cursor);
