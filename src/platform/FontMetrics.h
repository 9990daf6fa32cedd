#pragma once
// Fonts sized the way the designs' Windows fonts are: a negative height is the em height, a
// positive one the cell height (the font's win ascent plus win descent); a non-zero width is
// the average character width, applied as a horizontal scale. Metrics come from the font
// file's own tables, so measuring does not depend on the screen or on hinting.
//
// Vertical forms ("@" faces): double-byte characters stand upright, shaped through HarfBuzz
// with the font's vertical substitutions; single-byte characters keep lying along the run.

#include "platform/VerticalText.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

// What a face answers for one character, looked up once per face.
struct TFaceChar {
    uint32_t Glyph = 0; // 0 when the face lacks the character
    int32_t Advance = 0; // horizontal advance of the glyph, design units
};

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
    bool HasGlyph(char32_t ch) const { return Char(ch).Glyph != 0; }
    uint32_t Glyph(char32_t ch) const { return Char(ch).Glyph; }
    const TFaceChar& Char(char32_t ch) const;
    // The upright form of a character in vertical text, shaped once.
    const TVerticalGlyph& Vertical(char32_t ch) const;
    bool HasVerticalForms() const;
    // The raw font at a pixel size, for drawing.
    QRawFont At(qreal pixelSize) const;
    // A glyph's outline in design units (y downwards), for glyphs drawn as paths.
    QPainterPath Outline(uint32_t glyph) const;
    // The box a glyph's outline fits in, design units from its origin (y downwards).
    const QRectF& InkBox(uint32_t glyph) const;

private:
    TFontFace() = default;

    static constexpr int PageBits = 8;
    struct TCachedChar {
        TFaceChar Char;
        bool Loaded = false;
    };
    using TCharPage = std::array<TCachedChar, 1u << PageBits>;

    QString m_family;
    QRawFont m_raw;
    int m_upem = 1000;
    int m_winAscent = 880;
    int m_winDescent = 120;
    int m_referenceWidth = 500;
    std::unique_ptr<THarfBuzzShaper> m_shaper;
    // The characters met so far, by pages of 256 code points.
    mutable std::vector<std::unique_ptr<TCharPage>> m_pages;
    mutable std::unordered_map<char32_t, TVerticalGlyph> m_vertical;
    mutable std::unordered_map<uint32_t, QRectF> m_inkBoxes;
    // The pixel sizes drawn at lately, the latest first.
    mutable std::vector<std::pair<qreal, QRawFont>> m_sizes;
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
    static constexpr char32_t None = 0xFFFFFFFF;

    TTextChar() = default;
    TTextChar(char32_t code, bool wide) : Code(code), Wide(wide) {}
    // The first character of the text; none for an empty text.
    TTextChar(const QString& text, bool wide);

    char32_t Code = None;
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
    friend class TTextRun;

    const TFontFace& FaceFor(const TTextChar& ch) const;
    // The vertical form a wide character stands upright in, or null when it lies in the run.
    const TVerticalGlyph* UprightForm(const TFontFace& face, const TTextChar& ch) const;
    // The face at the font's size, made once per face. Fonts larger than MaxRawPixelSize use
    // one of that size, scaled by RawScale: font engines take no size beyond a limit.
    static constexpr qreal MaxRawPixelSize = 4096;
    const QRawFont& RawFor(const TFontFace& face) const;
    qreal RawScale() const { return m_ppem > MaxRawPixelSize ? m_ppem / MaxRawPixelSize : 1; }

    TFontRequest m_request;
    std::shared_ptr<TFontFace> m_face;
    std::shared_ptr<TFontFace> m_fallback;
    qreal m_ppem = 0;
    qreal m_scaleX = 1;
    int32_t m_cell = 0;
    mutable QRawFont m_raw;
    mutable QRawFont m_fallbackRaw;
};
