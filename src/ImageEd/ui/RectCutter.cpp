/*
 * Lets the user move and resize a rectangle over a picture fitted into the panel. Layout computes
 * the display rectangle, Scaled converts between picture and panel pixels, and PlaceHandles sets
 * the grab areas. A press records the starting state, moves change m_selection from it and call
 * OnSelectionMoving, and the release puts the edges in order and calls OnSelectionChanged. While a
 * drag runs, m_toldSelection stays at the last reported selection, so the processed part is
 * painted there while the frame follows the mouse.
 */
#include "ImageEd/ui/RectCutter.h"

#include "platform/Rounding.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int Margin = 5;

// Indexed like the handles, clockwise from the top left; PlaceHandles and the switches in
// DragHandle count in the same order.
constexpr Qt::CursorShape HandleCursors[TRectCutter::HandleCount] = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};

// Multiplies before dividing and rounds once: 150 on a 200 pixel display of a 400 pixel picture
// gives 150 * 400 / 200 = 300. A zero denominator, as with an empty picture, gives 0.
int32_t Scaled(int64_t value, int64_t numerator, int64_t denominator)
{
    return denominator == 0 ? 0 : ClampToInt32(Round(static_cast<long double>(value) * numerator / denominator));
}

bool Contains(const TRect& outer, const TRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// One direction of a move: the displacement is held so that the rectangle stays on the
// picture, the edge it moves toward is placed and the other follows at the selection's size.
void MoveEdges(int shift, int relativeLow, int relativeHigh, int display, int picture, int32_t pressLow,
               int32_t pressHigh, int32_t& low, int32_t& high)
{
    // With display 200, picture 400, panel edges 50 and 150 and pressed edges 100 and 300, a shift
    // of -80 is held at -50 and gives 0 to 200; a shift of 80 is held at 50 and gives 200 to 400.
    // The size comes from the pressed picture pixels, so rounding cannot change it during a move.
    shift = shift < 0 ? std::max(shift, -relativeLow) : std::min(shift, display - relativeHigh);
    const int32_t size = pressHigh - pressLow;
    if (shift < 0) {
        low = Scaled(relativeLow + shift, picture, display);
        high = low + size;
    } else if (shift > 0) {
        high = Scaled(relativeHigh + shift, picture, display);
        low = high - size;
    } else {
        low = pressLow;
        high = pressHigh;
    }
}

} // namespace

TRectCutter::TRectCutter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RectCutter"));
    setMouseTracking(true);
    for (int i = 0; i < HandleCount; ++i) {
        m_handles[i].Index = i;
        m_handles[i].Cursor = HandleCursors[i];
    }
}

void TRectCutter::SetImage(QSize picture, TPoint aspect)
{
    m_picture = picture;
    m_aspect = aspect;
    m_selection = {0, 0, picture.width(), picture.height()};
    // The owner is told before Layout runs, so DisplayRect() does not yet reflect this picture
    // inside the callback.
    SelectionChanged();
    m_pictureSet = true;
    Layout();
    update();
}

void TRectCutter::SetSelectionMode(bool on)
{
    if (on == m_selectionMode)
        return;
    // m_selection is left alone, so the part chosen earlier comes back when the mode is turned on
    // again.
    m_selectionMode = on;
    SelectionChanged();
    update();
}

TRect TRectCutter::GetSelection() const
{
    return m_selectionMode ? m_selection : TRect{0, 0, m_picture.width(), m_picture.height()};
}

TRect TRectCutter::OnScreen(const TRect& selection) const
{
    const int w = m_picture.width(), h = m_picture.height();
    // Each edge is scaled by itself and then shifted by the display's origin: picture x 100 of 400
    // on a display 200 wide starting at 5 gives 50 + 5 = 55.
    return {Scaled(m_display.Width(), selection.Left, w) + m_display.Left,
            Scaled(m_display.Height(), selection.Top, h) + m_display.Top,
            Scaled(m_display.Width(), selection.Right, w) + m_display.Left,
            Scaled(m_display.Height(), selection.Bottom, h) + m_display.Top};
}

TRect TRectCutter::GetSelectionOnScreen() const
{
    return OnScreen(GetSelection());
}

void TRectCutter::RepaintSelection()
{
    update(GetSelectionOnScreen().ToQRect());
}

void TRectCutter::SelectionChanged()
{
    m_toldSelection = GetSelection();
    if (OnSelectionChanged)
        OnSelectionChanged(*this);
}

void TRectCutter::Layout()
{
    if (!m_pictureSet || m_picture.isEmpty())
        return;
    const int availableWidth = width() - 2 * Margin;
    const int availableHeight = height() - 2 * Margin;
    int w = availableWidth;
    // The full width is tried first, and the height decides only if the result is too tall. A 400
    // by 400 picture in a 210 by 110 panel has 200 by 100 available; height 200 is too much, so it
    // becomes 100 by 100 at (55, 5). The products are 64-bit so that large pictures do not
    // overflow.
    int h = static_cast<int>(int64_t(availableWidth) * m_picture.height() / m_picture.width());
    if (h > availableHeight) {
        h = availableHeight;
        w = static_cast<int>(int64_t(availableHeight) * m_picture.width() / m_picture.height());
    }
    const int left = (width() - w) / 2;
    const int top = (height() - h) / 2;
    m_display = {left, top, left + w, top + h};
    PlaceHandles();
}

void TRectCutter::PlaceHandles()
{
    const TRect r = GetSelectionOnScreen();
    const int midX = (r.Left + r.Right) / 2;
    const int midY = (r.Top + r.Bottom) / 2;
    const TPoint centres[HandleCount] = {{r.Left, r.Top},    {midX, r.Top},     {r.Right, r.Top}, {r.Right, midY},
                                         {r.Right, r.Bottom}, {midX, r.Bottom}, {r.Left, r.Bottom}, {r.Left, midY}};
    for (int i = 0; i < HandleCount; ++i) {
        const TPoint c = centres[i];
        // Right and Bottom are exclusive, as HandleAt tests them, so a handle of 7 pixels covers 3
        // on either side of its centre.
        m_handles[i].Bounds = {c.X - 3, c.Y - 3, c.X - 3 + TCutterHandle::Size, c.Y - 3 + TCutterHandle::Size};
    }
}

void TRectCutter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

int TRectCutter::HandleAt(QPoint point) const
{
    if (!HandlesShown())
        return -1;
    for (const TCutterHandle& handle : m_handles) {
        const TRect& b = handle.Bounds;
        if (point.x() >= b.Left && point.x() < b.Right && point.y() >= b.Top && point.y() < b.Bottom)
            return handle.Index;
    }
    return -1;
}

void TRectCutter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pictureSet || !m_selectionMode || Dragging())
        return QWidget::mousePressEvent(event);
    // Must come before m_drag is set, since HandleAt finds nothing while a drag runs. A press that
    // misses the handles moves the selection, even when it lies outside the frame.
    m_dragHandle = HandleAt(event->pos());
    m_drag = m_dragHandle >= 0 ? TDrag::Handle : TDrag::Selection;
    m_pressPoint = event->pos();
    m_pressSelection = m_selection;
    m_pressOnDisplay = GetSelectionOnScreen();
    // Made relative to the display's origin, because MoveEdges limits the shift to the range from
    // 0 to the display's size.
    m_pressOnDisplay = {m_pressOnDisplay.Left - m_display.Left, m_pressOnDisplay.Top - m_display.Top,
                        m_pressOnDisplay.Right - m_display.Left, m_pressOnDisplay.Bottom - m_display.Top};
    update();
}

void TRectCutter::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves without a button down; these only choose the cursor.
    if (m_drag == TDrag::None) {
        const int handle = HandleAt(event->pos());
        if (handle >= 0)
            setCursor(m_handles[handle].Cursor);
        else
            unsetCursor();
        return;
    }
    if (m_drag == TDrag::Selection)
        MoveSelection(event->pos());
    else
        DragHandle(event->pos());
    update();
    if (OnSelectionMoving)
        OnSelectionMoving(*this);
}

void TRectCutter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == TDrag::None)
        return QWidget::mouseReleaseEvent(event);
    m_drag = TDrag::None;
    // A handle dragged past the opposite edge leaves the edges crossed, for example Left 300 and
    // Right 200. They are swapped only now, because m_dragHandle names fixed edges for as long as
    // the drag lasts.
    if (m_selection.Right < m_selection.Left)
        std::swap(m_selection.Left, m_selection.Right);
    if (m_selection.Bottom < m_selection.Top)
        std::swap(m_selection.Top, m_selection.Bottom);
    PlaceHandles();
    SelectionChanged();
    update();
}

void TRectCutter::MoveSelection(QPoint point)
{
    // Both directions are computed from the state at the press, not from the last move, so
    // rounding errors do not add up and returning to the press point restores the selection
    // exactly.
    const TRect& r = m_pressOnDisplay;
    MoveEdges(point.x() - m_pressPoint.x(), r.Left, r.Right, m_display.Width(), m_picture.width(),
              m_pressSelection.Left, m_pressSelection.Right, m_selection.Left, m_selection.Right);
    MoveEdges(point.y() - m_pressPoint.y(), r.Top, r.Bottom, m_display.Height(), m_picture.height(),
              m_pressSelection.Top, m_pressSelection.Bottom, m_selection.Top, m_selection.Bottom);
}

void TRectCutter::DragHandle(QPoint point)
{
    // A pointer outside the picture counts as on its border. The upper limit is included because
    // Right and Bottom are exclusive edges: 200 on a 200 pixel display gives 400 of 400.
    const int x = std::clamp(point.x() - m_display.Left, 0, m_display.Width());
    const int y = std::clamp(point.y() - m_display.Top, 0, m_display.Height());
    TPoint p{Scaled(x, m_picture.width(), m_display.Width()), Scaled(y, m_picture.height(), m_display.Height())};
    TRect& s = m_selection;
    const bool keepsAspect = m_aspect.X != 0 && m_aspect.Y != 0;
    if (keepsAspect) {
        // Only the corners act; the corner opposite the dragged one stays.
        switch (m_dragHandle) {
        case 0: KeepAspect(p, {s.Right, s.Bottom}); s.Left = p.X; s.Top = p.Y; break;
        case 2: KeepAspect(p, {s.Left, s.Bottom}); s.Right = p.X; s.Top = p.Y; break;
        case 4: KeepAspect(p, {s.Left, s.Top}); s.Right = p.X; s.Bottom = p.Y; break;
        case 6: KeepAspect(p, {s.Right, s.Top}); s.Left = p.X; s.Bottom = p.Y; break;
        default: break;
        }
        return;
    }
    switch (m_dragHandle) {
    case 0: s.Left = p.X; s.Top = p.Y; break;
    case 1: s.Top = p.Y; break;
    case 2: s.Right = p.X; s.Top = p.Y; break;
    case 3: s.Right = p.X; break;
    case 4: s.Right = p.X; s.Bottom = p.Y; break;
    case 5: s.Bottom = p.Y; break;
    case 6: s.Left = p.X; s.Bottom = p.Y; break;
    case 7: s.Left = p.X; break;
    default: break;
    }
}

// The corner moves to where the rectangle of the aspect fits within the dragged point: the
// side that is short for the aspect keeps the point, the other is derived from it.
void TRectCutter::KeepAspect(TPoint& corner, const TPoint& opposite) const
{
    const int64_t dx = std::abs(int64_t(corner.X) - opposite.X);
    const int64_t dy = std::abs(int64_t(corner.Y) - opposite.Y);
    // Compares the two ratios by cross multiplication, without rounding. For aspect 4:3 and the
    // opposite corner at (0, 0), a point at (200, 300) gives 600 < 1200, so the height becomes 200
    // * 3 / 4 = 150. A point at (400, 150) gives 1200 against 600, so the width becomes 200. The
    // corner stays on the side of the opposite one where it was dragged.
    if (dx * m_aspect.Y < dy * m_aspect.X) {
        const int32_t height = Scaled(dx, m_aspect.Y, m_aspect.X);
        corner.Y = corner.Y >= opposite.Y ? opposite.Y + height : opposite.Y - height;
    } else {
        const int32_t width = Scaled(dy, m_aspect.X, m_aspect.Y);
        corner.X = corner.X >= opposite.X ? opposite.X + width : opposite.X - width;
    }
}

void TRectCutter::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor panel = palette().color(QPalette::Window);
    if (!m_pictureSet) {
        painter.fillRect(rect(), panel);
        return;
    }
    const QRect display = m_display.ToQRect();
    QRegion margins(rect());
    margins -= display;
    // Only the border around the picture is filled here; the display area is left to the owner's
    // callbacks.
    for (const QRect& part : margins)
        painter.fillRect(part, panel);
    if (OnPaintPicture) {
        const TRect told = OnScreen(m_toldSelection);
        // The whole picture is not needed when the area to repaint lies within the told rectangle,
        // as after RepaintSelection, or when the mode is off and that rectangle covers the whole
        // picture. OnPaintProcessed fills it in both cases.
        if (!Contains(told, TRect::FromQRect(event->rect())) && m_selectionMode)
            OnPaintPicture(*this, painter);
        if (OnPaintProcessed)
            OnPaintProcessed(*this, painter, told);
    }
    if (m_selectionMode)
        PaintFrame(painter);
    if (HandlesShown())
        PaintHandles(painter);
}

// Inverted under a dotted pen, so the frame shows on any picture.
void TRectCutter::PaintFrame(QPainter& painter) const
{
    const TRect r = GetSelectionOnScreen();
    if (r.Right == r.Left && r.Bottom == r.Top)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Edges may be crossed during a drag, so they are put in order for drawing only. The sizes are
    // one less because drawRect with a one pixel pen covers one pixel more than the width and
    // height it is given.
    const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
    painter.drawRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1));
    painter.restore();
}

void TRectCutter::PaintHandles(QPainter& painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    for (const TCutterHandle& handle : m_handles)
        painter.drawRect(handle.Bounds.Left, handle.Bounds.Top, TCutterHandle::Size - 1, TCutterHandle::Size - 1);
    painter.restore();
}
