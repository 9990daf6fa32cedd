#pragma once
// One page of a print document on screen at a zoom in dots per inch: the page's recording
// replayed on a white panel in a navy scroll box, centred while it fits.

#include "foundation/Coordinate.h"
#include "foundation/GraphicsRecorder.h"

#include <QScrollArea>
#include <functional>
#include <memory>

class TPaperPreviewBox;

// The zoom a preview takes, in percent.
constexpr int MinZoom = 10;
constexpr int MaxZoom = 2000;

// Paints the part of the page asked for.
class TDrawPanel : public QWidget {
public:
    explicit TDrawPanel(TPaperPreviewBox& box, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPaperPreviewBox& m_box;
};

class TPaperPreviewBox : public QScrollArea {
public:
    explicit TPaperPreviewBox(QWidget* parent = nullptr);

    void SetPage(std::shared_ptr<I_GraphicsRecorder> graphic, TFloatPoint sizeMM);
    void SetZoom(int32_t dpi);
    int32_t Zoom() const { return m_zoom; }
    // The largest zoom at which the whole page fits with 8 pixels to spare on each side.
    void ZoomToFit();
    // Twice the zoom, at most 2000, keeping the view's centre.
    void ZoomIn();
    // Half the zoom, at least 10, keeping the view's centre.
    void ZoomOut();

    // Every zoom change the box makes itself (fit, in, out).
    std::function<void(int32_t dpi)> OnZoomChanged;

    TDrawPanel& Panel() { return *m_panel; }
    // Fills rect of the panel white and draws the page over it.
    void PaintPage(QPainter& painter, const QRect& rect) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void ScrollHome();
    void ZoomKeepingCentre(int32_t dpi);

    QWidget* m_sheet;
    TDrawPanel* m_panel;
    int32_t m_zoom = 100;
    std::shared_ptr<I_GraphicsRecorder> m_graphic;
    TFloatPoint m_sizeMM{210, 297};
};
