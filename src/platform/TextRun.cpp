#include "platform/TextRun.h"

#include "platform/Canvas.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Synthetic italic slant, as the platform slants faces without an italic.
constexpr qreal ItalicShear = -0.2;

// The larger of the two lengths a unit square's sides take on the device.
qreal AxisScale(const QTransform& t)
{
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

// A PDF or printer engine keeps glyphs as text; every other engine rasterises them.
bool WritesText(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// The largest em on the device that glyphs are drawn at as glyphs: as text up to the size of
// the page, beyond which no viewer shows text; rasterised within the bitmap budget.
qreal LargestGlyphEm(const QPainter& painter, const QRectF& area)
{
    if (WritesText(painter))
        return area.isEmpty() ? std::numeric_limits<qreal>::max() : std::max(area.width(), area.height());
    return TTextRun::MaxBitmapEm;
}

// A square around a glyph's origin that holds whatever the glyph can ink.
QRectF ReachOf(QPointF origin, qreal reach)
{
    return QRectF(origin.x() - reach, origin.y() - reach, 2 * reach, 2 * reach);
}

} // namespace

TTextRun::TPart& TTextRun::PartFor(TPartKind kind, const TFontFace& face)
{
    if (m_parts.empty() || m_parts.back().Kind != kind || m_parts.back().Face != &face) {
        m_parts.emplace_back();
        m_parts.back().Kind = kind;
        m_parts.back().Face = &face;
    }
    return m_parts.back();
}

void TTextRun::AddGlyph(TPart& part, uint32_t glyph, QPointF position)
{
    // The italic frame is sheared: the position is given before the shear.
    if (m_font.m_request.Italic)
        position.rx() -= ItalicShear * position.y();
    part.Glyphs.append(glyph);
    part.Positions.append(position);
}

qreal TTextRun::Bolden() const
{
    // Synthetic bold: the glyphs once more, a little along the run.
    return m_font.m_request.Bold ? std::max<qreal>(1, m_font.m_ppem / 32) : 0;
}

void TTextRun::Add(QPointF origin, const std::vector<TTextChar>& chars)
{
    const TTextFont& f = m_font;
    if (!f.m_face || f.m_ppem <= 0)
        return;
    const qreal scaleX = f.m_scaleX;
    qreal pen = origin.x();
    for (const TTextChar& ch : chars) {
        if (ch.Code == TTextChar::None)
            continue;
        const TFontFace& face = f.FaceFor(ch);
        if (const TVerticalGlyph* upright = f.UprightForm(face, ch)) {
            // A quarter turn back, so the glyph stands upright across the run; the run's width
            // scale then applies along the column.
            const qreal k = f.m_ppem / face.UnitsPerEm();
            const QPointF at(-f.m_cell / 2.0 + upright->OffsetX * k, upright->OffsetY * k);
            AddGlyph(PartFor(TPartKind::Upright, face), upright->Glyph, at + QPointF(-origin.y(), pen / scaleX));
        } else {
            AddGlyph(PartFor(TPartKind::Lying, face), face.Char(ch.Code).Glyph, QPointF(pen / scaleX, origin.y()));
        }
        pen += f.Advance(ch);
    }
    if (f.m_request.Underline && pen > origin.x()) {
        const QRawFont& raw = f.RawFor(*f.m_face);
        const qreal thickness = std::max<qreal>(1, raw.lineThickness() * f.RawScale());
        const qreal y = origin.y() + f.Ascent() + std::max<qreal>(1, raw.underlinePosition() * f.RawScale());
        m_parts.emplace_back();
        m_parts.back().Kind = TPartKind::Underline;
        m_parts.back().Underline = QRectF(origin.x(), y, pen - origin.x(), thickness);
    }
}

QTransform TTextRun::FrameOf(const TPart& part, const QTransform& run) const
{
    QTransform frame = run;
    if (part.Kind == TPartKind::Upright) {
        frame.rotate(-90);
        frame.scale(1, m_font.m_scaleX);
    } else {
        frame.translate(0, m_font.Ascent());
        frame.scale(m_font.m_scaleX, 1);
    }
    if (m_font.m_request.Italic)
        frame.shear(ItalicShear, 0);
    return frame;
}

QRectF TTextRun::InkBounds(const QTransform& frame) const
{
    QRectF bounds;
    for (const TPart& part : m_parts) {
        if (part.Kind == TPartKind::Underline) {
            bounds |= frame.mapRect(part.Underline);
            continue;
        }
        const qreal k = m_font.m_ppem / part.Face->UnitsPerEm();
        QRectF ink;
        for (qsizetype i = 0; i < part.Glyphs.size(); ++i) {
            const QRectF box = part.Face->InkBox(part.Glyphs[i]);
            ink |= QRectF(part.Positions[i] + box.topLeft() * k, box.size() * k);
        }
        bounds |= FrameOf(part, frame).mapRect(ink.adjusted(0, 0, Bolden(), 0));
    }
    return bounds;
}

void TTextRun::Draw(QPainter& painter, const QTransform& frame) const
{
    if (m_parts.empty())
        return;
    const QTransform base = painter.transform();
    const QTransform device = painter.combinedTransform();
    for (const TPart& part : m_parts) {
        if (part.Kind != TPartKind::Underline) {
            const QTransform partFrame = FrameOf(part, frame);
            DrawGlyphs(painter, part, partFrame, base, partFrame * device);
        } else {
            painter.setTransform(frame * base);
            painter.fillRect(part.Underline, painter.pen().color());
        }
    }
    if (painter.transform() != base)
        painter.setTransform(base);
}

void TTextRun::DrawGlyphs(QPainter& painter, const TPart& part, const QTransform& frame, const QTransform& base,
                          const QTransform& toDevice) const
{
    const QRectF area = DevicePixelArea(painter);
    const qreal reach = 2 * m_font.m_ppem + Bolden();
    QRectF bounds;
    for (const QPointF& p : part.Positions)
        bounds |= ReachOf(p, reach);
    const QRectF shown = toDevice.mapRect(bounds);
    if (!area.isEmpty() && !shown.intersects(area))
        return;
    if (m_font.m_ppem * AxisScale(toDevice) > LargestGlyphEm(painter, area)) {
        painter.setTransform(frame * base);
        DrawOutlines(painter, part, toDevice);
        return;
    }
    // Glyphs are culled one by one only where the part reaches past the device.
    const bool cull = !area.isEmpty() && !area.contains(shown);
    const qreal rawScale = m_font.RawScale();
    QGlyphRun run;
    run.setRawFont(m_font.RawFor(*part.Face));
    if (!cull && rawScale == 1) {
        run.setGlyphIndexes(part.Glyphs);
        run.setPositions(part.Positions);
    } else {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (qsizetype i = 0; i < part.Glyphs.size(); ++i) {
            if (cull && !toDevice.mapRect(ReachOf(part.Positions[i], reach)).intersects(area))
                continue;
            glyphs.append(part.Glyphs[i]);
            positions.append(part.Positions[i] / rawScale);
        }
        if (glyphs.isEmpty())
            return;
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
    }
    // A part that is only moved goes to a printer or PDF at its offset, with no transform of
    // its own; rasterised glyphs keep the frame, which places them exactly as drawn alone.
    QPointF at;
    if (WritesText(painter) && frame.type() <= QTransform::TxTranslate && rawScale == 1) {
        at = QPointF(frame.dx(), frame.dy());
        if (painter.transform() != base)
            painter.setTransform(base);
    } else {
        painter.setTransform(frame * base);
        if (rawScale != 1)
            painter.scale(rawScale, rawScale);
    }
    painter.drawGlyphRun(at, run);
    if (const qreal bolden = Bolden(); bolden > 0)
        painter.drawGlyphRun(at + QPointF(bolden / rawScale, 0), run);
}

void TTextRun::DrawOutlines(QPainter& painter, const TPart& part, const QTransform& toDevice) const
{
    // Outlines come in design units; the painter's transform takes them to the device, whose
    // own clipping keeps coordinates far outside it from costing anything.
    const QRectF area = DevicePixelArea(painter);
    const qreal k = m_font.m_ppem / part.Face->UnitsPerEm();
    const QColor color = painter.pen().color();
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i < part.Glyphs.size(); ++i) {
        const QPointF at = part.Positions[i];
        const QTransform place(k, 0, 0, k, at.x(), at.y());
        const QPainterPath outline = place.map(part.Face->Outline(part.Glyphs[i]));
        if (!area.isEmpty() && !toDevice.mapRect(outline.boundingRect()).intersects(area))
            continue;
        painter.fillPath(outline, color);
        if (const qreal bolden = Bolden(); bolden > 0)
            painter.fillPath(outline.translated(bolden, 0), color);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}
