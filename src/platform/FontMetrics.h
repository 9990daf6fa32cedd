#pragma once
// Fonts sized the way the designs' Windows fonts are: a negative height is the em height, a
// positive one the cell height (the font's win ascent plus win descent); a non-zero width is
// the average character width, applied as a horizontal scale. Metrics come from the font
// file's own tables, so measuring does not depend on the screen or on hinting.
//
// Vertical forms ("@" faces): double-byte characters stand upright, shaped through HarfBuzz
// with the font's vertical substitutions; single-byte characters keep lying along the run.

#include <QPointF>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class THarfBuzzShaper;
struct TVerticalGlyph;

// One installed font face and the tables its sizes are computed from.
class TFontFace {
public:
    // The face of an installed family (a cached, shared face), or null when there is none.
    static std::shared_ptr<TFontFace> Find(const QString& family);
    ~TFontFace();

    const QString& Family() const { return m_family; }
    int UnitsPerEm() const { return m_upem; }
    int WinAscent() const { return m_winAscent; }
    int WinDescent() const { return m_winDescent; }
    // The width a width request is relative to: half an em for Japanese faces (their
    // half-width characters), the average character width otherwise.
    int ReferenceWidth() const { return m_referenceWidth; }
    bool HasGlyph(char32_t ch) const;
    uint32_t Glyph(char32_t ch) const;
    int32_t HorizontalAdvance(uint32_t glyph) const;
    TVerticalGlyph Vertical(const QString& ch) const;
    bool HasVerticalForms() const;
    // The raw font at a pixel size, for drawing.
    QRawFont At(qreal pixelSize) const;

private:
    TFontFace() = default;

    QString m_family;
    QRawFont m_raw;
    int m_upem = 1000;
    int m_winAscent = 880;
    int m_winDescent = 120;
    int m_referenceWidth = 500;
    std::unique_ptr<THarfBuzzShaper> m_shaper;
};

struct TFontRequest {
    QString Family; // installed family (SubstituteFontFace of the design's face name)
    int32_t Height = 0;
    int32_t Width = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool VerticalForms = false;
};

// One character of a run. Wide characters (double-byte in Shift-JIS) stand upright with
// vertical forms.
struct TTextChar {
    QString Text;
    bool Wide = false;
};

class TTextFont {
public:
    explicit TTextFont(const TFontRequest& request);

    bool IsValid() const { return m_face != nullptr; }
    const TFontRequest& Request() const { return m_request; }
    qreal PixelsPerEm() const { return m_ppem; }
    qreal ScaleX() const { return m_scaleX; }
    int32_t CellHeight() const { return m_cell; }
    qreal Ascent() const;

    // Advance of one character, rounded per glyph as the platform does.
    int32_t Advance(const TTextChar& ch) const;
    int64_t Advance(const std::vector<TTextChar>& chars) const;

    // Draws the run with the top-left corner of its first cell at origin, in the painter's
    // frame (the run advancing along +x, the cell extending along +y).
    void Draw(QPainter& painter, QPointF origin, const std::vector<TTextChar>& chars) const;

    // The glyph drawn for a character, and whether it is drawn upright (tests compare forms).
    uint32_t GlyphFor(const TTextChar& ch, bool* upright = nullptr) const;

private:
    const TFontFace& FaceFor(const TTextChar& ch) const;
    bool IsUpright(const TTextChar& ch, const TVerticalGlyph& vertical) const;

    TFontRequest m_request;
    std::shared_ptr<TFontFace> m_face;
    std::shared_ptr<TFontFace> m_fallback;
    qreal m_ppem = 0;
    qreal m_scaleX = 1;
    int32_t m_cell = 0;
};
