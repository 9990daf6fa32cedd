/*
 * Lays out items from left to right and starts a new row where the next one would pass the right
 * edge. Arrange does the work for both measuring and placing, so heightForWidth and setGeometry
 * agree. setGeometry remembers the height of the rows, and minimumSize reports it to the owner.
 */
#include "foundation/ui/FlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent) : QLayout(parent) {}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items; takeAt answers nullptr once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int TFlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* TFlowLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets nullptr, so an index past the end must be answered, not
    // rejected.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // m_rowsHeight is 0 until the first setGeometry; then it holds the full height, margins
    // included.
    return size.expandedTo({0, m_rowsHeight});
}

QSize TFlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    return {width + std::max(0, shown - 1) * Spacing() + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int height = Arrange(rect, true);
    // Invalidating only on a change matters: it asks for a new layout pass, which comes back here.
    if (height != m_rowsHeight) {
        m_rowsHeight = height;
        invalidate(); // the owner's minimum changed with the number of rows
    }
}

int TFlowLayout::Spacing() const
{
    // Negative means that no spacing was set; the style then decides, or 6 without an owner.
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

// With no margins, a width of 200 and a gap of 6, three items of 80 x 24 go to x 0 and 86, then to
// a second row at y 30, since 172 + 80 passes 200. The height is 54.
int TFlowLayout::Arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = Spacing();
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // The width is capped at the row, but the item's minimum wins over the cap.
        const QSize size =
            item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX)).expandedTo(item->minimumSize());
        // The first item of a row never wraps, however wide. QRect::right() is the last pixel
        // inside, hence the + 1.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
