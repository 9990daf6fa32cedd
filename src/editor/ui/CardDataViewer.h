#pragma once
// The face preview: one label face, read-only, scaled to fit a host control (the preview of
// the design-file open dialog). The viewer sits in a borderless frame panel it keeps centred in
// the host above an optional reserve at the bottom. It also renders the face into a bitmap the
// caller keeps (thumbnails), smoothed when asked: drawn at three times the size and reduced.
// Every paint renders the face anew into a bitmap and copies it, so the preview never flickers.

#include "editor/ui/DrawingPlane.h"
#include "paper/PaperType.h"
#include "platform/Color.h"
#include "platform/image/Bitmap.h"

#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>

class TCardObject;

class TCardDataViewer : public TDrawingPlane {
    Q_OBJECT
public:
    // Puts a hidden frame panel into host and the viewer into it, and follows the host's size.
    // The preview's background is the host's colour as it is now.
    explicit TCardDataViewer(QWidget* host);

    QWidget* Host() const { return m_host; }
    QFrame* FramePanel() const { return m_frame; }
    TCardObject* Card() const { return m_card; }
    TColor Color() const { return m_color; }

    // Shows the face (none: the frame panel hides), its units from the geometry.
    void SetCard(TCardObject* card, const TLabelGeometry& geometry);
    void SetViewerVisible(bool visible);
    // Fits the viewer into the host again.
    void Relayout();

    // A 24-bit bitmap of the viewer's size showing the face; the caller owns it.
    std::unique_ptr<TBitmap> RenderBitmap() const;

    // Render at three times the size and reduce smoothly (thumbnails).
    bool Smooth = false;
    // Pixels kept free at the bottom of the host.
    int32_t BottomReserve = 0;

    // Without an OnClick handler a press starts a drag of the viewer.
    std::function<void(TCardDataViewer* sender)> OnClick;
    std::function<void(TCardDataViewer* sender)> OnDblClick;

protected:
    void Paint(TCanvas& canvas, const TRect& updateRect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The face's background, objects and outline over a bitmap of system's pixels.
    QImage RenderAt(const TCoordSystem& system) const;

    QPointer<QWidget> m_host;
    QPointer<QFrame> m_frame;
    TCardObject* m_card = nullptr;
    TColor m_color = clWhite;
    bool m_pressed = false;
};
