#pragma once
// Scrolling by dragging with the middle button. The pointer is followed in screen
// coordinates, since the plane under it moves as it scrolls. Paints that arrive meanwhile
// are remembered instead of drawn and asked for again once at the end, so the scroll moves
// the window contents without redrawing the page.

#include <QPointer>
#include <QRect>
#include <vector>

class QAbstractScrollArea;
class QWidget;

class TGrabScroller {
public:
    // Neither is owned; plane gives the client coordinates of the pointer positions.
    TGrabScroller(QAbstractScrollArea* scrollBox, QWidget* plane);

    void Start(int x, int y);
    void Move(int x, int y);
    // Called by a paint event: keeps the window's update rectangle and answers true, and the
    // caller paints nothing.
    bool DeferPaint(QWidget* window, const QRect& rect);
    // Asks for every kept rectangle to be painted again and forgets them.
    void FlushPaints();

    int DeferredCount() const { return static_cast<int>(m_deferred.size()); }

private:
    struct TDeferredPaint {
        QPointer<QWidget> Window;
        QRect Rect;
    };

    QAbstractScrollArea* m_scrollBox;
    QWidget* m_plane;
    QPoint m_startPointer;
    QPoint m_startPositions;
    std::vector<TDeferredPaint> m_deferred;
};
