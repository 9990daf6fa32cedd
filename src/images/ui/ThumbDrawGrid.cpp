/*
 * Draws and scrolls a grid of cells whose sizes come from a TThumbGridLayout, and passes painting
 * and mouse events to callbacks that may be left unset. Scrolling counts in rows: m_topRow and the
 * value of the vertical bar are the same number. CellRect and CellAt both add up row heights from
 * m_topRow, so painting and hit testing agree. SetLayout and SetTopRow bring the bar into line
 * through UpdateScrollRange, while the user's scrolling arrives in scrollContentsBy.
 */
#include "images/ui/ThumbDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

TThumbDrawGrid::TThumbDrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setTracking(true);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

int TThumbDrawGrid::GridWidth() const
{
    // Measured from the widget and not the viewport, so showing the scroll bar does not change the
    // width.
    return std::max(width() - 2 * frameWidth(), 0);
}

int TThumbDrawGrid::GridHeight() const
{
    return std::max(height() - 2 * frameWidth(), 0);
}

int TThumbDrawGrid::ScrollBarWidth() const
{
    // The width the scroll area gives its bar when it lays out its children.
    return verticalScrollBar()->sizeHint().width();
}

void TThumbDrawGrid::SetLayout(const TThumbGridLayout& layout)
{
    m_layout = layout;
    // The old positions might not exist in the new layout, so they are reset before the range is
    // worked out.
    m_col = 0;
    m_row = 0;
    m_topRow = 0;
    setVerticalScrollBarPolicy(layout.ScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    UpdateScrollRange();
    viewport()->update();
}

void TThumbDrawGrid::SetCurrent(int col, int row)
{
    if (col == m_col && row == m_row)
        return;
    UpdateCell(m_col, m_row);
    m_col = col;
    m_row = row;
    UpdateCell(m_col, m_row);
}

int TThumbDrawGrid::MaxTopRow() const
{
    // Adds heights from the last row upwards until they exceed the view; the row after the one
    // that overflows is the furthest top row. With five rows of 40 and a view of 100, rows 4 and 3
    // make 80 and row 2 makes 120, so the answer is 3. A last row taller than the view still gives
    // its own index, and no rows give 0.
    const int view = GridHeight();
    int below = 0;
    for (int row = m_layout.Rows() - 1; row >= 0; --row) {
        below += m_layout.RowHeights[size_t(row)];
        if (below > view)
            return std::min(row + 1, m_layout.Rows() - 1);
    }
    return 0;
}

void TThumbDrawGrid::UpdateScrollRange()
{
    const int maxTop = MaxTopRow();
    m_topRow = std::clamp(m_topRow, 0, maxTop);
    QScrollBar* bar = verticalScrollBar();
    // Without the blocker, setRange and setValue could come back through scrollContentsBy. In the
    // example of MaxTopRow the page step is 5 - 3 = 2 rows.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, maxTop);
    bar->setPageStep(std::max(1, m_layout.Rows() - maxTop));
    bar->setValue(m_topRow);
}

void TThumbDrawGrid::SetTopRow(int row)
{
    m_topRow = std::clamp(row, 0, MaxTopRow());
    UpdateScrollRange();
    viewport()->update();
}

TRect TThumbDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= m_layout.Cols || row < m_topRow || row >= m_layout.Rows())
        return {};
    int top = 0;
    for (int r = m_topRow; r < row; ++r)
        top += m_layout.RowHeights[size_t(r)];
    // A row that begins inside the view is returned in full even when its bottom is cut off.
    if (top >= GridHeight())
        return {};
    const int left = col * m_layout.ColWidth;
    return {left, top, left + m_layout.ColWidth, top + m_layout.RowHeights[size_t(row)]};
}

bool TThumbDrawGrid::CellAt(const QPoint& point, int& col, int& row) const
{
    // A column width of 0 stops here as well, so the division below is never by zero.
    if (point.x() < 0 || point.y() < 0 || point.x() >= m_layout.Cols * m_layout.ColWidth)
        return false;
    int top = 0;
    for (int r = m_topRow; r < m_layout.Rows(); ++r) {
        top += m_layout.RowHeights[size_t(r)];
        if (point.y() < top) {
            col = point.x() / m_layout.ColWidth;
            row = r;
            return true;
        }
    }
    return false;
}

void TThumbDrawGrid::UpdateCell(int col, int row)
{
    const TRect rect = CellRect(col, row);
    if (!rect.IsEmpty())
        viewport()->update(rect.ToQRect());
}

void TThumbDrawGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!OnDrawCell)
        return;
    for (int row = m_topRow; row < m_layout.Rows(); ++row) {
        const TRect first = CellRect(0, row);
        if (first.IsEmpty())
            break;
        for (int col = 0; col < m_layout.Cols; ++col) {
            const TRect rect = CellRect(col, row);
            painter.save();
            painter.setClipRect(rect.ToQRect());
            OnDrawCell(painter, col, row, rect);
            painter.restore();
        }
    }
}

void TThumbDrawGrid::mousePressEvent(QMouseEvent* event)
{
    int col = 0;
    int row = 0;
    m_pressed = event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row);
    if (m_pressed)
        SetCurrent(col, row);
    QAbstractScrollArea::mousePressEvent(event);
}

void TThumbDrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Where the button is released is not checked. In a double click the second press goes to
    // mouseDoubleClickEvent, which leaves m_pressed false, so OnClick runs for the first click and
    // not for the second.
    const bool click = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    if (click && OnClick)
        OnClick();
}

void TThumbDrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    int col = 0;
    int row = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), col, row))
        return;
    SetCurrent(col, row);
    if (OnDblClick)
        OnDblClick();
}

void TThumbDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    int col = -1;
    int row = -1;
    if (!CellAt(event->position().toPoint(), col, row))
        col = row = -1;
    if (OnMouseMove)
        OnMouseMove(col, row);
}

// The arrow keys move the current cell and scroll it into view.
void TThumbDrawGrid::keyPressEvent(QKeyEvent* event)
{
    int col = m_col;
    int row = m_row;
    switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    if (col < 0 || col >= m_layout.Cols || row < 0 || row >= m_layout.Rows())
        return;
    SetCurrent(col, row);
    // Upwards the new row becomes the top row; downwards the view moves by one row when the cell
    // is hidden or cut off at the bottom.
    if (row < m_topRow)
        SetTopRow(row);
    else if (CellRect(col, row).IsEmpty() || CellRect(col, row).Bottom > GridHeight())
        SetTopRow(m_topRow + 1);
}

bool TThumbDrawGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && OnMouseLeave)
        OnMouseLeave();
    // A new height changes how many rows fit, so the top row may have to be clamped again.
    if (event->type() == QEvent::Resize)
        UpdateScrollRange();
    return QAbstractScrollArea::viewportEvent(event);
}

void TThumbDrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int frame = 2 * frameWidth();
    if (event->oldSize().width() - frame != GridWidth() && OnWidthChange)
        OnWidthChange();
    UpdateScrollRange();
}

void TThumbDrawGrid::scrollContentsBy(int, int)
{
    // The bar's value is already a row index, so the distances passed in are not used.
    m_topRow = verticalScrollBar()->value();
    viewport()->update();
}
