#pragma once
// The cells of a thumbnail grid, each drawn by its owner: columns of one width, rows of their
// own heights, a current cell, and a vertical scroll by whole rows that follows the thumb
// while it is dragged. The mouse is reported by cell: a click (the current cell moved to
// the cell first), a double click, moves over cells, leaving the grid.

#include "images/ThumbGridLayout.h"

#include <QAbstractScrollArea>
#include <functional>

class TThumbDrawGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TThumbDrawGrid(QWidget* parent = nullptr);

    // The width and height the cells are laid out in: inside the frame, without a scroll bar.
    int GridWidth() const;
    int GridHeight() const;
    int ScrollBarWidth() const;

    // Takes the columns, rows and scroll bar of the layout; the current cell becomes the
    // first one and the first row the top row.
    void SetLayout(const TThumbGridLayout& layout);
    const TThumbGridLayout& Layout() const { return m_layout; }

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Moves the current cell without a click.
    void SetCurrent(int col, int row);
    int TopRow() const { return m_topRow; }
    // As far as the last row allows.
    void SetTopRow(int row);
    bool AllRowsVisible() const { return MaxTopRow() == 0; }
    // The cell's place in the view; an empty rectangle when it is scrolled away.
    TRect CellRect(int col, int row) const;
    // The cell under the point of the view; false outside every cell.
    bool CellAt(const QPoint& point, int& col, int& row) const;
    void UpdateCell(int col, int row);

    std::function<void(QPainter& painter, int col, int row, const TRect& rect)> OnDrawCell;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // (-1, -1) when the mouse is over no cell.
    std::function<void(int col, int row)> OnMouseMove;
    std::function<void()> OnMouseLeave;
    // The width the cells are laid out in changed.
    std::function<void()> OnWidthChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int MaxTopRow() const;
    void UpdateScrollRange();

    TThumbGridLayout m_layout;
    int m_col = 0;
    int m_row = 0;
    int m_topRow = 0;
    bool m_pressed = false;
};
