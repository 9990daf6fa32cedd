/*
 * Marks the slider as scrolling on each slider action and, when the mouse button or key is
 * released, clears the mark and emits ScrollEnded.
 */
#include "foundation/ui/MyTrackBar.h"

TMyTrackBar::TMyTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            m_scrolling = true;
    });
}

void TMyTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    EndScroll();
}

void TMyTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    EndScroll();
}

void TMyTrackBar::EndScroll()
{
    // A release with no slider action before it emits nothing.
    if (!m_scrolling)
        return;
    m_scrolling = false;
    emit ScrollEnded();
}
