/*
 * Scrolls an area by the distance the pointer has travelled since Start, and collects held-back
 * paint rectangles until FlushPaints turns them into update calls.
 */
#include "editor/ui/GrabScroller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

TGrabScroller::TGrabScroller(QAbstractScrollArea* scrollBox, QWidget* plane) : m_scrollBox(scrollBox), m_plane(plane)
{
}

void TGrabScroller::Start(int x, int y)
{
    m_startPointer = m_plane->mapToGlobal(QPoint(x, y));
    m_startPositions = QPoint(m_scrollBox->horizontalScrollBar()->value(), m_scrollBox->verticalScrollBar()->value());
}

void TGrabScroller::Move(int x, int y)
{
    const QPoint pointer = m_plane->mapToGlobal(QPoint(x, y));
    // Measured from the press, not from the last move, so no error builds up: bar at 200, press at
    // 500, pointer now at 470 gives 230.
    m_scrollBox->horizontalScrollBar()->setValue(m_startPositions.x() + m_startPointer.x() - pointer.x());
    m_scrollBox->verticalScrollBar()->setValue(m_startPositions.y() + m_startPointer.y() - pointer.y());
}

bool TGrabScroller::DeferPaint(QWidget* window, const QRect& rect)
{
    m_deferred.push_back({window, rect});
    return true;
}

void TGrabScroller::FlushPaints()
{
    // A window destroyed meanwhile has a null QPointer and is skipped.
    for (const TDeferredPaint& paint : m_deferred)
        if (paint.Window)
            paint.Window->update(paint.Rect);
    m_deferred.clear();
}
