/*
 * Shows one recorded page on a white panel inside a larger sheet that scrolls. The setters and
 * zoom methods change the page, its size in millimetres or the zoom, then call Layout, which turns
 * millimetres into pixels and places the panel; painting replays the recording at the current
 * zoom. ZoomToFit, ZoomIn and ZoomOut report a changed zoom through OnZoomChanged, while SetZoom
 * stays silent, so a listener may call it back without a loop.
 */
#include "printing/ui/PaperPreviewBox.h"

#include "platform/Canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 8;

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

TDrawPanel::TDrawPanel(TPaperPreviewBox& box, QWidget* parent) : QWidget(parent), m_box(box)
{
    // PaintPage fills the whole requested rect with white first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDrawPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_box.PaintPage(painter, event->rect());
}

TPaperPreviewBox::TPaperPreviewBox(QWidget* parent) : QScrollArea(parent)
{
    m_sheet = new QWidget;
    m_sheet->setAutoFillBackground(true);
    QPalette navy = m_sheet->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    m_sheet->setPalette(navy);
    m_panel = new TDrawPanel(*this, m_sheet);
    setWidget(m_sheet);
    setWidgetResizable(false);
    horizontalScrollBar()->setSingleStep(Margin);
    verticalScrollBar()->setSingleStep(Margin);
    Layout();
}

void TPaperPreviewBox::SetPage(std::shared_ptr<I_GraphicsRecorder> graphic, TFloatPoint sizeMM)
{
    m_graphic = std::move(graphic);
    m_sizeMM = sizeMM;
    ScrollHome();
    Layout();
    // A page of the same size leaves the geometry as it was, so the repaint has to be asked for.
    m_panel->update();
}

void TPaperPreviewBox::SetZoom(int32_t dpi)
{
    dpi = std::clamp(dpi, MinZoom, MaxZoom);
    if (dpi == m_zoom)
        return;
    m_zoom = dpi;
    ScrollHome();
    Layout();
}

void TPaperPreviewBox::ScrollHome()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TPaperPreviewBox::PaintPage(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, Qt::white);
    if (!m_graphic)
        return;
    TCanvas canvas(&painter);
    const float dpi = static_cast<float>(m_zoom);
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: 100 pixels from 0
    // give right() 99 and an edge of 100.
    m_graphic->ReplayAll(canvas, {dpi, dpi}, {0, 0}, TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
}

// The panel at the zoom's size, centred in the view when it fits with the margin to spare.
void TPaperPreviewBox::Layout()
{
    // A4 at 100 dpi: 100 * 210 / 25.4 = 826.8, so 827 pixels wide.
    const int width = Round(m_zoom * m_sizeMM.X / 25.4);
    const int height = Round(m_zoom * m_sizeMM.Y / 25.4);
    const QSize view = viewport()->size();
    const int x = view.width() >= width + 2 * Margin ? (view.width() - width) / 2 : Margin;
    const int y = view.height() >= height + 2 * Margin ? (view.height() - height) / 2 : Margin;
    m_panel->setGeometry(x, y, width, height);
    m_sheet->resize(std::max(view.width(), width + 2 * Margin), std::max(view.height(), height + 2 * Margin));
}

void TPaperPreviewBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Layout();
}

void TPaperPreviewBox::ZoomToFit()
{
    if (m_sizeMM.X <= 0 || m_sizeMM.Y <= 0)
        return;
    const QSize view = viewport()->size();
    const int a = view.height() - 2 * Margin;
    int b = view.width() - 2 * Margin;
    const double w = m_sizeMM.X;
    const double h = m_sizeMM.Y;
    // b becomes the page's width in pixels. A4 with a = 400 and b = 600 would be 849 high at full
    // width, so b drops to 400 * 210 / 297 = 283, which gives zoom 34.
    if (a < b) {
        if (Round(h * b / w) >= a)
            b = Round(a * w / h);
    } else {
        b = std::min(Round(a * w / h), b);
    }
    const int32_t zoom = std::clamp(Round(b / (w / 25.3999)), MinZoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    ScrollHome();
    m_zoom = zoom;
    Layout();
    if (OnZoomChanged)
        OnZoomChanged(m_zoom);
}

void TPaperPreviewBox::ZoomIn()
{
    ZoomKeepingCentre(std::min(m_zoom * 2, MaxZoom));
}

void TPaperPreviewBox::ZoomOut()
{
    ZoomKeepingCentre(std::max(m_zoom / 2, MinZoom));
}

void TPaperPreviewBox::ZoomKeepingCentre(int32_t dpi)
{
    if (dpi == m_zoom)
        return;
    const QSize view = viewport()->size();
    const double scale = static_cast<double>(dpi) / m_zoom;
    const double cx = (view.width() / 2.0 + horizontalScrollBar()->value()) * scale;
    const double cy = (view.height() / 2.0 + verticalScrollBar()->value()) * scale;
    m_zoom = dpi;
    // Layout comes before the scroll bars are set, as their range follows the sheet's size.
    // Doubling the zoom in a view 400 wide scrolled to 300 moves the centre from 500 to 1000, so
    // the bar goes to 800.
    Layout();
    horizontalScrollBar()->setValue(Round(cx - view.width() / 2.0));
    verticalScrollBar()->setValue(Round(cy - view.height() / 2.0));
    if (OnZoomChanged)
        OnZoomChanged(m_zoom);
}
