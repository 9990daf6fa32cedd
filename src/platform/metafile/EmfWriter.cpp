/*
 * Turns QPainter calls into the bytes of an enhanced metafile. QPainter calls begin, which
 * restarts the record buffer, then updateState and the draw calls. Shapes go through DrawShape and
 * images through EmitImage, and both append their records with EmitBytes. What a GDI pen, brush or
 * upright image rectangle cannot hold is painted by DrawRaster into an image that EmitImage then
 * writes. The selected pen, brush and drawing modes are remembered, so unchanged ones are not
 * written again. File puts a header and an end record around the buffer, and the paint device
 * hands that out.
 */
#include "platform/metafile/EmfWriter.h"

#include "platform/Stream.h"
#include "platform/metafile/Dib.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Logical units per device pixel of the recorded geometry.
constexpr int SubPixels = 16;

constexpr uint32_t StockNullBrush = emf::StockObjectFlag | 5;
constexpr uint32_t StockBlackPen = emf::StockObjectFlag | 7;
constexpr uint32_t StockNullPen = emf::StockObjectFlag | 8;
constexpr uint32_t StockWhiteBrush = emf::StockObjectFlag | 0;
constexpr uint32_t PenHandle = 1;
constexpr uint32_t BrushHandle = 2;

// Packs a colour as 0x00BBGGRR, so (255, 128, 0) becomes 0x000080FF. Alpha is dropped, which is
// why DrawShape sends translucent colours through DrawRaster instead.
uint32_t ColorRef(const QColor& c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

int32_t Logical(double v)
{
    const double r = std::round(v * SubPixels);
    return int32_t(std::clamp(r, -2.0e9, 2.0e9));
}

// A GDI hatch number for a Qt pattern, -1 for anything GDI has no hatch for.
int HatchOf(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::HorPattern: return 0;
    case Qt::VerPattern: return 1;
    case Qt::FDiagPattern: return 2;
    case Qt::BDiagPattern: return 3;
    case Qt::CrossPattern: return 4;
    case Qt::DiagCrossPattern: return 5;
    default: return -1;
    }
}

// True when SelectBrush can reproduce the brush. NoBrush passes before the opacity test because
// there is nothing to blend.
bool NativeBrush(const QBrush& b, double opacity)
{
    if (b.style() == Qt::NoBrush)
        return true;
    if (opacity < 1.0 || b.color().alpha() != 255)
        return false;
    return b.style() == Qt::SolidPattern || HatchOf(b.style()) >= 0;
}

} // namespace

class TEmfPaintEngine : public QPaintEngine {
public:
    // Blend and Porter-Duff modes are not offered, but raster operations are; RopOf and Rop2Of
    // translate those. With the remaining features declared, gradients, textures and transforms
    // reach this engine as they are and it has to deal with them itself.
    TEmfPaintEngine(int width, int height, double dpiX, double dpiY)
        : QPaintEngine(PaintEngineFeatures(AllFeatures) & ~PaintEngineFeatures(BlendModes | PorterDuff)), m_width(width), m_height(height),
          m_dpiX(dpiX), m_dpiY(dpiY)
    {
    }

    bool begin(QPaintDevice*) override
    {
        m_records.clear();
        m_count = 0;
        // A new recording starts with no created objects. An empty key equals no key built by
        // SelectPen or SelectBrush, so the first shape has to select both again.
        m_penKey.clear();
        m_brushKey.clear();
        m_rop2 = 13;
        Emit(emf::EMR_SETMAPMODE, {8});
        // The window is 16 times the viewport: for a page 100 wide, 1600 logical units map to 100
        // pixels. This must agree with Logical, which scales every coordinate by the same
        // SubPixels.
        Emit(emf::EMR_SETWINDOWEXTEX, {uint32_t(m_width * SubPixels), uint32_t(m_height * SubPixels)});
        Emit(emf::EMR_SETVIEWPORTEXTEX, {uint32_t(m_width), uint32_t(m_height)});
        Emit(emf::EMR_SETBKMODE, {1});
        Emit(emf::EMR_SETTEXTALIGN, {0});
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return Type(int(User) + 0x454D); }

    // Copies just the parts of the painter state marked dirty. The transform is taken first
    // because the clip code below maps its path with m_transform.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyBrushOrigin)
            m_brushOrigin = state.brushOrigin();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyHints)
            m_hints = state.renderHints();
        if (flags & DirtyBackgroundMode)
            m_opaqueBackground = state.backgroundMode() == Qt::OpaqueMode;
        if (flags & DirtyBackground)
            m_background = state.backgroundBrush().color();
        if (flags & DirtyCompositionMode)
            m_composition = state.compositionMode();
        if (flags & DirtyClipEnabled) {
            m_clipEnabled = state.isClipEnabled();
            SelectClip(m_clipEnabled ? m_clip : std::optional<QPainterPath>());
        }
        if (flags & (DirtyClipPath | DirtyClipRegion)) {
            QPainterPath path;
            if (flags & DirtyClipPath) {
                // The clip is kept in device coordinates, so a later transform change does not
                // move it, and clips set under different transforms can be intersected.
                path = m_transform.map(state.clipPath());
            } else {
                QPainterPath r;
                r.addRegion(state.clipRegion());
                path = m_transform.map(r);
            }
            switch (state.clipOperation()) {
            case Qt::NoClip: m_clip.reset(); break;
            case Qt::ReplaceClip: m_clip = path; break;
            // Without an earlier clip there is nothing to intersect with, and the new path becomes
            // the whole clip.
            case Qt::IntersectClip: m_clip = m_clip ? m_clip->intersected(path) : path; break;
            }
            SelectClip(m_clipEnabled ? m_clip : std::optional<QPainterPath>());
        }
    }

    void drawPath(const QPainterPath& path) override { DrawShape(path, false); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // Closing brings the path back to its first point, which EmitPath recognises and turns
        // into a close-figure record, so the corner there gets a join rather than two caps.
        if (mode != PolylineMode)
            path.closeSubpath();
        DrawShape(path, mode == PolylineMode);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override
    {
        if (image.isNull() || r.isEmpty())
            return;
        // The source is widened to whole pixels, then cut to the image, so copy below does not
        // read outside it.
        const QRect source = sr.toAlignedRect().intersected(image.rect());
        if (source.isEmpty())
            return;
        // A rotated or sheared image does not fit the upright rectangle of an image record, and
        // RopOf carries no opacity. Both cases are painted into a page-aligned image instead.
        if (m_transform.type() > QTransform::TxScale || m_opacity < 1.0) {
            const QTransform t = m_transform;
            DrawRaster(m_transform.mapRect(r), [&](QPainter& p) {
                // Combining (true) keeps the translation DrawRaster has already set. Replacing it
                // would place the drawing relative to the page rather than to the image.
                p.setTransform(t, true);
                p.drawImage(r, image, sr);
            });
            return;
        }
        const QRectF device = m_transform.mapRect(r);
        EmitImage(device, image.copy(source), RopOf());
    }

private:
    // --- records ---------------------------------------------------------------------
    void Emit(uint32_t type, std::initializer_list<uint32_t> params)
    {
        TByteBuffer body;
        for (uint32_t v : params)
            PutU32(body, v);
        EmitBytes(type, body);
    }
    void EmitBytes(uint32_t type, const TByteBuffer& body)
    {
        // Records are padded with zeros to a multiple of four bytes, and the stored size covers
        // the padding and the 8-byte type and size prefix: a body of 13 bytes takes 16, and the
        // record says 24.
        const size_t padded = (body.size() + 3) & ~size_t(3);
        PutU32(m_records, type);
        PutU32(m_records, uint32_t(8 + padded));
        m_records.insert(m_records.end(), body.begin(), body.end());
        m_records.resize(m_records.size() + (padded - body.size()), 0);
        // File writes this count into the header, so records must not be appended to m_records in
        // any other way.
        ++m_count;
    }
    // QRect::right and bottom are inclusive, as the record's bounds are: a span from 0 to 10 is
    // stored as 0 and 9. An empty QRectF comes out as 0, 0, -1, -1, an empty rectangle.
    static void PutBounds(TByteBuffer& b, const QRectF& device)
    {
        const QRect r = device.toAlignedRect();
        PutI32(b, r.left());
        PutI32(b, r.top());
        PutI32(b, r.right());
        PutI32(b, r.bottom());
    }

    // Raster operation for image records. Shapes need the separate pen-and-brush codes from
    // Rop2Of, so a newly supported composition mode has to be added to both.
    uint32_t RopOf() const
    {
        switch (m_composition) {
        case QPainter::RasterOp_SourceAndDestination: return rop::SRCAND;
        case QPainter::RasterOp_SourceOrDestination: return rop::SRCPAINT;
        case QPainter::RasterOp_SourceXorDestination: return rop::SRCINVERT;
        case QPainter::RasterOp_NotSource: return rop::NOTSRCCOPY;
        default: return rop::SRCCOPY;
        }
    }
    uint32_t Rop2Of() const
    {
        switch (m_composition) {
        case QPainter::RasterOp_SourceAndDestination: return 9;
        case QPainter::RasterOp_SourceOrDestination: return 15;
        case QPainter::RasterOp_SourceXorDestination: return 7;
        case QPainter::RasterOp_NotSource: return 4;
        default: return 13;
        }
    }

    // --- clip --------------------------------------------------------------------------
    void SelectClip(const std::optional<QPainterPath>& clip)
    {
        if (!clip) {
            Emit(emf::EMR_EXTSELECTCLIPRGN, {0, 5}); // no region data, RGN_COPY: unclipped
            return;
        }
        // The path bracket must be complete before it is selected. Mode 5 replaces the previous
        // clip, so nothing has to be undone first.
        EmitPath(*clip);
        Emit(emf::EMR_SELECTCLIPPATH, {5});
    }

    // --- objects -------------------------------------------------------------------------
    void SelectPen(const QPen& pen)
    {
        TByteBuffer key;
        if (pen.style() == Qt::NoPen) {
            PutU32(key, 0);
        } else {
            PutU32(key, 1);
            PutU32(key, uint32_t(pen.style()));
            PutU32(key, ColorRef(pen.color()));
            // The key holds the device width, not the QPen's own: the same pen under another scale
            // is a different GDI pen and has to be created again.
            PutF32(key, float(PenWidth(pen)));
            PutU32(key, uint32_t(pen.capStyle()));
            PutU32(key, uint32_t(pen.joinStyle()));
            for (qreal d : pen.dashPattern())
                PutF32(key, float(d));
        }
        if (key == m_penKey)
            return;
        m_penKey = key;
        if (pen.style() == Qt::NoPen) {
            Emit(emf::EMR_SELECTOBJECT, {StockNullPen});
            return;
        }
        // A stock pen is selected first because GDI does not delete an object that is still
        // selected.
        Emit(emf::EMR_SELECTOBJECT, {StockBlackPen});
        Emit(emf::EMR_DELETEOBJECT, {PenHandle});
        const double width = PenWidth(pen);
        if (width <= 0) {
            // Cosmetic: one device pixel whatever the mapping.
            Emit(emf::EMR_CREATEPEN, {PenHandle, 0, 0, 0, ColorRef(pen.color())});
        } else {
            uint32_t style = 0x10000; // PS_GEOMETRIC
            std::vector<uint32_t> entries;
            switch (pen.style()) {
            case Qt::DashLine: style |= 1; break;
            case Qt::DotLine: style |= 2; break;
            case Qt::DashDotLine: style |= 3; break;
            case Qt::DashDotDotLine: style |= 4; break;
            case Qt::CustomDashLine:
                style |= 7;
                for (qreal d : pen.dashPattern())
                    entries.push_back(uint32_t(std::max(1, Logical(d * width))));
                break;
            default: break;
            }
            // Round caps and round joins are the zero value of their bit fields, so they need no
            // branch.
            if (pen.capStyle() == Qt::SquareCap)
                style |= 0x100;
            else if (pen.capStyle() == Qt::FlatCap)
                style |= 0x200;
            if (pen.joinStyle() == Qt::BevelJoin)
                style |= 0x1000;
            else if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin)
                style |= 0x2000;
            TByteBuffer b;
            // Handle, four empty fields for a pattern bitmap, then style, width, brush style,
            // colour, hatch and the number of dash entries, which follow directly. The order is
            // fixed by the record format.
            for (uint32_t v : {PenHandle, 0u, 0u, 0u, 0u, style, uint32_t(std::max(1, Logical(width))), 0u,
                               ColorRef(pen.color()), 0u, uint32_t(entries.size())})
                PutU32(b, v);
            for (uint32_t e : entries)
                PutU32(b, e);
            EmitBytes(emf::EMR_EXTCREATEPEN, b);
        }
        Emit(emf::EMR_SELECTOBJECT, {PenHandle});
    }

    // Device width of a pen, 0 for a cosmetic one-pixel pen.
    double PenWidth(const QPen& pen) const
    {
        if (pen.isCosmetic())
            return pen.widthF() <= 1.0 ? 0.0 : pen.widthF();
        // The root of the determinant is the mean scale of both axes: with a scale of 2 by 8 the
        // determinant is 16, the factor 4, and a pen of width 1 becomes 4 pixels wide.
        const double scale = std::sqrt(std::abs(m_transform.determinant()));
        const double w = pen.widthF() * scale;
        return w <= 1.0 ? 0.0 : w;
    }

    // Works like SelectPen with its own handle and key. DrawShape has already replaced brushes GDI
    // cannot express by NoBrush, so what arrives here is none, solid or hatched.
    void SelectBrush(const QBrush& brush)
    {
        TByteBuffer key;
        PutU32(key, uint32_t(brush.style()));
        PutU32(key, ColorRef(brush.color()));
        if (key == m_brushKey)
            return;
        m_brushKey = key;
        if (brush.style() == Qt::NoBrush) {
            Emit(emf::EMR_SELECTOBJECT, {StockNullBrush});
            return;
        }
        Emit(emf::EMR_SELECTOBJECT, {StockWhiteBrush});
        Emit(emf::EMR_DELETEOBJECT, {BrushHandle});
        const int hatch = HatchOf(brush.style());
        // HatchOf returns -1 for a solid brush; the record then gets style 0 and the hatch field
        // is held at 0.
        Emit(emf::EMR_CREATEBRUSHINDIRECT,
             {BrushHandle, hatch >= 0 ? 2u : 0u, ColorRef(brush.color()), uint32_t(std::max(hatch, 0))});
        Emit(emf::EMR_SELECTOBJECT, {BrushHandle});
    }

    // --- geometry ------------------------------------------------------------------------
    void EmitPath(const QPainterPath& device)
    {
        Emit(emf::EMR_BEGINPATH, {});
        const int n = device.elementCount();
        int i = 0;
        QPointF start;
        std::vector<QPointF> lines;
        // Consecutive line segments are gathered into one record. They continue from the current
        // point, so they must be written before any move, curve or path end, or the segments would
        // start from the wrong place.
        auto flushLines = [&] {
            if (lines.empty())
                return;
            TByteBuffer b;
            PutBounds(b, QRectF());
            PutU32(b, uint32_t(lines.size()));
            for (const QPointF& p : lines) {
                PutI32(b, Logical(p.x()));
                PutI32(b, Logical(p.y()));
            }
            EmitBytes(emf::EMR_POLYLINETO, b);
            lines.clear();
        };
        QPointF last;
        while (i < n) {
            const QPainterPath::Element e = device.elementAt(i);
            if (e.isMoveTo()) {
                flushLines();
                // A subpath that ends where it began is closed explicitly. The test runs before
                // start is overwritten by the new move.
                if (i > 0 && last == start)
                    Emit(emf::EMR_CLOSEFIGURE, {});
                // Negative coordinates keep their bits through the unsigned cast: -1 pixel is -16,
                // stored as 0xFFFFFFF0.
                Emit(emf::EMR_MOVETOEX, {uint32_t(Logical(e.x)), uint32_t(Logical(e.y))});
                start = last = QPointF(e.x, e.y);
                ++i;
            } else if (e.isLineTo()) {
                lines.push_back(QPointF(e.x, e.y));
                last = QPointF(e.x, e.y);
                // A curve takes three path elements, two control points and the end point, so the
                // index test makes sure all three exist and i advances by 3.
                ++i;
            } else if (e.isCurveTo() && i + 2 < n) {
                flushLines();
                TByteBuffer b;
                PutBounds(b, QRectF());
                PutU32(b, 3);
                for (int k = 0; k < 3; ++k) {
                    const QPainterPath::Element c = device.elementAt(i + k);
                    PutI32(b, Logical(c.x));
                    PutI32(b, Logical(c.y));
                    last = QPointF(c.x, c.y);
                }
                EmitBytes(emf::EMR_POLYBEZIERTO, b);
                i += 3;
            } else {
                ++i;
            }
        }
        flushLines();
        if (n > 1 && last == start)
            Emit(emf::EMR_CLOSEFIGURE, {});
        Emit(emf::EMR_ENDPATH, {});
    }

    // Draws in up to three parts: a brush GDI lacks is rendered as an image, likewise a pen, and
    // whatever remains native is recorded as a path. Each rendered part is replaced by NoBrush or
    // NoPen so that it is not drawn a second time.
    void DrawShape(const QPainterPath& path, bool strokeOnly)
    {
        if (path.isEmpty())
            return;
        QBrush brush = strokeOnly ? QBrush() : m_brush;
        QPen pen = m_pen;
        // The style comparison catches gradients and textures, which follow LinearGradientPattern
        // in Qt's enumeration.
        if (!brush.transform().isIdentity() || brush.style() >= Qt::LinearGradientPattern ||
            !NativeBrush(brush, m_opacity)) {
            if (brush.style() != Qt::NoBrush) {
                const QPainterPath device = m_transform.map(path);
                const QTransform t = m_transform;
                const QPointF origin = m_brushOrigin;
                DrawRaster(device.boundingRect(), [&](QPainter& p) {
                    p.setTransform(t, true);
                    p.setBrushOrigin(origin);
                    p.setPen(Qt::NoPen);
                    p.setBrush(brush);
                    p.drawPath(path);
                });
            }
            brush = QBrush();
        }
        const bool nativePen = pen.style() == Qt::NoPen ||
                               (pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
                                m_opacity >= 1.0);
        if (!nativePen) {
            const QPainterPath device = m_transform.map(path);
            const QTransform t = m_transform;
            const QPen p0 = pen;
            const double w = std::max(1.0, PenWidth(pen));
            // A stroke reaches outside the path's bounds, so the area grows by the pen's device
            // width, at least one pixel.
            DrawRaster(device.boundingRect().adjusted(-w, -w, w, w), [&](QPainter& p) {
                           p.setTransform(t, true);
                           p.setBrush(Qt::NoBrush);
                           p.setPen(p0);
                           p.drawPath(path);
                       });
            pen = QPen(Qt::NoPen);
        }
        if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
            return;
        if (Rop2Of() != m_rop2) {
            m_rop2 = Rop2Of();
            Emit(emf::EMR_SETROP2, {m_rop2});
        }
        // Objects are selected before EmitPath opens the path bracket, so the bracket holds
        // geometry only and the fill or stroke record after it finds them in place.
        SelectPen(pen);
        SelectBrush(brush);
        const QPainterPath device = m_transform.map(path);
        const uint32_t fillMode = path.fillRule() == Qt::WindingFill ? 2 : 1;
        if (fillMode != m_fillMode) {
            m_fillMode = fillMode;
            Emit(emf::EMR_SETPOLYFILLMODE, {fillMode});
        }
        EmitPath(device);
        TByteBuffer b;
        PutBounds(b, device.boundingRect());
        if (pen.style() != Qt::NoPen && brush.style() != Qt::NoBrush)
            EmitBytes(emf::EMR_STROKEANDFILLPATH, b);
        else if (brush.style() != Qt::NoBrush)
            EmitBytes(emf::EMR_FILLPATH, b);
        else
            EmitBytes(emf::EMR_STROKEPATH, b);
    }

    // Renders paint (in painter coordinates) into an image over the device area and blends it.
    template <typename Paint> void DrawRaster(const QRectF& deviceArea, Paint paint)
    {
        // Rounds outward, adds one pixel for antialiased edges and cuts to the page: a span from
        // 2.3 to 5.6 becomes 2 to 6, then 1 to 7.
        QRect area = deviceArea.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(0, 0, m_width, m_height));
        // Nothing is drawn when the area is off the page or exceeds the pixel limit. The product
        // is taken in 64 bits so it cannot overflow before the comparison.
        if (area.isEmpty() || int64_t(area.width()) * area.height() > MaxDibPixels)
            return;
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before EmitImage reads the image.
            QPainter p(&image);
            p.setRenderHints(m_hints);
            p.setOpacity(m_opacity);
            p.translate(-area.topLeft());
            // m_clip is in device coordinates, so it is set while only the translation is active,
            // before paint adds the drawing's transform.
            if (m_clipEnabled && m_clip)
                p.setClipPath(*m_clip);
            paint(p);
        }
        EmitImage(QRectF(area), image, 0);
    }

    // An image into a device rectangle: a DIB stretch when opaque, an alpha blend otherwise.
    void EmitImage(const QRectF& device, const QImage& image, uint32_t ropCode)
    {
        // A ropCode of 0 is DrawRaster's request for blending. Images with alpha are blended only
        // for a plain copy; the other raster operations use the stretch record.
        const bool alpha = ropCode == 0 || (image.hasAlphaChannel() && ropCode == rop::SRCCOPY);
        const QRect src(0, 0, image.width(), image.height());
        const TDibParts dib = ImageToDib(image, alpha);
        const uint32_t stretch = m_hints.testFlag(QPainter::SmoothPixmapTransform) ? 4 : 3;
        if (stretch != m_stretchMode) {
            m_stretchMode = stretch;
            Emit(emf::EMR_SETSTRETCHBLTMODE, {stretch});
        }
        const int32_t x = Logical(device.left()), y = Logical(device.top());
        // Both edges are rounded and then subtracted, so images that share an edge meet exactly:
        // 10.3 to 20.3 becomes 165 to 325, and a neighbour starting at 20.3 also starts at 325.
        const int32_t cx = Logical(device.right()) - x, cy = Logical(device.bottom()) - y;
        TByteBuffer b;
        PutBounds(b, device);
        if (alpha) {
            // The fixed part without the 8 bytes EmitBytes adds. Offsets count from the record's
            // start, hence fixed + 8: with 40 bytes of Info, Info lies at 108 and Bits at 148. A
            // field added here changes the constant.
            const uint32_t fixed = 108 - 8;
            for (int32_t v : {x, y, cx, cy})
                PutI32(b, v);
            PutU32(b, 0x01FF0000u); // AC_SRC_OVER, constant alpha 255, AC_SRC_ALPHA
            PutI32(b, 0);
            PutI32(b, 0);
            for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f})
                PutF32(b, f);
            PutU32(b, 0);
            PutU32(b, 0);
            PutU32(b, fixed + 8);
            PutU32(b, uint32_t(dib.Info.size()));
            PutU32(b, uint32_t(fixed + 8 + dib.Info.size()));
            PutU32(b, uint32_t(dib.Bits.size()));
            PutI32(b, src.width());
            PutI32(b, src.height());
            b.insert(b.end(), dib.Info.begin(), dib.Info.end());
            b.insert(b.end(), dib.Bits.begin(), dib.Bits.end());
            EmitBytes(emf::EMR_ALPHABLEND, b);
            return;
        }
        const uint32_t fixed = 80 - 8;
        for (int32_t v : {x, y, 0, 0, src.width(), src.height()})
            PutI32(b, v);
        PutU32(b, fixed + 8);
        PutU32(b, uint32_t(dib.Info.size()));
        PutU32(b, uint32_t(fixed + 8 + dib.Info.size()));
        PutU32(b, uint32_t(dib.Bits.size()));
        PutU32(b, 0);
        PutU32(b, ropCode);
        // Unlike in the blend record, the destination size comes last, after the raster operation.
        PutI32(b, cx);
        PutI32(b, cy);
        b.insert(b.end(), dib.Info.begin(), dib.Info.end());
        b.insert(b.end(), dib.Bits.begin(), dib.Bits.end());
        EmitBytes(emf::EMR_STRETCHDIBITS, b);
    }

public:
    // Builds the complete file without changing the recording, so it can be called repeatedly.
    TByteBuffer File() const
    {
        TByteBuffer out;
        const uint32_t headerSize = 108;
        const uint32_t total = headerSize + uint32_t(m_records.size()) + 20;
        // The frame is in 0.01 mm, 2540 to the inch: 96 pixels at 96 dpi give 2540. The same page
        // is 25 in the millimetre field and 25400 in the micrometre field below.
        const int32_t frameRight = int32_t(std::lround(m_width * 2540.0 / m_dpiX));
        const int32_t frameBottom = int32_t(std::lround(m_height * 2540.0 / m_dpiY));
        PutU32(out, emf::EMR_HEADER);
        PutU32(out, headerSize);
        for (int32_t v : {0, 0, std::max(0, m_width - 1), std::max(0, m_height - 1), 0, 0, frameRight, frameBottom})
            PutI32(out, v);
        PutU32(out, emf::Signature);
        PutU32(out, 0x10000);
        PutU32(out, total);
        // The two extra records are the header and the end record, which m_records does not hold.
        PutU32(out, m_count + 2);
        // A further object handle beside PenHandle and BrushHandle would need a larger table here.
        PutU16(out, 3); // handle table: index 0, the pen and the brush
        PutU16(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutI32(out, m_width);
        PutI32(out, m_height);
        PutI32(out, std::max(1, int32_t(std::lround(m_width * 25.4 / m_dpiX))));
        PutI32(out, std::max(1, int32_t(std::lround(m_height * 25.4 / m_dpiY))));
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutI32(out, std::max(1, int32_t(std::lround(m_width * 25400.0 / m_dpiX))));
        PutI32(out, std::max(1, int32_t(std::lround(m_height * 25400.0 / m_dpiY))));
        out.insert(out.end(), m_records.begin(), m_records.end());
        // EMR_EOF: no palette entries, offset to them, and the record size again.
        for (uint32_t v : {uint32_t(emf::EMR_EOF), 20u, 0u, 16u, 20u})
            PutU32(out, v);
        return out;
    }

private:
    int m_width, m_height;
    double m_dpiX, m_dpiY;
    TByteBuffer m_records;
    uint32_t m_count = 0;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    double m_opacity = 1.0;
    QPainter::RenderHints m_hints;
    bool m_opaqueBackground = false;
    QColor m_background = Qt::white;
    QPainter::CompositionMode m_composition = QPainter::CompositionMode_SourceOver;
    bool m_clipEnabled = false;
    std::optional<QPainterPath> m_clip;
    TByteBuffer m_penKey, m_brushKey;
    // m_stretchMode starts at a value EmitImage does not compute, so the first image writes its
    // mode.
    uint32_t m_rop2 = 13, m_fillMode = 1, m_stretchMode = 0;
};

// Sizes below 1 and resolutions that are not positive are replaced, which keeps File from dividing
// by zero. The engine is built from the corrected members, so it must stay declared after them.
TEmfPaintDevice::TEmfPaintDevice(int width, int height, double dpiX, double dpiY)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_dpiX(dpiX > 0 ? dpiX : MetafileScreenDpi),
      m_dpiY(dpiY > 0 ? dpiY : MetafileScreenDpi),
      m_engine(std::make_unique<TEmfPaintEngine>(m_width, m_height, m_dpiX, m_dpiY))
{
}

// Defined here because unique_ptr needs the complete TEmfPaintEngine to delete it, and the header
// only declares the class.
TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine* TEmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

TByteBuffer TEmfPaintDevice::Bytes() const
{
    return m_engine->File();
}

TWinMetafile TEmfPaintDevice::Metafile() const
{
    return TWinMetafile::FromBytes(Bytes());
}

void TEmfPaintDevice::SaveToFile(const AnsiString& fileName) const
{
    // The bytes are built before the file is opened, and Commit is reached only if WriteBuffer did
    // not throw.
    const TByteBuffer bytes = Bytes();
    TSafeFileStream file(fileName);
    file.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    file.Commit();
}

// Tells QPainter the page size and resolution. Qt wants whole numbers here, while File works with
// the unrounded dpi.
int TEmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    case PdmWidthMM: return int(std::lround(m_width * 25.4 / m_dpiX));
    case PdmHeightMM: return int(std::lround(m_height * 25.4 / m_dpiY));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX: return int(std::lround(m_dpiX));
    case PdmDpiY:
    case PdmPhysicalDpiY: return int(std::lround(m_dpiY));
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
