#pragma once
// Vertical glyph forms of a font through HarfBuzz: each character is shaped top to bottom
// with the 'vert' and 'vrt2' features, which gives the font's own upright forms of
// punctuation, brackets, the long vowel mark and small kana, with their vertical advances.
// Fonts without those features fall back to the Unicode vertical presentation forms.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct hb_face_t;
struct hb_font_t;

// One character set upright in vertical text, in font design units. The offsets place the
// glyph's horizontal origin relative to the top centre of its vertical cell (y downwards).
struct TVerticalGlyph {
    uint32_t Glyph = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Advance = 0; // along the column
    // Drawn lying in the run's direction instead (forms the font has no upright glyph for).
    bool Rotated = false;
};

class THarfBuzzShaper {
public:
    // Reads a font table by its four-letter tag; an empty array when the font has none.
    using TTableReader = std::function<QByteArray(const char tag[4])>;

    THarfBuzzShaper(TTableReader reader, int unitsPerEm);
    ~THarfBuzzShaper();
    THarfBuzzShaper(const THarfBuzzShaper&) = delete;
    THarfBuzzShaper& operator=(const THarfBuzzShaper&) = delete;

    // True when the font substitutes vertical forms itself ('vert' or 'vrt2').
    bool HasVerticalForms() const { return m_hasVertical; }
    // Glyph of a character without any substitution (0 when the font lacks it).
    uint32_t NominalGlyph(char32_t ch) const;
    // Shapes one character top to bottom; falls back when the font has no vertical forms.
    TVerticalGlyph Vertical(const QString& ch);
    // Horizontal advance of a glyph in design units.
    int32_t HorizontalAdvance(uint32_t glyph) const;

private:
    TVerticalGlyph Shape(const QString& text);

    TTableReader m_reader;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    int m_upem = 1000;
    bool m_hasVertical = false;
    QHash<QString, TVerticalGlyph> m_cache;
};

// The Unicode vertical presentation form of a character ("、" → U+FE11), or 0.
char32_t VerticalPresentationForm(char32_t ch);
// Characters that lie in the run's direction when no upright form exists (long vowel mark,
// dashes, wave dash, ellipses, brackets).
bool RotatesInVerticalText(char32_t ch);
// Small kana, which sit in the upper right of their cell in vertical text.
bool IsSmallKana(char32_t ch);
