/*
 * Keeps a page plane laid out in its nested panels while the view is zoomed, scrolled or resized,
 * and paints the rulers and the plane's frame around it. Resizes, paints and wheel turns on the
 * panels arrive through the event filter. A zoom change stores the view centre and the zoom first,
 * then lays the view out from those stored values. Scrolling itself stores nothing: painting the
 * rulers reads the scroll positions and stores the centre that the next layout starts from.
 */
#include "editor/ui/DrawingEditor.h"

#include "editor/RulerTicks.h"
#include "editor/ui/DrawScrollBox.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtDebug>
#include <algorithm>
#include <exception>
#include <string>

namespace {

constexpr TColor RulerGrey = 0x808080;
// Qt gives wheel turns in eighths of a degree; a usual notch of 15 degrees is 120.
constexpr int WheelNotch = 120;

// Sets both palette roles, because a scroll area's viewport takes its background from Base and a
// plain widget from Window.
void FillWith(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    palette.setColor(QPalette::Base, ColorToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Runs one step of a paint or resize event: nothing may leave an event handler.
template <class F>
void Guarded(const char* what, F step)
{
    try {
        step();
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", what, e.what());
    }
}

} // namespace

TDrawingEditor::TDrawingEditor(QWidget* owner, const TPoint& virtualExtent, const TDrawingEditorColors& colors)
    : m_colors(colors), m_virtualExtent(virtualExtent)
{
    m_outer = new QWidget(owner);
    FillWith(m_outer, colors.Outer);
    m_scrollBox = new TDrawScrollBox(m_outer);
    m_scrollBox->move(RulerBand, RulerBand);
    FillWith(m_scrollBox->viewport(), colors.Desk);
    m_desk = new QWidget;
    m_scrollBox->setWidget(m_desk);
    FillWith(m_desk, colors.Desk);
    setParent(m_desk);

    // The panels have no subclasses for this: their resize, paint and wheel events are handled in
    // eventFilter.
    m_outer->installEventFilter(this);
    m_desk->installEventFilter(this);
    m_scrollBox->viewport()->installEventFilter(this);
    // The rulers lie on the outer panel, so they need their own repaint when the plane moves under
    // them. With this as the context object the connection ends with the editor.
    connect(m_scrollBox, &TDrawScrollBox::ControlsAligned, this, [this] { InvalidateRulers(); });

    // Nothing shows until a subclass has a page.
    hide();
    m_desk->hide();
}

TDrawingEditor::~TDrawingEditor() = default;

// --- zoom and layout

TPlaneLayoutInput TDrawingEditor::LayoutInput(int32_t zoom) const
{
    // The zoom is the caller's candidate while the centre is the stored one, so a zoom can be
    // tried without storing anything.
    const QSize client = m_scrollBox->ClientSize();
    return {GetPageSize(), m_virtualExtent, {client.width(), client.height()}, zoom, GetStoredViewCenter()};
}

bool TDrawingEditor::CanZoom(int32_t zoom) const
{
    // The :: is needed: inside the class the plain name finds this one-argument member and hides
    // the free function.
    return ::CanZoom(LayoutInput(zoom), zoom);
}

void TDrawingEditor::FrameResize()
{
    // The scroll box is sized first because LayoutInput reads its client size. In an outer panel
    // 20 pixels wide the 26-pixel band would leave -6, which becomes 0.
    m_scrollBox->setGeometry(RulerBand, RulerBand, std::max(0, m_outer->width() - RulerBand),
                             std::max(0, m_outer->height() - RulerBand));
    const TPlaneLayout layout = LayoutPlane(LayoutInput(GetStoredZoom(100)));
    if (!layout.Visible) {
        hide();
        m_desk->hide();
        InvalidateRulers();
        return;
    }
    show();
    m_desk->show();
    ApplyLayout(layout);
}

void TDrawingEditor::ApplyLayout(const TPlaneLayout& layout)
{
    const QRect before = geometry();
    m_desk->resize(layout.DeskSize.X, layout.DeskSize.Y);
    setGeometry(layout.PlanePos.X, layout.PlanePos.Y, layout.PlaneSize.X, layout.PlaneSize.Y);
    // The desk draws the frame one pixel outside the plane, where moving the plane repaints
    // nothing by itself: the old frame goes, the new one is drawn.
    if (geometry() != before) {
        m_desk->update(before.adjusted(-1, -1, 1, 1));
        m_desk->update(geometry().adjusted(-1, -1, 1, 1));
    }
    // The scroll box sets its ranges itself only once shown; set them now so that the
    // positions are not clamped to stale ranges.
    const QSize client = m_scrollBox->ClientSize();
    QScrollBar* h = m_scrollBox->horizontalScrollBar();
    QScrollBar* v = m_scrollBox->verticalScrollBar();
    // A desk 1000 pixels wide in a client of 400 scrolls from 0 to 600; a desk that fits gets the
    // range 0 to 0.
    h->setRange(0, std::max(0, layout.DeskSize.X - client.width()));
    v->setRange(0, std::max(0, layout.DeskSize.Y - client.height()));
    h->setPageStep(client.width());
    v->setPageStep(client.height());
    h->setValue(layout.ScrollPos.X);
    v->setValue(layout.ScrollPos.Y);
    InvalidateRulers();
}

void TDrawingEditor::ZoomAtPoint(int32_t zoom, const QPoint& pointer)
{
    if (!CanZoom(zoom))
        return;
    // The view is taken before anything is stored or moved, since it must describe what the
    // pointer is over now.
    const TPlaneView now{{width(), height()}, {x(), y()}, {ScrollPositions().x(), ScrollPositions().y()}};
    StoreViewCenter(ViewCenterKeepingPoint(LayoutInput(zoom), now, {pointer.x(), pointer.y()}));
    StoreZoom(zoom);
    // Both values must be stored by now, as FrameResize reads them back. Changed comes last, so it
    // reports a view that is already laid out.
    FrameResize();
    Changed();
}

void TDrawingEditor::ScrollLines(int32_t n)
{
    QScrollBar* bar = m_scrollBox->verticalScrollBar();
    // The scroll bar limits the value to its range, so turning on at either end does no harm.
    bar->setValue(bar->value() + n * bar->singleStep());
}

void TDrawingEditor::wheelEvent(QWheelEvent* event)
{
    WheelTurned(event, mapTo(m_scrollBox->viewport(), event->position().toPoint()));
    // Accepting the event stops Qt from passing it up to the viewport, where the event filter
    // would count the same turn again.
    event->accept();
}

void TDrawingEditor::WheelTurned(QWheelEvent* event, const QPoint& pointer)
{
    // Fine-grained wheels send parts of a notch, so the rest is carried over to the next event.
    // Three turns of 50 add up to 150: the third gives one notch and leaves 30. Division rounds
    // towards zero, so -150 gives -1 and leaves -30.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / WheelNotch;
    m_wheelRemainder -= notches * WheelNotch;
    if (notches == 0)
        return;
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A turn away from the user scrolls up.
        ScrollLines(-notches);
        return;
    }
    const int direction = notches > 0 ? 1 : -1;
    int32_t zoom = GetStoredZoom(100);
    // Walks one zoom step per notch and stops at the first that does not exist or cannot be shown,
    // keeping the last good one. If the second of three notches fails, the view still zooms by one
    // step.
    for (int i = 0; i < std::abs(notches); ++i) {
        const int32_t next = NextZoomStep(zoom, direction);
        if (next < 0 || !CanZoom(next))
            break;
        zoom = next;
    }
    // At the end of the zoom range nothing is stored and no change is reported.
    if (zoom != GetStoredZoom(100))
        ZoomAtPoint(zoom, pointer);
}

QPoint TDrawingEditor::ScrollPositions() const
{
    return {m_scrollBox->horizontalScrollBar()->value(), m_scrollBox->verticalScrollBar()->value()};
}

QPoint TDrawingEditor::PlaneInOuter() const
{
    // The mapping runs through the desk and the viewport, so the result includes the scroll offset
    // and can be negative.
    return mapTo(m_outer, QPoint(0, 0));
}

// --- visibility and focus

bool TDrawingEditor::GetVisible() const
{
    // isHidden asks about the panel's own state: a view that was shown still counts as visible
    // while a parent window is hidden.
    return !m_outer->isHidden();
}

void TDrawingEditor::SetVisible(bool visible)
{
    m_outer->setVisible(visible);
}

void TDrawingEditor::focusInEvent(QFocusEvent* event)
{
    TDrawingPlane::focusInEvent(event);
    if (OnFocusEnter)
        OnFocusEnter(this);
}

void TDrawingEditor::focusOutEvent(QFocusEvent* event)
{
    TDrawingPlane::focusOutEvent(event);
    if (OnFocusExit)
        OnFocusExit(this);
}

// --- markers

void TDrawingEditor::ShowMousePosition(const TPoint& point, TRulerMarkers markers)
{
    // The first call marks the old lines for repainting while the old point is still set, the
    // second marks the new ones. update() just schedules, so the painting sees the new state.
    UpdateMarkers();
    m_markerPoint = point;
    m_markers = markers;
    UpdateMarkers();
    if (OnMousePosition)
        OnMousePosition(this);
}

void TDrawingEditor::HideMousePosition()
{
    // Must come before the flags are cleared: afterwards MarkerRect is empty and the old lines
    // would stay on the rulers.
    UpdateMarkers();
    m_markers = rmNone;
    if (OnMousePosition)
        OnMousePosition(this);
}

TPoint TDrawingEditor::GetMousePosition() const
{
    const TPoint origin = GetPageOrigin();
    // A point at 5000 with the origin at 2000 gives 3000, which is 30 mm; points left of or above
    // the origin give negative values.
    return {m_markerPoint.X - origin.X, m_markerPoint.Y - origin.Y};
}

QRect TDrawingEditor::MarkerRect(TRulerMarkers marker) const
{
    if (!(m_markers & marker) || !m_outer)
        return {};
    const TPoint m = CoordSystem().ToDevice(m_markerPoint, true);
    const QPoint plane = PlaneInOuter();
    const QRect client(m_scrollBox->viewport()->mapTo(m_outer, QPoint(0, 0)), m_scrollBox->ClientSize());
    // The client rectangle with both ends included.
    if (marker == rmX) {
        const int x = plane.x() + m.X;
        // With the client starting at 26 and 400 wide, x from 26 to 426 passes; QRect::right()
        // would stop at 425.
        if (x < client.left() || x > client.left() + client.width())
            return {};
        // Rows 3 to 18, the same span DrawMousePosition draws between. Change both together, or
        // parts of old markers stay behind.
        return QRect(x, 3, 1, 16);
    }
    const int y = plane.y() + m.Y;
    if (y < client.top() || y > client.top() + client.height())
        return {};
    return QRect(3, y, 16, 1);
}

void TDrawingEditor::UpdateMarkers()
{
    for (const TRulerMarkers marker : {rmX, rmY})
        if (const QRect r = MarkerRect(marker); !r.isEmpty())
            m_outer->update(r);
}

void TDrawingEditor::DrawMousePosition(TCanvas& canvas)
{
    if (!m_markers)
        return;
    canvas.Pen = {clBlack, 1, psSolid, pmNot};
    if (const QRect r = MarkerRect(rmX); !r.isEmpty()) {
        canvas.MoveTo(r.left(), 18);
        canvas.LineTo(r.left(), 3);
    }
    if (const QRect r = MarkerRect(rmY); !r.isEmpty()) {
        canvas.MoveTo(18, r.top());
        canvas.LineTo(3, r.top());
    }
    // Leaves the canvas with a normal pen, so that later drawing is not inverted.
    canvas.Pen.Mode = pmCopy;
}

// --- painting

void TDrawingEditor::Paint(TCanvas& canvas, const TRect& updateRect)
{
    canvas.Brush = {m_colors.Plane, bsSolid};
    canvas.FillRect(updateRect);
}

void TDrawingEditor::PaintPlaneFrame(TCanvas& canvas)
{
    canvas.Pen = {clBlack, 1, psSolid, pmCopy};
    canvas.Brush.Style = bsClear;
    // The editor is a child of the desk, so its geometry is already in desk coordinates. A plane
    // at 10 that is 100 wide covers 10 to 109, and the rectangle is given 9 and 111.
    const QRect plane = geometry();
    canvas.Rectangle(plane.left() - 1, plane.top() - 1, plane.left() + plane.width() + 1,
                     plane.top() + plane.height() + 1);
}

void TDrawingEditor::InvalidateRulers()
{
    // The guarded pointer turns null when the panel is destroyed, so a late call does nothing.
    if (m_outer)
        m_outer->update();
}

void TDrawingEditor::PaintRulers(TCanvas& canvas)
{
    const TPoint page = GetPageSize();
    if (page.X <= 0 || page.Y <= 0)
        return;
    const QSize client = m_scrollBox->ClientSize();
    const bool hasPlane = width() > 0 && height() > 0;
    if (hasPlane) {
        const QPoint scroll = ScrollPositions();
        // This is how scrolling reaches the stored centre. Without it the next resize would lay
        // the view out around the place shown before the scroll.
        StoreViewCenter(ViewCenterOf({width(), height()}, {client.width(), client.height()}, {scroll.x(), scroll.y()},
                                     m_virtualExtent));
    }
    // The corner square shows nothing, whatever runs through it.
    canvas.ExcludeClipRect({0, 0, RulerBand, RulerBand});
    const TPoint origin = GetPageOrigin();
    const QPoint p0 = PlaneInOuter();
    const TRulerAxis across{p0.x(), width(), page.X, origin.X, m_virtualExtent.X, CoordSystem().OriginX};
    const TRulerAxis down{p0.y(), height(), page.Y, origin.Y, m_virtualExtent.Y, CoordSystem().OriginY};
    // No outline: the white bands are fills alone.
    canvas.Pen.Style = psClear;
    canvas.Brush = {clWhite, bsSolid};
    int32_t first = 0;
    int32_t last = 0;
    RulerBandSpan(across, first, last);
    canvas.Rectangle(first, 4, last, 19);
    RulerBandSpan(down, first, last);
    canvas.Rectangle(4, first, 19, last);
    if (hasPlane)
        PaintRulerTicks(canvas, page, origin);
    // Comes after the bands and ticks because the pen inverts what is already there; a band filled
    // later would cover the markers.
    DrawMousePosition(canvas);
}

void TDrawingEditor::PaintRulerTicks(TCanvas& canvas, const TPoint& page, const TPoint& origin)
{
    const QPoint p0 = PlaneInOuter();
    const int32_t fontSize = RulerFontSize(width(), page.X);
    canvas.Brush.Style = bsClear;
    canvas.Pen = {RulerGrey, 1, psSolid, pmCopy};
    canvas.Font.Name = "Century";
    canvas.Font.Weight = FW_NORMAL;
    canvas.Font.Color = RulerGrey;
    // Converts points to pixels: a label size of 9 at 96 pixels per inch gives 9 * 96 / 72 = 12,
    // passed as -12. A negative height follows the Windows convention of measuring the characters
    // without the extra leading.
    canvas.Font.Height = -ClampToInt32(Round(RulerLabelSize(fontSize) * canvas.PixelsPerInchY() / 72.0L));
    const auto paintAxis = [&](const TRulerAxis& axis, bool horizontal, int32_t visibleEnd) {
        for (const TRulerTick& tick : RulerTicks(axis, fontSize, visibleEnd)) {
            // Ticks start at the inner edge of the band and grow outwards: a length of 10 runs
            // from 26 to 16.
            const int32_t tip = RulerBand - tick.Length;
            canvas.Pen.Width = tick.PenWidth;
            if (horizontal) {
                canvas.MoveTo(tick.Position, RulerBand);
                canvas.LineTo(tick.Position, tip);
            } else {
                canvas.MoveTo(RulerBand, tick.Position);
                canvas.LineTo(tip, tick.Position);
            }
            if (!tick.Labelled)
                continue;
            const QString text = QString::fromStdString(std::to_string(tick.Millimetres));
            if (horizontal) {
                // The label is centred on its tick and stands on the tip, so longer ticks push
                // their labels further out.
                canvas.SetTextAlign(TA_CENTER | TA_BOTTOM);
                canvas.TextOut(tick.Position, tip, text);
            } else {
                canvas.SetTextAlign(TA_RIGHT | TA_TOP);
                // The text ends at the tip. Its top is raised by half its height to centre it on
                // the tick: for a tick at 100 and a text height of 12 it starts at 94.
                canvas.TextOut(tip, tick.Position - canvas.TextHeight(text) / 2, text);
            }
        }
    };
    paintAxis({p0.x(), width(), page.X, origin.X, m_virtualExtent.X, CoordSystem().OriginX}, true, m_outer->width());
    paintAxis({p0.y(), height(), page.Y, origin.Y, m_virtualExtent.Y, CoordSystem().OriginY}, false,
              m_outer->height());
}

void TDrawingEditor::PaintOuter()
{
    // A painter may be opened on the panel here because the filter runs within the panel's own
    // paint event.
    QPainter painter(m_outer);
    TCanvas canvas(&painter);
    // The rulers stay as far as they were drawn.
    Guarded("ruler painting", [&] { PaintRulers(canvas); });
}

void TDrawingEditor::PaintDesk()
{
    QPainter painter(m_desk);
    TCanvas canvas(&painter);
    Guarded("plane frame painting", [&] { PaintPlaneFrame(canvas); });
}

bool TDrawingEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_outer && type == QEvent::Resize) {
        // Falls through to the base class afterwards, so the panel still gets its resize event.
        Guarded("layout", [this] { FrameResize(); });
    } else if (watched == m_outer && type == QEvent::Paint) {
        PaintOuter();
        // The panel's own paint handler is skipped. Its background is not lost, as Qt fills it
        // before sending the event.
        return true;
    } else if (watched == m_desk && type == QEvent::Paint) {
        PaintDesk();
        return true;
    } else if (m_scrollBox && watched == m_scrollBox->viewport() && type == QEvent::Wheel) {
        // Over the desk around the plane.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The position is already in viewport coordinates, so unlike in wheelEvent nothing is
        // mapped. Returning true keeps the scroll box from scrolling for the same turn.
        WheelTurned(wheel, wheel->position().toPoint());
        return true;
    }
    return TDrawingPlane::eventFilter(watched, event);
}
