/*
 * Sets up the mapping from logical to painter coordinates and keeps the painter in step with the
 * device context. The constructor fixes the last step of the mapping, from frame to destination,
 * while the page step is worked out from the device context on each call, so a changed origin or
 * extent takes effect at once. ApplyPainterState replaces the painter's topmost saved state, so
 * the painter must have been saved once before the first call.
 */
#include "platform/metafile/MetafilePlayback.h"

#include "platform/metafile/MetafileClip.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

uint32_t HandleCount(const TWinMetafile& metafile)
{
    return metafile.Enhanced() ? metafile.EmfHeader().Handles : metafile.WmfHeader().Objects;
}

} // namespace

TMetafilePlayback::TMetafilePlayback(QPainter& painter, const TWinMetafile& metafile, const QRectF& dest,
                                     const TMetafilePlayOptions& options)
    : m_painter(painter), m_enhanced(metafile.Enhanced()),
      m_rasterOps(painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)),
      m_base(painter.worldTransform()), m_stack(options.MaxSaveDepth),
      m_objects(HandleCount(metafile), metafile.Enhanced())
{
    m_dc.Halftone = options.Halftone;
    if (m_enhanced)
        FrameEmf(metafile.EmfHeader(), dest);
    else
        FrameWmf(metafile.WmfHeader(), dest);
    // A wide area in device pixels, brought back to painter coordinates and joined with the
    // surroundings of the destination. Qt's inverted() gives the identity for a singular
    // transform, so the path is never built from a failed inverse.
    const QRectF huge =
        m_base.inverted().mapRect(QRectF(-1e5, -1e5, 2e5, 2e5)) | dest.adjusted(-1e4, -1e4, 1e4, 1e4);
    m_everything.addRect(huge);
}

// The picture frame (0.01 mm on the reference device, or the bounds when the frame is empty)
// onto the destination.
void TMetafilePlayback::FrameEmf(const TEmfHeaderInfo& h, const QRectF& dest)
{
    m_pxPerMmX = h.DeviceWidth / h.DeviceMmWidth;
    m_pxPerMmY = h.DeviceHeight / h.DeviceMmHeight;
    // Frame units are hundredths of a millimetre: at 1920 pixels over 480 mm, a frame 2540 wide is
    // 25.4 mm, or 101.6 pixels.
    double fx = h.FrameLeft / 100.0 * m_pxPerMmX, fy = h.FrameTop / 100.0 * m_pxPerMmY;
    double fw = (h.FrameRight - h.FrameLeft) / 100.0 * m_pxPerMmX;
    double fh = (h.FrameBottom - h.FrameTop) / 100.0 * m_pxPerMmY;
    if (fw <= 0 || fh <= 0) {
        fx = h.Bounds.left(), fy = h.Bounds.top();
        // In doubles: the bounds come from the file and may span the whole int range.
        fw = double(h.Bounds.right()) - h.Bounds.left() + 1;
        // The bounds include their last pixel, hence the 1: 0 to 99 is 100 pixels high.
        fh = double(h.Bounds.bottom()) - h.Bounds.top() + 1;
    }
    // Reversed bounds can still leave a size of zero or less, which must not reach the divisions
    // below.
    if (fw <= 0)
        fw = 1;
    if (fh <= 0)
        fh = 1;
    // Qt applies the left factor first: the frame's corner moves to the origin, is scaled, then
    // moves to the destination.
    m_toTarget = QTransform::fromTranslate(-fx, -fy) * QTransform::fromScale(dest.width() / fw, dest.height() / fh) *
                 QTransform::fromTranslate(dest.left(), dest.top());
}

// A WMF's window starts as its placeable box, mapped onto the destination.
void TMetafilePlayback::FrameWmf(const TWmfHeaderInfo& w, const QRectF& dest)
{
    m_dc.MapMode = TMapMode::Anisotropic;
    m_dc.WinOrg = QPointF(w.Left, w.Top);
    m_dc.WinExt = QPointF(w.Right - w.Left, w.Bottom - w.Top);
    // PageToDevice divides by the extents. Negative ones are kept and mirror the picture.
    if (m_dc.WinExt.x() == 0)
        m_dc.WinExt.setX(1);
    if (m_dc.WinExt.y() == 0)
        m_dc.WinExt.setY(1);
    m_toTarget = QTransform::fromScale(dest.width(), dest.height()) * QTransform::fromTranslate(dest.left(), dest.top());
}

QTransform TMetafilePlayback::PageToDevice() const
{
    if (!m_enhanced) {
        // Maps the window onto the unit square, which m_toTarget stretches over the destination.
        // With origin 100 and extent 200, x = 150 becomes 0.25. The viewport and mapping mode play
        // no part here.
        const double sx = 1.0 / m_dc.WinExt.x(), sy = 1.0 / m_dc.WinExt.y();
        return QTransform(sx, 0, 0, sy, -m_dc.WinOrg.x() * sx, -m_dc.WinOrg.y() * sy);
    }
    return EmfPageToDevice();
}

QTransform TMetafilePlayback::EmfPageToDevice() const
{
    const TDeviceContext& d = m_dc;
    double sx = 1, sy = 1;
    // In the fixed modes y grows upwards while device y grows downwards, hence the minus sign.
    auto fixed = [&](double mmPerUnit) {
        sx = mmPerUnit * m_pxPerMmX;
        sy = -mmPerUnit * m_pxPerMmY;
    };
    switch (d.MapMode) {
    case TMapMode::LoMetric: fixed(0.1); break;
    case TMapMode::HiMetric: fixed(0.01); break;
    case TMapMode::LoEnglish: fixed(0.254); break;
    case TMapMode::HiEnglish: fixed(0.0254); break;
    case TMapMode::Twips: fixed(25.4 / 1440); break;
    case TMapMode::Isotropic:
    case TMapMode::Anisotropic:
        sx = d.WinExt.x() != 0 ? d.VpExt.x() / d.WinExt.x() : 1;
        sy = d.WinExt.y() != 0 ? d.VpExt.y() / d.WinExt.y() : 1;
        if (d.MapMode == TMapMode::Isotropic) {
            // Both axes take the smaller scale but keep their own direction: 3 and -2 become 2 and
            // -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    // The offsets make the window origin land on the viewport origin.
    return QTransform(sx, 0, 0, sy, d.VpOrg.x() - d.WinOrg.x() * sx, d.VpOrg.y() - d.WinOrg.y() * sy);
}

double TMetafilePlayback::Scale() const
{
    // The square root of the area scale, so 4 across and 1 down give 2; a mirrored mapping has a
    // negative determinant.
    return std::sqrt(std::abs(Total().determinant()));
}

void TMetafilePlayback::ApplyPainterState()
{
    // Restoring first drops the previous clip, which could otherwise only shrink. The new save
    // keeps the depth unchanged for the next call.
    m_painter.restore();
    m_painter.save();
    m_painter.setWorldTransform(m_base);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Set after the base transform, because the clip path is in painter coordinates; intersecting
    // keeps it inside the caller's own clip.
    if (m_dc.Clip)
        m_painter.setClipPath(*m_dc.Clip, Qt::IntersectClip);
}

void TMetafilePlayback::RestoreDc(int32_t n)
{
    // A restore that yields no context leaves both the current one and the painter untouched.
    if (std::optional<TDeviceContext> restored = m_stack.Restore(n)) {
        m_dc = std::move(*restored);
        ApplyPainterState();
    }
}

void TMetafilePlayback::Select(const TGdiObject& object)
{
    if (auto* region = std::get_if<TGdiRegion>(&object))
        CombineClip(*this, m_enhanced ? m_toTarget.map(region->Path) : Total().map(region->Path), TClipMode::Copy);
    else
        m_dc.Select(object);
}

bool TMetafilePlayback::SpendShadingPixels(int64_t pixels)
{
    // A refused request costs nothing, so smaller ones may still pass later. The full budget of
    // 2^26 covers exactly one box of 8192 by 8192.
    if (pixels > m_shadingBudget)
        return false;
    m_shadingBudget -= pixels;
    return true;
}
