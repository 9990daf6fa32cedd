#include "platform/metafile/MetafilePlayer.h"

#include "platform/AnsiString.h"
#include "platform/metafile/Dib.h"

#include "platform/Font.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <variant>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct TPenObj {
    uint32_t Style = 0; // PS_* with end cap, join and type bits
    double Width = 0;   // logical units
    QColor Color = Qt::black;
    bool Extended = false;
    std::vector<double> Dashes;
};

struct TBrushObj {
    uint32_t Style = 0; // BS_SOLID, BS_NULL, BS_HATCHED, pattern kinds
    QColor Color = Qt::white;
    uint32_t Hatch = 0;
    QImage Pattern;
};

struct TFontObj {
    int32_t Height = 0, Width = 0, Escapement = 0, Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    uint8_t Charset = 1;
    QString Face;
};

struct TPaletteObj {
    QList<QRgb> Colors;
};

// EMF regions are in device units, WMF regions in logical units.
struct TRegionObj {
    QPainterPath Path;
};

using TObject = std::variant<std::monostate, TPenObj, TBrushObj, TFontObj, TPaletteObj, TRegionObj>;

struct TDc {
    TPenObj Pen;
    TBrushObj Brush;
    TFontObj Font;
    TPaletteObj Palette;
    int MapMode = 1;
    QPointF WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
    QTransform World;
    QColor TextColor = Qt::black, BkColor = Qt::white;
    int BkMode = 2, PolyFill = 1, Rop2 = 13, StretchMode = 0;
    uint32_t TextAlign = 0;
    QPointF Current;
    std::optional<QPainterPath> Clip; // target coordinates
    bool Clockwise = false;
};

QString DecodeAnsi(const std::string& bytes, uint8_t charset)
{
    if (charset == 128 || charset == 1) {
        try {
            return SjisToQString(bytes);
        } catch (const Exception&) {
        }
    }
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QColor Gray(int v)
{
    return QColor(v, v, v);
}

class TPlayer {
public:
    TPlayer(QPainter& painter, const TWinMetafile& mf, const QRectF& dest, const TMetafilePlayOptions& options)
        : m_painter(painter), m_mf(mf), m_options(options)
    {
        m_enhanced = mf.Enhanced();
        m_raster = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
        m_base = painter.worldTransform();
        m_dc.StretchMode = options.Halftone ? 4 : 3;
        if (m_enhanced) {
            const TEmfHeaderInfo& h = mf.EmfHeader();
            m_pxPerMmX = h.DeviceWidth / h.DeviceMmWidth;
            m_pxPerMmY = h.DeviceHeight / h.DeviceMmHeight;
            double fx = h.FrameLeft / 100.0 * m_pxPerMmX, fy = h.FrameTop / 100.0 * m_pxPerMmY;
            double fw = (h.FrameRight - h.FrameLeft) / 100.0 * m_pxPerMmX;
            double fh = (h.FrameBottom - h.FrameTop) / 100.0 * m_pxPerMmY;
            if (fw <= 0 || fh <= 0) {
                fx = h.Bounds.left(), fy = h.Bounds.top();
                // In doubles: the bounds come from the file and may span the whole int range.
                fw = double(h.Bounds.right()) - h.Bounds.left() + 1;
                fh = double(h.Bounds.bottom()) - h.Bounds.top() + 1;
            }
            if (fw <= 0)
                fw = 1;
            if (fh <= 0)
                fh = 1;
            m_toTarget = QTransform::fromTranslate(-fx, -fy) *
                         QTransform::fromScale(dest.width() / fw, dest.height() / fh) *
                         QTransform::fromTranslate(dest.left(), dest.top());
            m_handleCount = h.Handles;
        } else {
            const TWmfHeaderInfo& w = mf.WmfHeader();
            m_dc.MapMode = 8;
            m_dc.WinOrg = QPointF(w.Left, w.Top);
            m_dc.WinExt = QPointF(w.Right - w.Left, w.Bottom - w.Top);
            if (m_dc.WinExt.x() == 0)
                m_dc.WinExt.setX(1);
            if (m_dc.WinExt.y() == 0)
                m_dc.WinExt.setY(1);
            m_toTarget = QTransform::fromScale(dest.width(), dest.height()) *
                         QTransform::fromTranslate(dest.left(), dest.top());
            m_handleCount = w.Objects;
        }
        m_everything = QPainterPath();
        QRectF huge = m_base.inverted().mapRect(QRectF(-1e5, -1e5, 2e5, 2e5)) | dest.adjusted(-1e4, -1e4, 1e4, 1e4);
        m_everything.addRect(huge);
    }

    void Play()
    {
        m_painter.save();
        ApplyPainterState();
        for (const TMetafileRecord& record : m_mf.Records()) {
            const TRecordView r = m_mf.RecordView(record);
            if (m_enhanced) {
                if (record.Type == emf::EMR_EOF)
                    break;
                Emf(record.Type, r);
            } else {
                if (record.Type == wmf::META_EOF)
                    break;
                Wmf(uint16_t(record.Type), r);
            }
        }
        m_painter.restore();
    }

private:
    // --- mapping ---------------------------------------------------------------------
    QTransform PageToDevice() const
    {
        const TDc& d = m_dc;
        if (!m_enhanced) {
            const double sx = 1.0 / d.WinExt.x(), sy = 1.0 / d.WinExt.y();
            return QTransform(sx, 0, 0, sy, -d.WinOrg.x() * sx, -d.WinOrg.y() * sy);
        }
        double sx = 1, sy = 1;
        auto fixed = [&](double mmPerUnit) {
            sx = mmPerUnit * m_pxPerMmX;
            sy = -mmPerUnit * m_pxPerMmY;
        };
        switch (d.MapMode) {
        case 2: fixed(0.1); break;
        case 3: fixed(0.01); break;
        case 4: fixed(0.254); break;
        case 5: fixed(0.0254); break;
        case 6: fixed(25.4 / 1440); break;
        case 7:
        case 8:
            sx = d.WinExt.x() != 0 ? d.VpExt.x() / d.WinExt.x() : 1;
            sy = d.WinExt.y() != 0 ? d.VpExt.y() / d.WinExt.y() : 1;
            if (d.MapMode == 7) {
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        default: break;
        }
        return QTransform(sx, 0, 0, sy, d.VpOrg.x() - d.WinOrg.x() * sx, d.VpOrg.y() - d.WinOrg.y() * sy);
    }
    QTransform Total() const { return m_dc.World * PageToDevice() * m_toTarget; }
    QPointF Map(const QPointF& p) const { return Total().map(p); }
    double Scale() const { return std::sqrt(std::abs(Total().determinant())); }
    QColor Color(uint32_t ref) const
    {
        if ((ref >> 24) == 1) {
            const uint32_t index = ref & 0xFFFF;
            if (index < uint32_t(m_dc.Palette.Colors.size()))
                return QColor(m_dc.Palette.Colors[index]);
            return Qt::black;
        }
        return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
    }

    // --- painter state -------------------------------------------------------------------
    void ApplyPainterState()
    {
        m_painter.restore();
        m_painter.save();
        m_painter.setWorldTransform(m_base);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        if (m_dc.Clip)
            m_painter.setClipPath(*m_dc.Clip, Qt::IntersectClip);
    }

    // Sets the composition for a raster operation of the pen; false: draw nothing.
    bool ApplyRop2(QColor& color)
    {
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        switch (m_dc.Rop2) {
        case 1: color = Qt::black; break;
        case 16: color = Qt::white; break;
        case 11: return false;
        case 6: mode = QPainter::RasterOp_NotDestination; break;
        case 7: mode = QPainter::RasterOp_SourceXorDestination; break;
        case 9: mode = QPainter::RasterOp_SourceAndDestination; break;
        case 15: mode = QPainter::RasterOp_SourceOrDestination; break;
        case 4: mode = QPainter::RasterOp_NotSource; break;
        default: break;
        }
        m_painter.setCompositionMode(m_raster ? mode : QPainter::CompositionMode_SourceOver);
        return true;
    }

    QPen MakePen()
    {
        const TPenObj& p = m_dc.Pen;
        const uint32_t kind = p.Style & 0x0F;
        if (kind == 5)
            return QPen(Qt::NoPen);
        const bool geometric = (p.Style & 0x10000) != 0;
        double width = p.Width * Scale();
        // A width that a degenerate mapping made NaN or infinite draws thin.
        if ((!geometric && p.Width <= 1) || !std::isfinite(width))
            width = 0;
        QPen pen(p.Color);
        const bool cosmetic = width <= 1.0;
        pen.setWidthF(cosmetic ? 0 : width);
        pen.setCosmetic(cosmetic);
        if (p.Extended) {
            const uint32_t cap = p.Style & 0xF00, join = p.Style & 0xF000;
            pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
            pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
        } else {
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        if (cosmetic) {
            pen.setCapStyle(Qt::FlatCap);
            switch (kind) {
            case 1: pen.setDashPattern({18, 6}); break;
            case 2: pen.setDashPattern({3, 3}); break;
            case 3: pen.setDashPattern({9, 6, 3, 6}); break;
            case 4: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
            case 8: pen.setDashPattern({1, 1}); break;
            default: break;
            }
        } else {
            switch (kind) {
            case 1: pen.setStyle(Qt::DashLine); break;
            case 2: pen.setStyle(Qt::DotLine); break;
            case 3: pen.setStyle(Qt::DashDotLine); break;
            case 4: pen.setStyle(Qt::DashDotDotLine); break;
            case 7:
                if (!p.Dashes.empty() && p.Width > 0) {
                    QList<qreal> pattern;
                    for (double d : p.Dashes)
                        pattern.push_back(std::max(0.01, d / p.Width));
                    if (pattern.size() % 2)
                        pattern.push_back(pattern.back());
                    pen.setDashPattern(pattern);
                }
                break;
            default: break;
            }
        }
        return pen;
    }

    // The brush as Qt paints it; background gets the hatch gaps when opaque.
    QBrush MakeBrush(const TBrushObj& b, std::optional<QColor>& background) const
    {
        switch (b.Style) {
        case 1: return QBrush(Qt::NoBrush);
        case 2: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            if (m_dc.BkMode == 2)
                background = m_dc.BkColor;
            return QBrush(b.Color, b.Hatch < 6 ? hatches[b.Hatch] : Qt::SolidPattern);
        }
        case 3:
        case 5:
        case 6:
            if (!b.Pattern.isNull())
                return QBrush(b.Pattern);
            return QBrush(b.Color);
        default: return QBrush(b.Color);
        }
    }

    void FillWith(const QPainterPath& target, const TBrushObj& brush)
    {
        std::optional<QColor> background;
        QBrush qb = MakeBrush(brush, background);
        if (qb.style() == Qt::NoBrush || !Finite(target))
            return;
        QColor c = qb.color();
        if (!ApplyRop2(c))
            return;
        if (qb.style() != Qt::TexturePattern)
            qb.setColor(c);
        QPainterPath path = target;
        path.setFillRule(m_dc.PolyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
        m_painter.setPen(Qt::NoPen);
        if (background)
            m_painter.fillPath(path, *background);
        m_painter.fillPath(path, qb);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // Qt cuts a wide dashed outline into a polygon per dash, even far off the device: a path
    // of more dashes than any page holds is drawn solid rather than keep the player busy for
    // seconds. (Thin pens are dashed by the raster engine itself, on the device only.)
    static void LimitDashes(QPen& pen, const QPainterPath& target)
    {
        if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || pen.isCosmetic())
            return;
        double pattern = 0;
        for (qreal d : pen.dashPattern())
            pattern += d;
        pattern *= std::max<qreal>(1, pen.widthF());
        constexpr double MaxDashes = 10000;
        const double length = target.length();
        if (!(pattern > 0) || !std::isfinite(length) || length / pattern > MaxDashes)
            pen.setStyle(Qt::SolidLine);
    }
    // Paths from a degenerate mapping (NaN or infinite points) are not drawn: Qt's stroker
    // warns for every join of them, millions of times.
    void Stroke(const QPainterPath& target)
    {
        QPen pen = MakePen();
        if (pen.style() == Qt::NoPen || !Finite(target))
            return;
        QColor c = pen.color();
        if (!ApplyRop2(c))
            return;
        pen.setColor(c);
        LimitDashes(pen, target);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(target);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // A figure in target coordinates: fill path and outline path (the outline of boxed
    // figures runs half a pixel inside, as GDI draws it within the box).
    void Figure(const QPainterPath& fill, const QPainterPath& outline, bool filled)
    {
        if (m_inPath) {
            m_path.addPath(fill);
            return;
        }
        if (filled)
            FillWith(fill, m_dc.Brush);
        Stroke(outline);
    }

    // Logical box -> fill and outline paths through make(rect).
    template <typename Make> void BoxFigure(double l, double t, double r, double b, bool filled, Make make)
    {
        const QRectF logical = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
        const QTransform T = Total();
        if (T.type() <= QTransform::TxScale) {
            const QRectF box = T.mapRect(logical);
            QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
            if (inner.width() < 0 || inner.height() < 0)
                inner = box;
            Figure(make(box), make(inner), filled);
        } else {
            const QPainterPath p = T.map(make(logical));
            Figure(p, p, filled);
        }
    }

    QPainterPath ArcPath(double l, double t, double r, double b, QPointF start, QPointF end, int kind)
    {
        const QRectF box = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
        const QPointF c = box.center();
        const double rx = box.width() / 2, ry = box.height() / 2;
        QPainterPath path;
        if (rx <= 0 || ry <= 0)
            return path;
        auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / Pi; };
        const double a0 = angle(start), a1 = angle(end);
        // Counter-clockwise as seen on the device, unless the arc direction says otherwise.
        bool ccw = !m_dc.Clockwise;
        if (Total().determinant() < 0)
            ccw = !ccw;
        double sweep = ccw ? a1 - a0 : a0 - a1;
        while (sweep <= 0)
            sweep += 360;
        while (sweep > 360)
            sweep -= 360;
        if (std::abs(start.x() - end.x()) < 1e-9 && std::abs(start.y() - end.y()) < 1e-9)
            sweep = 360;
        if (!ccw)
            sweep = -sweep;
        if (kind == 2) {
            path.moveTo(c);
            path.arcTo(box, a0, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(box, a0);
            path.arcTo(box, a0, sweep);
            if (kind == 1)
                path.closeSubpath();
        }
        return path;
    }

    void Arcs(double l, double t, double r, double b, QPointF s, QPointF e, int kind)
    {
        const QPainterPath logical = ArcPath(l, t, r, b, s, e, kind);
        const QPainterPath target = Total().map(logical);
        if (m_inPath) {
            m_path.addPath(target);
            return;
        }
        if (kind != 0)
            FillWith(target, m_dc.Brush);
        Stroke(target);
    }

    void Poly(const std::vector<QPointF>& pts, bool closed, bool bezier = false)
    {
        if (pts.empty())
            return;
        QPainterPath p;
        p.moveTo(pts[0]);
        if (bezier) {
            for (size_t i = 1; i + 2 < pts.size(); i += 3)
                p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        } else {
            for (size_t i = 1; i < pts.size(); ++i)
                p.lineTo(pts[i]);
        }
        if (closed)
            p.closeSubpath();
        DrawFigure(p, closed);
    }

    // "To" figures continue from the current position.
    void PolyTo(const std::vector<QPointF>& pts, bool bezier)
    {
        if (pts.empty())
            return;
        const QTransform T = Total();
        if (m_inPath) {
            const QPointF from = T.map(m_dc.Current);
            if (m_path.elementCount() == 0 || m_path.currentPosition() != from)
                m_path.moveTo(from);
            AppendTo(m_path, pts, bezier, T);
        } else {
            QPainterPath p;
            p.moveTo(T.map(m_dc.Current));
            AppendTo(p, pts, bezier, T);
            Stroke(p);
        }
        const size_t whole = (pts.size() / 3) * 3;
        if (!bezier)
            m_dc.Current = pts.back();
        else if (whole > 0)
            m_dc.Current = pts[whole - 1];
    }
    static void AppendTo(QPainterPath& p, const std::vector<QPointF>& pts, bool bezier, const QTransform& T)
    {
        if (bezier) {
            for (size_t i = 0; i + 2 < pts.size(); i += 3)
                p.cubicTo(T.map(pts[i]), T.map(pts[i + 1]), T.map(pts[i + 2]));
        } else {
            for (const QPointF& q : pts)
                p.lineTo(T.map(q));
        }
    }

    // A figure in logical units: added to the open path, or filled (when closed) and stroked.
    void DrawFigure(const QPainterPath& logical, bool closed)
    {
        const QPainterPath target = Total().map(logical);
        if (m_inPath) {
            m_path.addPath(target);
            return;
        }
        if (closed)
            FillWith(target, m_dc.Brush);
        Stroke(target);
    }

    void PolyPoly(const std::vector<std::vector<QPointF>>& polys, bool closed)
    {
        QPainterPath p;
        for (const auto& poly : polys) {
            if (poly.empty())
                continue;
            p.moveTo(poly[0]);
            for (size_t i = 1; i < poly.size(); ++i)
                p.lineTo(poly[i]);
            if (closed)
                p.closeSubpath();
        }
        DrawFigure(p, closed);
    }

    // --- clipping ----------------------------------------------------------------------
    // Whether every point is finite (a bounding rectangle passes over NaN points).
    static bool Finite(const QPainterPath& path)
    {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (!std::isfinite(e.x) || !std::isfinite(e.y))
                return false;
        }
        const QRectF r = path.boundingRect();
        return std::isfinite(r.width()) && std::isfinite(r.height());
    }
    // A clip from a degenerate mapping (NaN or infinite coordinates) is ignored: Qt's path
    // clipper crashes on it.
    void Combine(const QPainterPath& target, int mode)
    {
        const QPainterPath current = m_dc.Clip ? *m_dc.Clip : m_everything;
        if (!Finite(target) || !Finite(current))
            return;
        switch (mode) {
        case 1: m_dc.Clip = current.intersected(target); break;
        case 2: m_dc.Clip = current.united(target); break;
        case 3: m_dc.Clip = current.subtracted(target).united(target.subtracted(current)); break;
        case 4: m_dc.Clip = current.subtracted(target); break;
        case 5: m_dc.Clip = target; break;
        default: return;
        }
        ApplyPainterState();
    }
    void OffsetClip(double dx, double dy)
    {
        const QTransform T = Total();
        const QPointF d = T.map(QPointF(dx, dy)) - T.map(QPointF(0, 0));
        if (!m_dc.Clip || !std::isfinite(d.x()) || !std::isfinite(d.y()))
            return;
        m_dc.Clip = m_dc.Clip->translated(d);
        ApplyPainterState();
    }
    // The border of a region: what is left of it when it is shrunk by the logical width and height.
    void FrameRegion(const QPainterPath& path, double width, double height, const TBrushObj& brush)
    {
        const QTransform T = Total();
        const double w = std::abs(width * T.m11()), h = std::abs(height * T.m22());
        if (!Finite(path) || !std::isfinite(w) || !std::isfinite(h))
            return;
        QPainterPath inner = path.translated(w, 0).intersected(path.translated(-w, 0));
        inner = inner.intersected(path.translated(0, h)).intersected(path.translated(0, -h));
        FillWith(path.subtracted(inner), brush);
    }
    void ResetClip()
    {
        m_dc.Clip.reset();
        ApplyPainterState();
    }
    QPainterPath LogicalRect(double l, double t, double r, double b) const
    {
        QPainterPath p;
        p.addRect(QRectF(QPointF(l, t), QPointF(r, b)).normalized());
        return Total().map(p);
    }

    // RGNDATA (header and rectangles) as a path in the given mapping.
    static std::optional<QPainterPath> RegionData(const TRecordView& r, size_t offset, uint32_t size, const QTransform& map)
    {
        if (!r.Has(offset, size) || size < 32)
            return std::nullopt;
        const uint32_t headerSize = r.U32(offset);
        const uint32_t count = r.U32(offset + 8);
        if (headerSize < 32 || headerSize > size || count > (size - headerSize) / 16)
            return std::nullopt;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill); // overlapping rectangles still count once
        for (uint32_t i = 0; i < count; ++i) {
            const size_t o = offset + headerSize + size_t(i) * 16;
            QPainterPath one;
            one.addRect(QRectF(QPointF(r.I32(o), r.I32(o + 4)), QPointF(r.I32(o + 8), r.I32(o + 12))).normalized());
            path.addPath(map.map(one));
        }
        return path;
    }

    // --- objects -------------------------------------------------------------------------
    void Select(const TObject& object)
    {
        if (auto* pen = std::get_if<TPenObj>(&object))
            m_dc.Pen = *pen;
        else if (auto* brush = std::get_if<TBrushObj>(&object))
            m_dc.Brush = *brush;
        else if (auto* font = std::get_if<TFontObj>(&object))
            m_dc.Font = *font;
        else if (auto* palette = std::get_if<TPaletteObj>(&object))
            m_dc.Palette = *palette;
        else if (auto* region = std::get_if<TRegionObj>(&object)) {
            // Selecting a region into a DC makes it the clip (WMF regions are logical).
            Combine(m_enhanced ? m_toTarget.map(region->Path) : Total().map(region->Path), 5);
        }
    }
    void SelectStock(uint32_t index)
    {
        switch (index) {
        case 0: m_dc.Brush = TBrushObj{0, Qt::white, 0, {}}; break;
        case 1: m_dc.Brush = TBrushObj{0, Gray(0xC0), 0, {}}; break;
        case 2: m_dc.Brush = TBrushObj{0, Gray(0x80), 0, {}}; break;
        case 3: m_dc.Brush = TBrushObj{0, Gray(0x40), 0, {}}; break;
        case 4: m_dc.Brush = TBrushObj{0, Qt::black, 0, {}}; break;
        case 5: m_dc.Brush = TBrushObj{1, Qt::black, 0, {}}; break;
        case 18: m_dc.Brush = TBrushObj{0, Qt::white, 0, {}}; break;
        case 6: m_dc.Pen = TPenObj{0, 0, Qt::white, false, {}}; break;
        case 7:
        case 19: m_dc.Pen = TPenObj{0, 0, Qt::black, false, {}}; break;
        case 8: m_dc.Pen = TPenObj{5, 0, Qt::black, false, {}}; break;
        case 15: m_dc.Palette = TPaletteObj{}; break;
        default:
            if (index >= 10 && index <= 17)
                m_dc.Font = TFontObj{};
            break;
        }
    }
    // Handles live in a map filled on demand: a header may declare 65535 of them, and the
    // mask maker plays one picture once per tile.
    bool ValidHandle(uint32_t index) const
    {
        return index < m_handleCount && !(m_enhanced && index == 0);
    }
    TObject* Object(uint32_t index)
    {
        const auto found = m_objects.find(index);
        return found == m_objects.end() ? nullptr : &found->second;
    }
    // The slot at a valid index, created empty when missing.
    TObject* Slot(uint32_t index)
    {
        return ValidHandle(index) ? &m_objects[index] : nullptr;
    }
    void Put(uint32_t index, TObject object)
    {
        if (TObject* slot = Slot(index))
            *slot = std::move(object);
    }
    void Delete(uint32_t index)
    {
        if (m_objects.erase(index) && index < m_lowestFreeWmf)
            m_lowestFreeWmf = index;
    }
    // WMF objects go into the lowest free slot; a full table drops the object.
    void PutWmf(TObject object)
    {
        if (std::holds_alternative<std::monostate>(object))
            object = TRegionObj{}; // keeps the slot taken
        for (; m_lowestFreeWmf < m_handleCount; ++m_lowestFreeWmf) {
            if (m_objects.try_emplace(m_lowestFreeWmf, std::move(object)).second) {
                ++m_lowestFreeWmf;
                return;
            }
        }
    }

    // --- DC stack --------------------------------------------------------------------------
    void SaveDc()
    {
        if (int(m_stack.size()) < m_options.MaxSaveDepth)
            m_stack.push_back(m_dc);
        else
            ++m_droppedSaves;
    }
    void RestoreDc(int32_t n)
    {
        int64_t levels = n < 0 ? -int64_t(n) : int64_t(m_stack.size()) + m_droppedSaves - n + 1;
        if (n == 0 || levels <= 0)
            return;
        // Saves dropped beyond the depth limit are undone first: they were the latest.
        const int64_t dropped = std::min<int64_t>(levels, m_droppedSaves);
        m_droppedSaves -= int(dropped);
        levels -= dropped;
        if (levels <= 0 || levels > int64_t(m_stack.size()))
            return;
        m_dc = m_stack[m_stack.size() - levels];
        m_stack.resize(m_stack.size() - levels);
        ApplyPainterState();
    }

    // --- text --------------------------------------------------------------------------------
    struct TGlyphRun {
        QString Text;
        double Advance = -1; // logical units, -1 when the font decides
    };

    void Text(QPointF ref, const std::vector<TGlyphRun>& runs, uint32_t options, std::optional<QRectF> rect)
    {
        if (m_inPath || runs.empty())
            return;
        const QTransform T = Total();
        const double sx = std::hypot(T.m11(), T.m12()), sy = std::hypot(T.m21(), T.m22());
        const TFontObj& f = m_dc.Font;
        QFont font(SubstituteFontFace(f.Face));
        double em = std::abs(f.Height) * sy;
        if (f.Height == 0)
            em = 16;
        if (f.Height > 0) {
            QFont probe(font);
            probe.setPixelSize(1000);
            const QFontMetricsF m(probe);
            const double cell = m.ascent() + m.descent();
            if (cell > 0)
                em = em * 1000 / cell;
        }
        if (em < 0.5 || em > 20000)
            return; // invisible, or larger than any page

        font.setPixelSize(std::max(1, int(std::lround(em))));
        font.setWeight(QFont::Weight(std::clamp(f.Weight == 0 ? 400 : f.Weight, 100, 900)));
        font.setItalic(f.Italic);
        font.setUnderline(f.Underline);
        font.setStrikeOut(f.StrikeOut);
        if (f.Width != 0) {
            const double avg = QFontMetricsF(font).averageCharWidth();
            if (avg > 0)
                font.setStretch(std::clamp(int(std::lround(100 * std::abs(f.Width) * sx / avg)), 1, 4000));
        }
        const QFontMetricsF metrics(font);

        std::vector<double> advances;
        double total = 0;
        for (const TGlyphRun& run : runs) {
            const double a = run.Advance >= 0 ? run.Advance * sx : metrics.horizontalAdvance(run.Text);
            advances.push_back(a);
            total += a;
        }
        const bool updateCp = (m_dc.TextAlign & 1) != 0;
        QPointF origin = T.map(updateCp ? m_dc.Current : ref);
        const double angle = -f.Escapement / 10.0;

        double x = 0;
        switch (m_dc.TextAlign & 6) {
        case 2: x = -total; break;
        case 6: x = -total / 2; break;
        default: break;
        }
        double y = metrics.ascent();
        switch (m_dc.TextAlign & 24) {
        case 8: y = -metrics.descent(); break;
        case 24: y = 0; break;
        default: break;
        }

        m_painter.save();
        if (rect && (options & 4))
            m_painter.setClipRect(T.mapRect(rect->normalized()), Qt::IntersectClip);
        if (rect && (options & 2))
            m_painter.fillRect(T.mapRect(rect->normalized()), m_dc.BkColor);
        m_painter.translate(origin);
        m_painter.rotate(angle);
        if (m_dc.BkMode == 2 && !(options & 2))
            m_painter.fillRect(QRectF(x, y - metrics.ascent(), total, metrics.ascent() + metrics.descent()),
                               m_dc.BkColor);
        m_painter.setFont(font);
        m_painter.setPen(m_dc.TextColor);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        double pos = x;
        const bool single = runs.size() == 1 || std::all_of(runs.begin(), runs.end(), [](const TGlyphRun& r) {
                                return r.Advance < 0;
                            });
        if (single) {
            QString all;
            for (const TGlyphRun& run : runs)
                all += run.Text;
            m_painter.drawText(QPointF(pos, y), all);
        } else {
            for (size_t i = 0; i < runs.size(); ++i) {
                m_painter.drawText(QPointF(pos, y), runs[i].Text);
                pos += advances[i];
            }
        }
        m_painter.restore();
        if (updateCp) {
            const QTransform inv = T.inverted();
            const QPointF end = origin + QTransform().rotate(angle).map(QPointF(total + x - (x < 0 ? x : 0), 0));
            m_dc.Current = inv.map(end);
        }
    }

    // Splits ANSI bytes into characters with their advances (one dx per byte).
    std::vector<TGlyphRun> AnsiRuns(std::span<const uint8_t> bytes, const std::vector<double>& dx)
    {
        std::vector<TGlyphRun> runs;
        const bool dbcs = m_dc.Font.Charset == 128 || m_dc.Font.Charset == 1;
        for (size_t i = 0; i < bytes.size();) {
            const size_t n = dbcs && IsSjisLeadByte(bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
            const std::string ch(reinterpret_cast<const char*>(bytes.data() + i), n);
            TGlyphRun run{DecodeAnsi(ch, m_dc.Font.Charset), -1};
            if (!dx.empty()) {
                run.Advance = 0;
                for (size_t k = i; k < i + n && k < dx.size(); ++k)
                    run.Advance += dx[k];
            }
            runs.push_back(run);
            i += n;
        }
        return runs;
    }

    std::vector<TGlyphRun> WideRuns(const QString& text, const std::vector<double>& dx)
    {
        std::vector<TGlyphRun> runs;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            TGlyphRun run{text.mid(i, n), -1};
            if (!dx.empty()) {
                run.Advance = 0;
                for (qsizetype k = i; k < i + n && size_t(k) < dx.size(); ++k)
                    run.Advance += dx[size_t(k)];
            }
            runs.push_back(run);
            i += n;
        }
        return runs;
    }

    // --- bitmaps -------------------------------------------------------------------------------
    // Draws source (top-down pixels of image) into the logical destination with a raster op.
    void Blit(QRectF dest, QImage image, QRectF source, uint32_t ropCode, double opacity = 1.0)
    {
        if (image.isNull() || m_inPath)
            return;
        source = source.intersected(QRectF(image.rect()));
        if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
            return;
        const QTransform T = Total();
        QPointF p0 = T.map(dest.topLeft()), p1 = T.map(dest.bottomRight());
        const bool mirrorX = T.type() <= QTransform::TxScale && p1.x() < p0.x();
        const bool mirrorY = T.type() <= QTransform::TxScale && p1.y() < p0.y();
        if (mirrorX || mirrorY) {
            image = image.mirrored(mirrorX, mirrorY);
            if (mirrorX)
                source.moveLeft(image.width() - source.right());
            if (mirrorY)
                source.moveTop(image.height() - source.bottom());
        }
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        switch (ropCode) {
        case rop::SRCCOPY: break;
        case rop::SRCAND:
            if (m_raster)
                mode = QPainter::RasterOp_SourceAndDestination;
            else
                image = KeyOut(image, qRgb(255, 255, 255));
            break;
        case rop::SRCPAINT:
        case rop::SRCINVERT:
            if (m_raster)
                mode = ropCode == rop::SRCPAINT ? QPainter::RasterOp_SourceOrDestination
                                                : QPainter::RasterOp_SourceXorDestination;
            else
                image = KeyOut(image, qRgb(0, 0, 0));
            break;
        case rop::NOTSRCCOPY:
            image.invertPixels();
            break;
        case rop::SRCERASE:
            if (m_raster)
                mode = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case rop::NOTSRCERASE:
            if (m_raster)
                mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        case rop::MERGEPAINT:
            if (m_raster)
                mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        default: break;
        }
        m_painter.save();
        m_painter.setWorldTransform(T * m_base);
        m_painter.setCompositionMode(mode);
        m_painter.setOpacity(opacity);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_dc.StretchMode == 4);
        const QRectF logical = dest.normalized();
        if (T.type() > QTransform::TxScale) {
            m_painter.drawImage(logical, image, source);
        } else {
            // Draw in target pixels so that mirroring and the clip stay exact.
            m_painter.setWorldTransform(m_base);
            m_painter.drawImage(QRectF(QPointF(std::min(p0.x(), p1.x()), std::min(p0.y(), p1.y())),
                                       QPointF(std::max(p0.x(), p1.x()), std::max(p0.y(), p1.y()))),
                                image, source);
        }
        m_painter.restore();
    }
    static QImage KeyOut(const QImage& image, QRgb key)
    {
        QImage out = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < out.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
        return out;
    }

    void PatBlt(QRectF dest, uint32_t ropCode)
    {
        if (m_inPath)
            return;
        const QPainterPath target = LogicalRect(dest.left(), dest.top(), dest.right(), dest.bottom());
        switch (ropCode) {
        case rop::PATCOPY: {
            const int saved = m_dc.Rop2;
            m_dc.Rop2 = 13;
            FillWith(target, m_dc.Brush);
            m_dc.Rop2 = saved;
            break;
        }
        case rop::BLACKNESS: m_painter.fillPath(target, Qt::black); break;
        case rop::WHITENESS: m_painter.fillPath(target, Qt::white); break;
        case rop::DSTINVERT:
        case rop::PATINVERT:
            if (m_raster) {
                m_painter.save();
                m_painter.setCompositionMode(ropCode == rop::DSTINVERT ? QPainter::RasterOp_NotDestination
                                                                       : QPainter::RasterOp_SourceXorDestination);
                m_painter.fillPath(target, ropCode == rop::DSTINVERT ? QColor(Qt::white) : m_dc.Brush.Color);
                m_painter.restore();
            }
            break;
        default: break;
        }
    }

    QImage RecordDib(const TRecordView& r, uint32_t offInfo, uint32_t cbInfo, uint32_t offBits, uint32_t cbBits,
                     uint32_t usage, bool alpha = false)
    {
        if (!r.Has(offInfo, cbInfo) || !r.Has(offBits, cbBits) || cbInfo == 0)
            return {};
        return DibToImage(r.Bytes(offInfo, cbInfo), r.Bytes(offBits, cbBits), alpha, &m_dc.Palette.Colors, usage);
    }

    // A BITMAPINFO followed by its bits, as WMF records and pattern brushes hold them.
    QImage PackedDib(std::span<const uint8_t> packed, uint32_t usage)
    {
        TRecordView v(packed.data(), packed.size());
        const uint32_t headerSize = v.U32(0);
        if (headerSize < 12 || headerSize > packed.size())
            return {};
        const bool core = headerSize < 40;
        const int bpp = core ? v.U16(10) : v.U16(14);
        const uint32_t compression = core ? 0 : v.U32(16);
        uint32_t colors = core ? 0 : v.U32(32);
        if (bpp <= 8 && (colors == 0 || colors > (1u << bpp)))
            colors = 1u << bpp;
        if (bpp > 8)
            colors = core ? 0 : std::min<uint32_t>(colors, 256);
        size_t table = size_t(colors) * (usage == 1 ? 2 : core ? 3 : 4);
        if ((compression == 3 || compression == 6) && headerSize == 40)
            table += compression == 6 ? 16 : 12;
        const size_t infoSize = headerSize + table;
        if (infoSize > packed.size())
            return {};
        return DibToImage(packed.subspan(0, infoSize), packed.subspan(infoSize), false, &m_dc.Palette.Colors, usage);
    }

    // Source rectangle of a DIB given bottom-up: y counted from the bottom row.
    static QRectF DibSource(const QImage& image, std::span<const uint8_t> info, double x, double y, double w, double h)
    {
        TRecordView v(info.data(), info.size());
        const bool topDown = v.U32(0) >= 40 && v.I32(8) < 0;
        if (!topDown)
            y = image.height() - y - h;
        return QRectF(x, y, w, h);
    }

    // --- EMF -----------------------------------------------------------------------------------
    std::vector<QPointF> Points32(const TRecordView& r, size_t offset, uint32_t count)
    {
        std::vector<QPointF> pts;
        if (!r.Has(offset, size_t(count) * 8))
            return pts;
        pts.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            pts.emplace_back(r.I32(offset + i * 8), r.I32(offset + i * 8 + 4));
        return pts;
    }
    std::vector<QPointF> Points16(const TRecordView& r, size_t offset, uint32_t count)
    {
        std::vector<QPointF> pts;
        if (!r.Has(offset, size_t(count) * 4))
            return pts;
        pts.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            pts.emplace_back(r.I16(offset + i * 4), r.I16(offset + i * 4 + 2));
        return pts;
    }
    std::vector<std::vector<QPointF>> PolyPolyPoints(const TRecordView& r, bool small)
    {
        std::vector<std::vector<QPointF>> polys;
        const uint32_t n = r.U32(24), total = r.U32(28);
        if (n > r.Size() / 4 || !r.Has(32, size_t(n) * 4))
            return polys;
        size_t offset = 32 + size_t(n) * 4;
        uint64_t sum = 0;
        for (uint32_t i = 0; i < n; ++i)
            sum += r.U32(32 + i * 4);
        if (sum != total || !r.Has(offset, size_t(sum) * (small ? 4 : 8)))
            return polys;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t count = r.U32(32 + i * 4);
            polys.push_back(small ? Points16(r, offset, count) : Points32(r, offset, count));
            offset += size_t(count) * (small ? 4 : 8);
        }
        return polys;
    }
    static QTransform XForm(const TRecordView& r, size_t o)
    {
        return QTransform(r.F32(o), r.F32(o + 4), r.F32(o + 8), r.F32(o + 12), r.F32(o + 16), r.F32(o + 20));
    }
    TPenObj LogPen(uint32_t style, int32_t width, uint32_t color)
    {
        TPenObj pen;
        pen.Style = style;
        pen.Width = std::abs(width);
        pen.Color = Color(color);
        return pen;
    }

    void Emf(uint32_t type, const TRecordView& r)
    {
        using namespace emf;
        switch (type) {
        case EMR_POLYBEZIER: Poly(Points32(r, 28, r.U32(24)), false, true); break;
        case EMR_POLYGON: Poly(Points32(r, 28, r.U32(24)), true); break;
        case EMR_POLYLINE: Poly(Points32(r, 28, r.U32(24)), false); break;
        case EMR_POLYBEZIERTO: PolyTo(Points32(r, 28, r.U32(24)), true); break;
        case EMR_POLYLINETO: PolyTo(Points32(r, 28, r.U32(24)), false); break;
        case EMR_POLYBEZIER16: Poly(Points16(r, 28, r.U32(24)), false, true); break;
        case EMR_POLYGON16: Poly(Points16(r, 28, r.U32(24)), true); break;
        case EMR_POLYLINE16: Poly(Points16(r, 28, r.U32(24)), false); break;
        case EMR_POLYBEZIERTO16: PolyTo(Points16(r, 28, r.U32(24)), true); break;
        case EMR_POLYLINETO16: PolyTo(Points16(r, 28, r.U32(24)), false); break;
        case EMR_POLYPOLYLINE: PolyPoly(PolyPolyPoints(r, false), false); break;
        case EMR_POLYPOLYGON: PolyPoly(PolyPolyPoints(r, false), true); break;
        case EMR_POLYPOLYLINE16: PolyPoly(PolyPolyPoints(r, true), false); break;
        case EMR_POLYPOLYGON16: PolyPoly(PolyPolyPoints(r, true), true); break;
        case EMR_POLYDRAW:
        case EMR_POLYDRAW16: {
            const uint32_t n = r.U32(24);
            const bool small = type == EMR_POLYDRAW16;
            const auto pts = small ? Points16(r, 28, n) : Points32(r, 28, n);
            const size_t typesAt = 28 + size_t(n) * (small ? 4 : 8);
            if (pts.size() != n || !r.Has(typesAt, n))
                break;
            for (uint32_t i = 0; i < n; ++i) {
                const uint8_t t = r.U8(typesAt + i);
                if ((t & 6) == 6) {
                    m_dc.Current = pts[i];
                } else if ((t & 6) == 2) {
                    PolyTo({pts[i]}, false);
                } else if ((t & 6) == 4 && i + 2 < n) {
                    PolyTo({pts[i], pts[i + 1], pts[i + 2]}, true);
                    i += 2;
                }
            }
            break;
        }
        case EMR_SETWINDOWEXTEX: m_dc.WinExt = QPointF(r.I32(8), r.I32(12)); break;
        case EMR_SETWINDOWORGEX: m_dc.WinOrg = QPointF(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTEXTEX: m_dc.VpExt = QPointF(r.I32(8), r.I32(12)); break;
        case EMR_SETVIEWPORTORGEX: m_dc.VpOrg = QPointF(r.I32(8), r.I32(12)); break;
        case EMR_SCALEVIEWPORTEXTEX:
        case EMR_SCALEWINDOWEXTEX: {
            const int32_t xn = r.I32(8), xd = r.I32(12), yn = r.I32(16), yd = r.I32(20);
            if (xd == 0 || yd == 0)
                break;
            QPointF& ext = type == EMR_SCALEVIEWPORTEXTEX ? m_dc.VpExt : m_dc.WinExt;
            ext = QPointF(ext.x() * xn / xd, ext.y() * yn / yd);
            break;
        }
        case EMR_SETMAPMODE: m_dc.MapMode = int(r.U32(8)); break;
        case EMR_SETBKMODE: m_dc.BkMode = int(r.U32(8)); break;
        case EMR_SETPOLYFILLMODE: m_dc.PolyFill = int(r.U32(8)); break;
        case EMR_SETROP2: m_dc.Rop2 = int(r.U32(8)); break;
        case EMR_SETSTRETCHBLTMODE: m_dc.StretchMode = int(r.U32(8)); break;
        case EMR_SETTEXTALIGN: m_dc.TextAlign = r.U32(8); break;
        case EMR_SETTEXTCOLOR: m_dc.TextColor = Color(r.U32(8)); break;
        case EMR_SETBKCOLOR: m_dc.BkColor = Color(r.U32(8)); break;
        case EMR_SETARCDIRECTION: m_dc.Clockwise = r.U32(8) == 2; break;
        case EMR_MOVETOEX:
            m_dc.Current = QPointF(r.I32(8), r.I32(12));
            if (m_inPath)
                m_path.moveTo(Map(m_dc.Current));
            break;
        case EMR_LINETO: PolyTo({QPointF(r.I32(8), r.I32(12))}, false); break;
        case EMR_SETPIXELV: {
            if (m_inPath)
                break;
            const QPointF p = Map(QPointF(r.I32(8), r.I32(12)));
            m_painter.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1), Color(r.U32(16)));
            break;
        }
        case EMR_OFFSETCLIPRGN:
            OffsetClip(r.I32(8), r.I32(12));
            break;
        case EMR_EXCLUDECLIPRECT: Combine(LogicalRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)), 4); break;
        case EMR_INTERSECTCLIPRECT: Combine(LogicalRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)), 1); break;
        case EMR_SAVEDC: SaveDc(); break;
        case EMR_RESTOREDC: RestoreDc(r.I32(8)); break;
        case EMR_SETWORLDTRANSFORM: m_dc.World = XForm(r, 8); break;
        case EMR_MODIFYWORLDTRANSFORM: {
            const QTransform x = XForm(r, 8);
            switch (r.U32(32)) {
            case 1: m_dc.World = QTransform(); break;
            case 2: m_dc.World = x * m_dc.World; break;
            case 3: m_dc.World = m_dc.World * x; break;
            case 4: m_dc.World = x; break;
            default: break;
            }
            break;
        }
        case EMR_SELECTOBJECT: {
            const uint32_t index = r.U32(8);
            if (index & StockObjectFlag)
                SelectStock(index & ~StockObjectFlag);
            else if (TObject* o = Object(index))
                Select(*o);
            break;
        }
        case EMR_DELETEOBJECT:
            Delete(r.U32(8));
            break;
        case EMR_CREATEPEN: Put(r.U32(8), LogPen(r.U32(12), r.I32(16), r.U32(24))); break;
        case EMR_EXTCREATEPEN: {
            TPenObj pen = LogPen(r.U32(28), r.I32(32), r.U32(40));
            pen.Extended = true;
            const uint32_t n = r.U32(48);
            if (n <= 16 && r.Has(52, size_t(n) * 4))
                for (uint32_t i = 0; i < n; ++i)
                    pen.Dashes.push_back(r.U32(52 + i * 4));
            if (r.U32(36) == 1)
                pen.Style = 5; // a hollow pen brush draws nothing
            Put(r.U32(8), pen);
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: Put(r.U32(8), TBrushObj{r.U32(12), Color(r.U32(16)), r.U32(20), {}}); break;
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            TBrushObj brush{5, Qt::black, 0, {}};
            brush.Pattern = RecordDib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12));
            if (type == EMR_CREATEMONOBRUSH && !brush.Pattern.isNull()) {
                // Monochrome patterns paint in the text and background colours.
                QImage p = brush.Pattern.convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < p.height(); ++y)
                    for (int x = 0; x < p.width(); ++x)
                        p.setPixel(x, y, qGray(p.pixel(x, y)) < 128 ? m_dc.TextColor.rgb() : m_dc.BkColor.rgb());
                brush.Pattern = p;
            }
            Put(r.U32(8), brush);
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            TFontObj font;
            font.Height = r.I32(12);
            font.Width = r.I32(16);
            font.Escapement = r.I32(20);
            font.Weight = r.I32(28);
            font.Italic = r.U8(32);
            font.Underline = r.U8(33);
            font.StrikeOut = r.U8(34);
            font.Charset = r.U8(35);
            for (int i = 0; i < 32; ++i) {
                const char16_t c = r.U16(40 + i * 2);
                if (c == 0)
                    break;
                font.Face.append(QChar(c));
            }
            Put(r.U32(8), font);
            break;
        }
        case EMR_CREATEPALETTE:
        case EMR_SETPALETTEENTRIES: {
            const bool create = type == EMR_CREATEPALETTE;
            TObject* slot = Slot(r.U32(8));
            if (!slot)
                break;
            const uint32_t start = create ? 0 : r.U32(12);
            const uint32_t count = create ? r.U16(14) : r.U32(16);
            const size_t at = create ? 16 : 20;
            if (count > 4096 || start > 4096 || !r.Has(at, size_t(count) * 4))
                break;
            TPaletteObj palette;
            if (auto* old = std::get_if<TPaletteObj>(slot))
                palette = *old;
            if (create)
                palette.Colors.clear();
            while (palette.Colors.size() < qsizetype(start + count))
                palette.Colors.push_back(qRgb(0, 0, 0));
            for (uint32_t i = 0; i < count; ++i)
                palette.Colors[start + i] = qRgb(r.U8(at + i * 4), r.U8(at + i * 4 + 1), r.U8(at + i * 4 + 2));
            *slot = palette;
            break;
        }
        case EMR_SELECTPALETTE: {
            const uint32_t index = r.U32(8);
            if (index & StockObjectFlag)
                m_dc.Palette = TPaletteObj{};
            else if (TObject* o = Object(index); o && std::holds_alternative<TPaletteObj>(*o))
                m_dc.Palette = std::get<TPaletteObj>(*o);
            break;
        }
        case EMR_ANGLEARC: {
            const QPointF c(r.I32(8), r.I32(12));
            const double radius = r.U32(16), start = r.F32(20), sweep = r.F32(24);
            if (radius > 1e7 || !std::isfinite(start) || !std::isfinite(sweep))
                break;
            const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
            QPainterPath p;
            p.moveTo(m_dc.Current);
            p.arcTo(box, start, std::clamp(sweep, -3600.0, 3600.0));
            const QPainterPath target = Total().map(p);
            if (m_inPath)
                m_path.addPath(target);
            else
                Stroke(target);
            m_dc.Current = p.currentPosition();
            break;
        }
        case EMR_ELLIPSE:
            BoxFigure(r.I32(8), r.I32(12), r.I32(16), r.I32(20), true, [](const QRectF& b) {
                QPainterPath p;
                p.addEllipse(b);
                return p;
            });
            break;
        case EMR_RECTANGLE:
            BoxFigure(r.I32(8), r.I32(12), r.I32(16), r.I32(20), true, [](const QRectF& b) {
                QPainterPath p;
                p.addRect(b);
                return p;
            });
            break;
        case EMR_ROUNDRECT: {
            const double cw = r.I32(24), ch = r.I32(28);
            const QTransform T = Total();
            const double sx = std::abs(T.m11()) + std::abs(T.m21()), sy = std::abs(T.m22()) + std::abs(T.m12());
            const bool device = T.type() <= QTransform::TxScale;
            BoxFigure(r.I32(8), r.I32(12), r.I32(16), r.I32(20), true, [&](const QRectF& b) {
                QPainterPath p;
                p.addRoundedRect(b, std::abs(cw) / 2 * (device ? sx : 1), std::abs(ch) / 2 * (device ? sy : 1));
                return p;
            });
            break;
        }
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
            Arcs(r.I32(8), r.I32(12), r.I32(16), r.I32(20), QPointF(r.I32(24), r.I32(28)),
                 QPointF(r.I32(32), r.I32(36)), type == EMR_ARC ? 0 : type == EMR_CHORD ? 1 : 2);
            break;
        case EMR_ARCTO: {
            const QPainterPath arc = ArcPath(r.I32(8), r.I32(12), r.I32(16), r.I32(20), QPointF(r.I32(24), r.I32(28)),
                                             QPointF(r.I32(32), r.I32(36)), 0);
            if (arc.isEmpty())
                break;
            QPainterPath p;
            p.moveTo(m_dc.Current);
            p.lineTo(arc.elementAt(0).x, arc.elementAt(0).y);
            p.connectPath(arc);
            const QPainterPath target = Total().map(p);
            if (m_inPath)
                m_path.connectPath(target);
            else
                Stroke(target);
            m_dc.Current = arc.currentPosition();
            break;
        }
        case EMR_BEGINPATH:
            m_inPath = true;
            m_path = QPainterPath();
            break;
        case EMR_ENDPATH: m_inPath = false; break;
        case EMR_ABORTPATH:
            m_inPath = false;
            m_path = QPainterPath();
            break;
        case EMR_CLOSEFIGURE:
            if (m_path.elementCount() > 0)
                m_path.closeSubpath();
            break;
        case EMR_FILLPATH:
        case EMR_STROKEANDFILLPATH:
        case EMR_STROKEPATH:
            if (m_inPath)
                break;
            if (type != EMR_STROKEPATH)
                FillWith(m_path, m_dc.Brush);
            if (type != EMR_FILLPATH)
                Stroke(m_path);
            m_path = QPainterPath();
            break;
        case EMR_WIDENPATH: {
            QPainterPathStroker stroker(MakePen());
            stroker.setWidth(std::max(1.0, m_dc.Pen.Width * Scale()));
            m_path = stroker.createStroke(m_path);
            break;
        }
        case EMR_SELECTCLIPPATH: {
            QPainterPath path = m_path;
            path.setFillRule(m_dc.PolyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
            Combine(path, int(r.U32(8)));
            m_path = QPainterPath();
            break;
        }
        case EMR_EXTSELECTCLIPRGN: {
            const uint32_t size = r.U32(8), mode = r.U32(12);
            if (size == 0) {
                if (mode == 5)
                    ResetClip();
                break;
            }
            if (auto path = RegionData(r, 16, size, m_toTarget))
                Combine(*path, int(mode));
            break;
        }
        case EMR_FILLRGN:
        case EMR_PAINTRGN:
        case EMR_FRAMERGN: {
            const uint32_t size = r.U32(24);
            const size_t at = type == EMR_FILLRGN ? 32 : type == EMR_FRAMERGN ? 40 : 28;
            auto path = RegionData(r, at, size, m_toTarget);
            if (!path || m_inPath)
                break;
            TBrushObj brush = m_dc.Brush;
            if (type != EMR_PAINTRGN) {
                TObject* o = Object(r.U32(28));
                if (r.U32(28) & StockObjectFlag) {
                    const TBrushObj saved = m_dc.Brush;
                    SelectStock(r.U32(28) & ~StockObjectFlag);
                    brush = m_dc.Brush;
                    m_dc.Brush = saved;
                } else if (o && std::holds_alternative<TBrushObj>(*o)) {
                    brush = std::get<TBrushObj>(*o);
                } else {
                    break;
                }
            }
            if (type == EMR_FRAMERGN) {
                FrameRegion(*path, r.I32(32), r.I32(36), brush);
            } else {
                FillWith(*path, brush);
            }
            break;
        }
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT: {
            const QRectF dest(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
            const uint32_t ropCode = r.U32(40);
            const uint32_t cbInfo = r.U32(88);
            if (cbInfo == 0) {
                if (type == EMR_BITBLT || type == EMR_STRETCHBLT)
                    PatBlt(dest, ropCode);
                break;
            }
            const bool alpha = type == EMR_ALPHABLEND && ((ropCode >> 24) & 1);
            QImage image = RecordDib(r, r.U32(84), cbInfo, r.U32(92), r.U32(96), r.U32(80), alpha);
            if (image.isNull())
                break;
            const QTransform x = XForm(r, 52);
            double sx = r.I32(44), sy = r.I32(48);
            double sw = type == EMR_BITBLT ? dest.width() : r.I32(100);
            double sh = type == EMR_BITBLT ? dest.height() : r.I32(104);
            if (x.m11() != 0 && x.m22() != 0 && std::isfinite(x.m11()) && std::isfinite(x.m22())) {
                const QRectF s = x.mapRect(QRectF(sx, sy, sw, sh));
                sx = s.left(), sy = s.top(), sw = s.width(), sh = s.height();
            }
            const QRectF source(sx, sy, sw, sh);
            if (type == EMR_ALPHABLEND) {
                Blit(dest, image, source, rop::SRCCOPY, ((ropCode >> 16) & 0xFF) / 255.0);
            } else if (type == EMR_TRANSPARENTBLT) {
                Blit(dest, KeyOut(image, Color(ropCode).rgb()), source, rop::SRCCOPY);
            } else {
                Blit(dest, image, source, ropCode);
            }
            break;
        }
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE: {
            const bool stretch = type == EMR_STRETCHDIBITS;
            const uint32_t offInfo = r.U32(48), cbInfo = r.U32(52);
            const QImage image = RecordDib(r, offInfo, cbInfo, r.U32(56), r.U32(60), r.U32(64));
            if (image.isNull())
                break;
            const double sw = r.I32(40), sh = r.I32(44);
            const QRectF dest(r.I32(24), r.I32(28), stretch ? r.I32(72) : sw, stretch ? r.I32(76) : sh);
            const QRectF source = DibSource(image, r.Bytes(offInfo, cbInfo), r.I32(32), r.I32(36), sw, sh);
            Blit(dest, image, source, stretch ? r.U32(68) : rop::SRCCOPY);
            break;
        }
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            const uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
            if (n > r.Size() || (options & 0x10)) // glyph indices have no characters to draw
                break;
            const bool wide = type == EMR_EXTTEXTOUTW;
            const auto bytes = r.Bytes(offString, size_t(n) * (wide ? 2 : 1));
            if (bytes.size() != size_t(n) * (wide ? 2 : 1))
                break;
            std::vector<double> dx;
            if (offDx != 0 && r.Has(offDx, size_t(n) * 4))
                for (uint32_t i = 0; i < n; ++i)
                    dx.push_back(r.I32(offDx + i * 4));
            std::optional<QRectF> rect;
            if (options & 6)
                rect = QRectF(QPointF(r.I32(56), r.I32(60)), QPointF(r.I32(64), r.I32(68)));
            const QPointF ref(r.I32(36), r.I32(40));
            if (wide) {
                QString text;
                for (uint32_t i = 0; i < n; ++i)
                    text.append(QChar(char16_t(bytes[i * 2] | (bytes[i * 2 + 1] << 8))));
                Text(ref, WideRuns(text, dx), options, rect);
            } else {
                Text(ref, AnsiRuns(bytes, dx), options, rect);
            }
            break;
        }
        default: break; // comments, colour management, flood fills and the like
        }
    }

    // --- WMF -----------------------------------------------------------------------------------
    void Wmf(uint16_t function, const TRecordView& r)
    {
        using namespace wmf;
        auto P = [&](int i) -> double { return r.I16(6 + size_t(i) * 2); };
        switch (function) {
        case META_SETBKCOLOR: m_dc.BkColor = Color(r.U32(6)); break;
        case META_SETTEXTCOLOR: m_dc.TextColor = Color(r.U32(6)); break;
        case META_SETBKMODE: m_dc.BkMode = r.U16(6); break;
        case META_SETROP2: m_dc.Rop2 = r.U16(6); break;
        case META_SETPOLYFILLMODE: m_dc.PolyFill = r.U16(6); break;
        case META_SETSTRETCHBLTMODE: m_dc.StretchMode = r.U16(6); break;
        case META_SETTEXTALIGN: m_dc.TextAlign = r.U16(6); break;
        case META_SETWINDOWORG: m_dc.WinOrg = QPointF(P(1), P(0)); break;
        case META_SETWINDOWEXT:
            if (P(0) != 0 && P(1) != 0)
                m_dc.WinExt = QPointF(P(1), P(0));
            break;
        case META_OFFSETWINDOWORG: m_dc.WinOrg += QPointF(P(1), P(0)); break;
        case META_SCALEWINDOWEXT:
            if (P(0) != 0 && P(2) != 0 && P(1) != 0 && P(3) != 0)
                m_dc.WinExt = QPointF(m_dc.WinExt.x() * P(3) / P(2), m_dc.WinExt.y() * P(1) / P(0));
            break;
        case META_MOVETO: m_dc.Current = QPointF(P(1), P(0)); break;
        case META_LINETO: PolyTo({QPointF(P(1), P(0))}, false); break;
        case META_EXCLUDECLIPRECT: Combine(LogicalRect(P(3), P(2), P(1), P(0)), 4); break;
        case META_INTERSECTCLIPRECT: Combine(LogicalRect(P(3), P(2), P(1), P(0)), 1); break;
        case META_OFFSETCLIPRGN:
            OffsetClip(P(1), P(0));
            break;
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            Arcs(P(7), P(6), P(5), P(4), QPointF(P(3), P(2)), QPointF(P(1), P(0)),
                 function == META_ARC ? 0 : function == META_CHORD ? 1 : 2);
            break;
        case META_ELLIPSE:
            BoxFigure(P(3), P(2), P(1), P(0), true, [](const QRectF& b) {
                QPainterPath p;
                p.addEllipse(b);
                return p;
            });
            break;
        case META_RECTANGLE:
            BoxFigure(P(3), P(2), P(1), P(0), true, [](const QRectF& b) {
                QPainterPath p;
                p.addRect(b);
                return p;
            });
            break;
        case META_ROUNDRECT: {
            const QTransform T = Total();
            const double cw = std::abs(P(1) * T.m11()) / 2, ch = std::abs(P(0) * T.m22()) / 2;
            BoxFigure(P(5), P(4), P(3), P(2), true, [&](const QRectF& b) {
                QPainterPath p;
                p.addRoundedRect(b, cw, ch);
                return p;
            });
            break;
        }
        case META_PATBLT: PatBlt(QRectF(P(5), P(4), P(3), P(2)), r.U32(6)); break;
        case META_SAVEDC: SaveDc(); break;
        case META_RESTOREDC: RestoreDc(int32_t(P(0))); break;
        case META_SETPIXEL: {
            const QPointF p = Map(QPointF(P(3), P(2)));
            m_painter.fillRect(QRectF(std::floor(p.x()), std::floor(p.y()), 1, 1), Color(r.U32(6)));
            break;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            const uint16_t n = r.U16(6);
            Poly(Points16(r, 8, n), function == META_POLYGON);
            break;
        }
        case META_POLYPOLYGON: {
            const uint16_t n = r.U16(6);
            if (!r.Has(8, size_t(n) * 2))
                break;
            size_t offset = 8 + size_t(n) * 2;
            std::vector<std::vector<QPointF>> polys;
            for (uint16_t i = 0; i < n; ++i) {
                const uint16_t count = r.U16(8 + size_t(i) * 2);
                if (!r.Has(offset, size_t(count) * 4))
                    return;
                polys.push_back(Points16(r, offset, count));
                offset += size_t(count) * 4;
            }
            PolyPoly(polys, true);
            break;
        }
        case META_SELECTOBJECT:
        case META_SELECTPALETTE:
            if (TObject* o = Object(r.U16(6)))
                Select(*o);
            break;
        case META_SELECTCLIPREGION: {
            TObject* o = Object(r.U16(6));
            if (o && std::holds_alternative<TRegionObj>(*o))
                Select(*o);
            else
                ResetClip();
            break;
        }
        case META_DELETEOBJECT:
            Delete(r.U16(6));
            break;
        case META_CREATEPENINDIRECT: PutWmf(LogPen(r.U16(6), r.I16(8), r.U32(12))); break;
        case META_CREATEBRUSHINDIRECT: PutWmf(TBrushObj{r.U16(6), Color(r.U32(8)), r.U16(12), {}}); break;
        case META_CREATEFONTINDIRECT: {
            TFontObj font;
            font.Height = r.I16(6);
            font.Width = r.I16(8);
            font.Escapement = r.I16(10);
            font.Weight = r.I16(14);
            font.Italic = r.U8(16);
            font.Underline = r.U8(17);
            font.StrikeOut = r.U8(18);
            font.Charset = r.U8(19);
            std::string face;
            for (size_t i = 24; i < 56 && r.Has(i, 1) && r.U8(i) != 0; ++i)
                face.push_back(char(r.U8(i)));
            font.Face = DecodeAnsi(face, 128);
            PutWmf(font);
            break;
        }
        case META_CREATEPALETTE: {
            const uint16_t n = r.U16(8);
            TPaletteObj palette;
            if (r.Has(10, size_t(n) * 4))
                for (uint16_t i = 0; i < n; ++i)
                    palette.Colors.push_back(qRgb(r.U8(10 + i * 4), r.U8(11 + i * 4), r.U8(12 + i * 4)));
            PutWmf(palette);
            break;
        }
        case META_DIBCREATEPATTERNBRUSH: {
            TBrushObj brush{5, Qt::black, 0, {}};
            if (r.Size() > 10)
                brush.Pattern = PackedDib(r.Bytes(10, r.Size() - 10), r.U16(8));
            PutWmf(brush);
            break;
        }
        case META_CREATEPATTERNBRUSH: PutWmf(TBrushObj{0, Gray(0x80), 0, {}}); break;
        case META_CREATEREGION: PutWmf(WmfRegion(r)); break;
        case META_FILLREGION:
        case META_FRAMEREGION:
        case META_PAINTREGION: {
            TObject* region = Object(r.U16(6));
            if (!region || !std::holds_alternative<TRegionObj>(*region))
                break;
            const QPainterPath path = Total().map(std::get<TRegionObj>(*region).Path);
            TBrushObj brush = m_dc.Brush;
            if (function != META_PAINTREGION) {
                TObject* b = Object(r.U16(8));
                if (!b || !std::holds_alternative<TBrushObj>(*b))
                    break;
                brush = std::get<TBrushObj>(*b);
            }
            if (function == META_FRAMEREGION) {
                FrameRegion(path, P(3), P(2), brush);
            } else {
                FillWith(path, brush);
            }
            break;
        }
        case META_TEXTOUT: {
            const uint16_t n = r.U16(6);
            const size_t padded = (size_t(n) + 1) & ~size_t(1);
            const auto bytes = r.Bytes(8, n);
            if (bytes.size() != n || !r.Has(8 + padded, 4))
                break;
            Text(QPointF(r.I16(8 + padded + 2), r.I16(8 + padded)), AnsiRuns(bytes, {}), 0, std::nullopt);
            break;
        }
        case META_EXTTEXTOUT: {
            const QPointF ref(P(1), P(0));
            const uint16_t n = r.U16(10), options = r.U16(12);
            size_t at = 14;
            std::optional<QRectF> rect;
            if (options & 6) {
                rect = QRectF(QPointF(r.I16(14), r.I16(16)), QPointF(r.I16(18), r.I16(20)));
                at = 22;
            }
            const auto bytes = r.Bytes(at, n);
            if (bytes.size() != n)
                break;
            std::vector<double> dx;
            const size_t dxAt = at + ((size_t(n) + 1) & ~size_t(1));
            if (r.Has(dxAt, size_t(n) * 2))
                for (uint16_t i = 0; i < n; ++i)
                    dx.push_back(r.I16(dxAt + i * 2));
            Text(ref, AnsiRuns(bytes, dx), options, rect);
            break;
        }
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT: {
            const bool stretch = function == META_DIBSTRETCHBLT;
            const bool noBitmap = r.Size() / 2 == size_t((function >> 8) + 3);
            const uint32_t ropCode = r.U32(6);
            if (noBitmap) {
                // Without a bitmap: rop, source fields, a reserved word, then the destination.
                const int d = stretch ? 5 : 3;
                PatBlt(QRectF(P(d + 5), P(d + 4), P(d + 3), P(d + 2)), ropCode);
                break;
            }
            // rop (2 words), [srcH, srcW,] ySrc, xSrc, destH, destW, yDst, xDst, DIB
            const int s = stretch ? 2 : 0;
            const double srcH = stretch ? P(2) : 0, srcW = stretch ? P(3) : 0;
            const double ySrc = P(2 + s), xSrc = P(3 + s);
            const double h = P(4 + s), w = P(5 + s), y = P(6 + s), x = P(7 + s);
            const size_t dibAt = 6 + size_t(8 + s) * 2;
            if (r.Size() <= dibAt)
                break;
            const QImage image = PackedDib(r.Bytes(dibAt, r.Size() - dibAt), 0);
            Blit(QRectF(x, y, w, h), image, QRectF(xSrc, ySrc, stretch ? srcW : w, stretch ? srcH : h), ropCode);
            break;
        }
        case META_STRETCHDIB:
        case META_SETDIBTODEV: {
            const bool stretch = function == META_STRETCHDIB;
            // STRETCHDIB: rop(2), usage, srcH, srcW, ySrc, xSrc, destH, destW, yDst, xDst, DIB
            // SETDIBTODEV: usage, scanCount, startScan, ySrc, xSrc, height, width, yDst, xDst, DIB
            const size_t dibAt = stretch ? 28 : 24;
            if (r.Size() <= dibAt)
                break;
            const auto packed = r.Bytes(dibAt, r.Size() - dibAt);
            const uint16_t usage = stretch ? r.U16(10) : r.U16(6);
            const QImage image = PackedDib(packed, usage);
            if (image.isNull())
                break;
            if (stretch) {
                const QRectF source = DibSource(image, packed, P(6), P(5), P(4), P(3));
                Blit(QRectF(P(10), P(9), P(8), P(7)), image, source, r.U32(6));
            } else {
                const QRectF source = DibSource(image, packed, P(4), P(3), P(6), P(5));
                Blit(QRectF(P(8), P(7), P(6), P(5)), image, source, rop::SRCCOPY);
            }
            break;
        }
        default: break; // escapes, palettes' animation, flood fills and old device bitmaps
        }
    }

    TObject WmfRegion(const TRecordView& r)
    {
        TRegionObj region;
        const int16_t scans = r.I16(16);
        size_t at = 28;
        for (int16_t s = 0; s < scans && r.Has(at, 6); ++s) {
            const uint16_t count = r.U16(at);
            const double top = r.I16(at + 2), bottom = r.I16(at + 4);
            if (!r.Has(at + 6, size_t(count) * 2 + 2))
                break;
            for (uint16_t k = 0; k + 1 < count; k += 2) {
                const double left = r.I16(at + 6 + size_t(k) * 2), right = r.I16(at + 8 + size_t(k) * 2);
                region.Path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
            }
            at += 6 + size_t(count) * 2 + 2;
        }
        region.Path.setFillRule(Qt::WindingFill);
        return region;
    }

    QPainter& m_painter;
    const TWinMetafile& m_mf;
    TMetafilePlayOptions m_options;
    bool m_enhanced = false;
    bool m_raster = false;
    double m_pxPerMmX = 96 / 25.4, m_pxPerMmY = 96 / 25.4;
    QTransform m_base;
    QTransform m_toTarget;
    QPainterPath m_everything;
    TDc m_dc;
    std::vector<TDc> m_stack;
    int m_droppedSaves = 0;
    uint32_t m_handleCount = 0;
    std::unordered_map<uint32_t, TObject> m_objects;
    uint32_t m_lowestFreeWmf = 0;
    bool m_inPath = false;
    QPainterPath m_path;
};

} // namespace

void PlayMetafile(QPainter& painter, const TWinMetafile& metafile, const QRectF& dest, const TMetafilePlayOptions& options)
{
    if (metafile.Empty() || dest.width() == 0 || dest.height() == 0)
        return;
    TPlayer player(painter, metafile, dest, options);
    player.Play();
}

QImage RenderMetafile(const TWinMetafile& metafile, const QSize& size, const QColor& background,
                      const TMetafilePlayOptions& options)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    PlayMetafile(painter, metafile, QRectF(QPointF(0, 0), QSizeF(size)), options);
    return image;
}
