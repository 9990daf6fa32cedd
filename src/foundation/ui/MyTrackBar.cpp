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
    m_scrolling = false;
    QSlider::mouseReleaseEvent(event);
}

void TMyTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    m_scrolling = false;
    QSlider::keyReleaseEvent(event);
}
