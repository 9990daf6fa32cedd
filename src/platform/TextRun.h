#pragma once
// Characters of one font placed along lines of text, possibly by many calls, and drawn at once:
// consecutive glyphs of one face and one orientation become one glyph run, so a printer or PDF
// gets one text object with one graphics state for them instead of one per character. Glyphs
// are drawn in the order they were placed, each where drawing it alone would put it.
//
// What reaches the glyph rasteriser stays within a budget: a glyph larger on the device than
// MaxBitmapEm pixels is filled as its outline, and a glyph wholly outside the device is not
// drawn at all.

#include "platform/FontMetrics.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

class QPainter;

class TTextRun {
public:
    // The largest em, in device pixels, that glyphs are rasterised as bitmaps at.
    static constexpr qreal MaxBitmapEm = 256;

    // The font must outlive the run.
    explicit TTextRun(const TTextFont& font) : m_font(font) {}

    bool IsEmpty() const { return m_parts.empty(); }
    void Clear() { m_parts.clear(); }

    // Places the characters with the top-left corner of the first one's cell at origin, in the
    // run's frame (the run advancing along +x, the cell extending along +y).
    void Add(QPointF origin, const std::vector<TTextChar>& chars);

    // Draws in the pen's colour; frame takes the run's frame to the painter's. A part that is
    // only moved reaches a PDF or printer at its offset, with no transform of its own. The
    // painter's transform is as before afterwards.
    void Draw(QPainter& painter, const QTransform& frame = QTransform()) const;
    // A rectangle in the painter's frame that holds every pixel the run inks.
    QRectF InkBounds(const QTransform& frame = QTransform()) const;

private:
    enum class TPartKind { Lying, Upright, Underline };
    // Glyphs of one face and orientation, or one underline.
    struct TPart {
        TPartKind Kind = TPartKind::Lying;
        const TFontFace* Face = nullptr;
        QList<quint32> Glyphs;
        QList<QPointF> Positions; // in the part's frame (FrameOf)
        QRectF Underline;         // in the run's frame
    };

    TPart& PartFor(TPartKind kind, const TFontFace& face);
    void AddGlyph(TPart& part, uint32_t glyph, QPointF position);
    qreal Bolden() const;
    QTransform FrameOf(const TPart& part, const QTransform& run) const;
    // Draws one part whose frame is frame, relative to the painter's transform base; toDevice
    // takes the part's frame to the device.
    void DrawGlyphs(QPainter& painter, const TPart& part, const QTransform& frame, const QTransform& base,
                    const QTransform& toDevice) const;
    void DrawOutlines(QPainter& painter, const TPart& part, const QTransform& toDevice) const;

    const TTextFont& m_font;
    std::vector<TPart> m_parts;
};
