/*
 * Shows a preview of a card, fitted into a host widget inside a frame that the constructor
 * creates. SetCard and each resize of the host run Relayout, which sizes the viewer and the frame
 * and sets the pixel side of the coordinate system, or hides the frame when the layout is not
 * visible. Paint draws the bitmap from RenderBitmap, which has RenderAt paint the card off screen.
 * Mouse events end in OnClick or OnDblClick, or start a drag when no click handler is set.
 */
#include "editor/ui/CardDataViewer.h"

#include "document/CardObject.h"
#include "document/DrawingContext.h"
#include "editor/CardDataViewerLayout.h"
#include "foundation/CanvasHelpers.h"
#include "platform/Canvas.h"
#include "platform/ui/ControlDragManager.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

constexpr int SmoothScale = 3;

} // namespace

TCardDataViewer::TCardDataViewer(QWidget* host) : m_host(host)
{
    m_frame = new QFrame(host);
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->hide();
    setParent(m_frame);
    // Relative to the frame, so it must follow setParent, which moves a widget to the origin of
    // its new parent.
    move(2, 2);
    m_color = QColorToColor(host->palette().color(host->backgroundRole()));
    host->installEventFilter(this);
    // The preview is not edited: no focus, no mouse tracking.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
}

void TCardDataViewer::SetCard(TCardObject* card, const TLabelGeometry& geometry)
{
    m_card = card;
    // Without a card the old units stay, as Relayout then takes a default layout instead of using
    // them.
    if (card) {
        CoordSystem().UnitsX = geometry.Width;
        CoordSystem().UnitsY = geometry.Height;
    }
    Relayout();
    update();
}

void TCardDataViewer::SetViewerVisible(bool visible)
{
    if (m_frame)
        m_frame->setVisible(visible);
}

void TCardDataViewer::Relayout()
{
    if (!m_frame || !m_host)
        return;
    const TCardDataViewerLayout layout =
        m_card ? FitCardIntoHost(m_host->width(), m_host->height(), BottomReserve, CoordSystem().UnitsX,
                                 CoordSystem().UnitsY)
               : TCardDataViewerLayout{};
    if (!layout.Visible) {
        m_frame->hide();
        return;
    }
    m_frame->show();
    resize(layout.ViewerSize.X, layout.ViewerSize.Y);
    CoordSystem().PixelsX = layout.ViewerSize.X;
    CoordSystem().PixelsY = layout.ViewerSize.Y;
    m_frame->setGeometry(layout.Frame.ToQRect());
}

bool TCardDataViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        Relayout();
    return TDrawingPlane::eventFilter(watched, event);
}

QImage TCardDataViewer::RenderAt(const TCoordSystem& system) const
{
    QImage image(system.PixelsX, system.PixelsY, QImage::Format_RGB888);
    image.fill(ColorToQColor(m_color));
    if (!m_card || image.isNull())
        return image;
    TCanvas canvas(&image);
    const TRect client{0, 0, system.PixelsX, system.PixelsY};
    TDrawingContext context;
    // Painted from back to front: background, objects, then the outline on top.
    m_card->PaintBackground(system, canvas, client, {}, true, &client, m_color);
    m_card->PaintObjects(system, canvas, client, {}, true, nullptr, context);
    m_card->DrawOutline(system, canvas, client, {}, true, &client);
    return image;
}

std::unique_ptr<TBitmap> TCardDataViewer::RenderBitmap() const
{
    auto result = std::make_unique<TBitmap>(width(), height(), TPixelFormat::pf24bit);
    if (result->GetEmpty())
        return result;
    TCoordSystem system = CoordSystem();
    system.PixelsX = width();
    system.PixelsY = height();
    if (!Smooth) {
        result->SetImage(RenderAt(system), TPixelFormat::pf24bit);
        return result;
    }
    TCoordSystem large = system;
    // Only the pixels grow while the units stay, so the same card is drawn at three times the size
    // and then shrunk: a 200 x 100 viewer renders 600 x 300.
    large.PixelsX *= SmoothScale;
    large.PixelsY *= SmoothScale;
    TBitmap big;
    big.SetImage(RenderAt(large), TPixelFormat::pf24bit);
    SmoothStretchBitmap(*result, big);
    return result;
}

void TCardDataViewer::Paint(TCanvas& canvas, const TRect&)
{
    const std::unique_ptr<TBitmap> bitmap = RenderBitmap();
    canvas.Draw(0, 0, bitmap->Image());
}

void TCardDataViewer::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    if (!OnClick)
        TControlDragManager::Instance().BeginDrag(this, event->globalPosition().toPoint(), event->button());
}

void TCardDataViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button both pressed and released within the viewer; moving out before
    // letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && OnClick)
        OnClick(this);
}

void TCardDataViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that ends a double click finds the flag cleared and does not call OnClick again.
    m_pressed = false;
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}
