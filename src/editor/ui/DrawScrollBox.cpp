#include "editor/ui/DrawScrollBox.h"

#include <QEvent>
#include <QScrollBar>

TDrawScrollBox::TDrawScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::NoFocus);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(Increment);
        bar->setTracking(true);
    }
}

QSize TDrawScrollBox::ClientSize() const
{
    // The viewport is laid out only once the box is shown; with both bars always there the
    // maximum viewport size is what it will be.
    return maximumViewportSize();
}

bool TDrawScrollBox::focusNextPrevChild(bool next)
{
    // QScrollArea would bring the widget that had the focus into view, and the page of a
    // drawing editor is far larger than the view: its top-left corner lies far from the face.
    return QWidget::focusNextPrevChild(next);
}

void TDrawScrollBox::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    emit ControlsAligned();
}

void TDrawScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    emit ControlsAligned();
}

bool TDrawScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        emit ControlsAligned();
    return handled;
}
