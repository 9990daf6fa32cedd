#pragma once
// The image editor's crop control: the picture fitted into the panel with a dotted frame
// over the chosen part and eight grab handles. The part is moved by dragging inside the
// panel and resized by its corners and edges, keeping an aspect ratio when one is given.
// The selection lives in picture pixels; the owner paints the picture and the processed
// part through the callbacks, so the control knows nothing of images.

#include "platform/Types.h"

#include <QWidget>
#include <array>
#include <functional>

class QPainter;

// One of the eight handles: its place on the selection (0 top-left, then clockwise) and
// the cursor it shows.
struct TCutterHandle {
    static constexpr int Size = 7;
    int Index = 0;
    TRect Bounds;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
};

class TRectCutter : public QWidget {
    Q_OBJECT
public:
    static constexpr int HandleCount = 8;

    explicit TRectCutter(QWidget* parent = nullptr);

    // A picture of that size; aspect (0, 0) lets the selection take any shape. Selects the
    // whole picture and tells the owner.
    void SetImage(QSize picture, TPoint aspect);
    // Off: the whole picture is the selection and no handles show.
    void SetSelectionMode(bool on);
    bool SelectionMode() const { return m_selectionMode; }
    // In picture pixels; the whole picture while the selection mode is off.
    TRect GetSelection() const;
    // The selection in panel pixels.
    TRect GetSelectionOnScreen() const;
    // Repaints the selection's part of the panel.
    void RepaintSelection();
    // Where the picture shows in the panel.
    TRect DisplayRect() const { return m_display; }
    bool Dragging() const { return m_drag != TDrag::None; }
    // The handles where they are now; shown ones are painted and grabbed.
    const TCutterHandle& Handle(int index) const { return m_handles[index]; }
    bool HandlesShown() const { return m_pictureSet && m_selectionMode && !Dragging(); }

    // The picture into DisplayRect().
    std::function<void(TRectCutter& sender, QPainter& painter)> OnPaintPicture;
    std::function<void(TRectCutter& sender)> OnSelectionChanged;
    // The processed part into the selection's panel rectangle as it was last told.
    std::function<void(TRectCutter& sender, QPainter& painter, const TRect& onScreen)> OnPaintProcessed;
    std::function<void(TRectCutter& sender)> OnSelectionMoving;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TDrag { None, Selection, Handle };

    void Layout();
    void PlaceHandles();
    TRect OnScreen(const TRect& selection) const;
    int HandleAt(QPoint point) const;
    void MoveSelection(QPoint point);
    void DragHandle(QPoint point);
    void KeepAspect(TPoint& corner, const TPoint& opposite) const;
    void SelectionChanged();
    void PaintFrame(QPainter& painter) const;
    void PaintHandles(QPainter& painter) const;

    std::array<TCutterHandle, HandleCount> m_handles;
    QSize m_picture;
    TPoint m_aspect;
    bool m_selectionMode = true;
    TRect m_selection;
    // The selection the owner was last told of, where the processed part shows.
    TRect m_toldSelection;
    TRect m_display;
    bool m_pictureSet = false;
    TDrag m_drag = TDrag::None;
    int m_dragHandle = -1;
    QPoint m_pressPoint;
    TRect m_pressOnDisplay; // the selection's panel rectangle relative to the display
    TRect m_pressSelection;
};
