/*
 * Wraps a panel in a scroll area that scrolls only vertically and takes its width hints from the
 * panel. It watches the panel's layout requests so that its own hints are asked for again.
 */
#include "foundation/ui/PanelScrollArea.h"

#include <QEvent>
#include <QScrollBar>

TPanelScrollArea::TPanelScrollArea(QWidget* panel, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(panel);
    panel->installEventFilter(this);
}

int TPanelScrollArea::WidthFor(int panelWidth) const
{
    // The bar's width is counted even while it is hidden, so the panel still has panelWidth when
    // the bar appears.
    return panelWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

QSize TPanelScrollArea::minimumSizeHint() const
{
    const QSize area = QScrollArea::minimumSizeHint();
    // The height stays the scroll area's own small minimum, so the tab may be shorter than the
    // panel.
    return widget() ? QSize(WidthFor(widget()->minimumSizeHint().width()), area.height()) : area;
}

QSize TPanelScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize panel = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    return {WidthFor(panel.width()), panel.height() + 2 * frameWidth()};
}

// The panel's controls came to need more room: the tab's layout hears of it.
bool TPanelScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
