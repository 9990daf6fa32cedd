/*
 * Turns a character into a glyph placed for vertical text, in font design units. The constructor
 * wraps the table-reading callback as a HarfBuzz face and font and notes whether the font's GSUB
 * table lists 'vert' or 'vrt2'. Vertical answers from a cache or shapes the text; for a font with
 * neither feature it then tries a presentation form, rotation, and a shift for small kana, in that
 * order. The free functions hold the character tables behind these choices.
 */
#include "platform/VerticalText.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct TTableSource {
    THarfBuzzShaper::TTableReader Reader;
};

// HarfBuzz passes the tag as one integer with its first letter in the top byte: 'GSUB' arrives as
// 0x47535542 and is unpacked into the four letters the reader takes.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData)
{
    auto* source = static_cast<TTableSource*>(userData);
    char name[4] = {static_cast<char>((tag >> 24) & 0xFF), static_cast<char>((tag >> 16) & 0xFF),
                    static_cast<char>((tag >> 8) & 0xFF), static_cast<char>(tag & 0xFF)};
    QByteArray data = source->Reader(name);
    if (data.isEmpty())
        return nullptr;
    // data is gone on return, so the blob must own a duplicate of the bytes.
    return hb_blob_create(data.constData(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_DUPLICATE,
                          nullptr, nullptr);
}

void DestroySource(void* userData)
{
    delete static_cast<TTableSource*>(userData);
}

bool FaceHasFeature(hb_face_t* face, hb_tag_t feature)
{
    // Without an output array the call just returns the total, which sizes the vector; the second
    // call writes back to count how many tags it filled in.
    unsigned total = hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(total);
    unsigned count = total;
    if (total > 0)
        hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, 0, &count, tags.data());
    return std::find(tags.begin(), tags.begin() + count, feature) != tags.begin() + count;
}

struct TFormPair {
    char32_t From;
    char32_t To;
};

// Unicode's vertical presentation forms.
constexpr TFormPair VerticalForms[] = {
    {0x3001, 0xFE11}, {0x3002, 0xFE12}, {0xFF0C, 0xFE10}, {0xFF1A, 0xFE13}, {0xFF1B, 0xFE14},
    {0xFF01, 0xFE15}, {0xFF1F, 0xFE16}, {0x3016, 0xFE17}, {0x3017, 0xFE18}, {0x2026, 0xFE19},
    {0x2025, 0xFE30}, {0x2014, 0xFE31}, {0x2013, 0xFE32}, {0xFF3F, 0xFE33}, {0xFF08, 0xFE35},
    {0xFF09, 0xFE36}, {0xFF5B, 0xFE37}, {0xFF5D, 0xFE38}, {0x3014, 0xFE39}, {0x3015, 0xFE3A},
    {0x3010, 0xFE3B}, {0x3011, 0xFE3C}, {0x300A, 0xFE3D}, {0x300B, 0xFE3E}, {0x3008, 0xFE3F},
    {0x3009, 0xFE40}, {0x300C, 0xFE41}, {0x300D, 0xFE42}, {0x300E, 0xFE43}, {0x300F, 0xFE44},
    {0xFF3B, 0xFE47}, {0xFF3D, 0xFE48},
};

} // namespace

char32_t VerticalPresentationForm(char32_t ch)
{
    for (const TFormPair& p : VerticalForms)
        if (p.From == ch)
            return p.To;
    return 0;
}

bool RotatesInVerticalText(char32_t ch)
{
    switch (ch) {
    case 0x30FC: // ー
    case 0x2015: // ―
    case 0x2010: // ‐
    case 0xFF0D: // －
    case 0x301C: // 〜
    case 0xFF5E: // ～
    case 0x2026: // …
    case 0x2025: // ‥
    case 0xFF1D: // ＝
        return true;
    default:
        break;
    }
    // Characters with a presentation form lie down as well, brackets for instance, except marks
    // such as the ideographic comma and full stop, which stay upright.
    return VerticalPresentationForm(ch) != 0 && ch != 0x3001 && ch != 0x3002 && ch != 0xFF0C &&
           ch != 0xFF0E && ch != 0xFF01 && ch != 0xFF1F;
}

bool IsSmallKana(char32_t ch)
{
    static const char32_t small[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
                                     0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                     0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
    return std::find(std::begin(small), std::end(small), ch) != std::end(small);
}

THarfBuzzShaper::THarfBuzzShaper(TTableReader reader, int unitsPerEm)
    : m_reader(std::move(reader)), m_upem(unitsPerEm > 0 ? unitsPerEm : 1000)
{
    // The face takes over the new TTableSource and frees it through DestroySource; the source
    // holds its own copy of the reader.
    m_face = hb_face_create_for_tables(ReferenceTable, new TTableSource{m_reader}, DestroySource);
    hb_face_set_upem(m_face, static_cast<unsigned>(m_upem));
    m_font = hb_font_create(m_face);
    hb_ot_font_set_funcs(m_font);
    // With the scale equal to the units per em, positions come out in design units.
    hb_font_set_scale(m_font, m_upem, m_upem);
    m_hasVertical = FaceHasFeature(m_face, HB_TAG('v', 'e', 'r', 't')) ||
                    FaceHasFeature(m_face, HB_TAG('v', 'r', 't', '2'));
}

THarfBuzzShaper::~THarfBuzzShaper()
{
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
}

uint32_t THarfBuzzShaper::NominalGlyph(char32_t ch) const
{
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_font, ch, &glyph))
        return 0;
    return glyph;
}

int32_t THarfBuzzShaper::HorizontalAdvance(uint32_t glyph) const
{
    return hb_font_get_glyph_h_advance(m_font, glyph);
}

TVerticalGlyph THarfBuzzShaper::Shape(const QString& text)
{
    TVerticalGlyph result;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                        0, static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    // Fills in only what is still unset, so the direction set above stays; the guessed language is
    // replaced next.
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    const hb_feature_t features[] = {
        {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(m_font, buffer, features, 2);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    if (count > 0) {
        result.Glyph = info[0].codepoint;
        result.OffsetX = pos[0].x_offset;
        result.OffsetY = -pos[0].y_offset; // HarfBuzz counts y upwards
        // Downward advances are negative in HarfBuzz, so subtracting gives a positive sum: -1000
        // becomes 1000. All glyphs count towards it, though only the first glyph is returned.
        int32_t advance = 0;
        for (unsigned i = 0; i < count; ++i)
            advance -= pos[i].y_advance;
        // A sum of zero or less becomes one em, so that the column still moves on.
        result.Advance = advance > 0 ? advance : m_upem;
    }
    hb_buffer_destroy(buffer);
    return result;
}

TVerticalGlyph THarfBuzzShaper::Vertical(const QString& ch)
{
    auto found = m_cache.constFind(ch);
    if (found != m_cache.constEnd())
        return found.value();

    TVerticalGlyph glyph = Shape(ch);
    if (!m_hasVertical && !ch.isEmpty()) {
        // The first code point alone picks the fallback.
        char32_t code = ch.toUcs4().value(0);
        char32_t form = VerticalPresentationForm(code);
        // A presentation form helps only if the font has a glyph for it; otherwise the glyph
        // shaped above is kept and turned or shifted.
        if (form != 0 && NominalGlyph(form) != 0) {
            glyph = Shape(QString::fromUcs4(&form, 1));
        } else if (RotatesInVerticalText(code)) {
            glyph.Rotated = true;
        } else if (IsSmallKana(code)) {
            // Upper right of the cell, as the fonts with vertical forms place them.
            glyph.OffsetX += m_upem / 8;
            // y runs downwards, so subtracting raises the glyph; at 1000 units per em both shifts
            // are 125.
            glyph.OffsetY -= m_upem / 8;
        }
    }
    m_cache.insert(ch, glyph);
    return glyph;
}
