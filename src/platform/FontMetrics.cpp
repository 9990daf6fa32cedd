/*
 * Measures text and picks glyphs for a requested font, working in the font's own design units and
 * scaling at the end. TFontFace::Find loads one shared face per family, which caches characters,
 * vertical forms, ink boxes and sized raw fonts as they are asked for. TTextFont turns the
 * requested height and width into a scale, chooses between its face and the default one for each
 * character, and rounds every advance to whole units. Draw hands the characters to a TTextRun.
 */
#include "platform/FontMetrics.h"

#include "platform/FontFamilies.h"
#include "platform/TextRun.h"
#include "platform/VerticalText.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Reading past the end gives 0, so a missing or short table reads as zeros and Find takes its
// substitute values.
uint16_t BigEndian16(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    return static_cast<uint16_t>((static_cast<uint8_t>(table[offset]) << 8) | static_cast<uint8_t>(table[offset + 1]));
}

uint32_t BigEndian32(const QByteArray& table, int offset)
{
    return (static_cast<uint32_t>(BigEndian16(table, offset)) << 16) | BigEndian16(table, offset + 2);
}

const QString& DefaultFamily()
{
    static const QString family = QStringLiteral("IPAGothic");
    return family;
}

} // namespace

// ---------------------------------------------------------------------------------------

std::shared_ptr<TFontFace> TFontFace::Find(const QString& family)
{
    // A failed search is cached as null too, so a family that is not installed is looked up once.
    static QHash<QString, std::shared_ptr<TFontFace>> cache;
    auto found = cache.constFind(family);
    if (found != cache.constEnd())
        return found.value();

    std::shared_ptr<TFontFace> face;
    QFont font(family);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    // A face of another family means the one asked for is not installed.
    if (raw.isValid() && SameFontFamily(raw.familyName(), family)) {
        face.reset(new TFontFace);
        face->m_family = family;
        // The lower bound also keeps the later divisions by the em size away from zero.
        face->m_upem = std::max(16, static_cast<int>(std::lround(raw.unitsPerEm())));
        // At a pixel size equal to the em, one pixel is one design unit. The ascent and descent
        // read from the raw font below, and the outlines and ink boxes taken from it later, depend
        // on this.
        raw.setPixelSize(face->m_upem);
        face->m_raw = raw;
        QByteArray os2 = raw.fontTable("OS/2");
        // The OS/2 average width is signed; a value of zero or less falls back to half an em.
        int avg = static_cast<int16_t>(BigEndian16(os2, 2));
        int ascent = BigEndian16(os2, 74);
        int descent = BigEndian16(os2, 76);
        // The code page bits exist from OS/2 version 1 on; bit 17 stands for Japanese.
        bool japanese = BigEndian16(os2, 0) >= 1 && (BigEndian32(os2, 78) & (1u << 17)) != 0;
        if (ascent + descent > 0) {
            face->m_winAscent = ascent;
            face->m_winDescent = descent;
        } else {
            face->m_winAscent = static_cast<int>(std::lround(raw.ascent()));
            face->m_winDescent = static_cast<int>(std::lround(raw.descent()));
        }
        // Japanese faces are measured by the half-width cell: an em of 2048 gives 1024, whatever
        // average the table states.
        face->m_referenceWidth = japanese || avg <= 0 ? face->m_upem / 2 : avg;
        // The shaper's callback captures its own copy, so it does not depend on this local
        // variable.
        QRawFont tables = raw;
        face->m_shaper = std::make_unique<THarfBuzzShaper>(
            [tables](const char tag[4]) { return tables.fontTable(QByteArray(tag, 4).constData()); },
            face->m_upem);
    }
    cache.insert(family, face);
    return face;
}

TFontFace::~TFontFace() = default;

const TFaceChar& TFontFace::Char(char32_t ch) const
{
    // The high bits choose a page, the low bits a slot in it. Growing the vector moves the page
    // pointers but not the pages, so references returned earlier stay valid.
    const size_t page = ch >> PageBits;
    if (page >= m_pages.size())
        m_pages.resize(page + 1);
    std::unique_ptr<TCharPage>& chars = m_pages[page];
    if (!chars)
        chars = std::make_unique<TCharPage>();
    TCachedChar& cached = (*chars)[ch & ((1u << PageBits) - 1)];
    if (!cached.Loaded) {
        cached.Char.Glyph = m_shaper->NominalGlyph(ch);
        cached.Char.Advance = m_shaper->HorizontalAdvance(cached.Char.Glyph);
        cached.Loaded = true;
    }
    return cached.Char;
}

const TVerticalGlyph& TFontFace::Vertical(char32_t ch) const
{
    auto found = m_vertical.find(ch);
    if (found == m_vertical.end())
        found = m_vertical.emplace(ch, m_shaper->Vertical(QString::fromUcs4(&ch, 1))).first;
    return found->second;
}

bool TFontFace::HasVerticalForms() const
{
    return m_shaper->HasVerticalForms();
}

QRawFont TFontFace::At(qreal pixelSize) const
{
    // A raw font made anew has a glyph cache of its own: the sizes in use are kept, so that
    // the glyphs drawn at one of them are rasterised once.
    constexpr size_t KeptSizes = 16;
    // The list runs from the latest used size to the oldest and sizes must match exactly. With 10,
    // 12, 14 kept, asking for 14 leaves 14, 10, 12; a new size drops the last one when the list is
    // full.
    auto found =
        std::find_if(m_sizes.begin(), m_sizes.end(), [&](const auto& kept) { return kept.first == pixelSize; });
    if (found == m_sizes.end()) {
        QRawFont raw = m_raw;
        raw.setPixelSize(pixelSize);
        if (m_sizes.size() == KeptSizes)
            m_sizes.pop_back();
        m_sizes.emplace(m_sizes.begin(), pixelSize, raw);
    } else if (found != m_sizes.begin()) {
        std::rotate(m_sizes.begin(), found, found + 1);
    }
    return m_sizes.front().second;
}

QPainterPath TFontFace::Outline(uint32_t glyph) const
{
    return m_raw.pathForGlyph(glyph);
}

const QRectF& TFontFace::InkBox(uint32_t glyph) const
{
    auto found = m_inkBoxes.find(glyph);
    if (found == m_inkBoxes.end())
        found = m_inkBoxes.emplace(glyph, m_raw.pathForGlyph(glyph).boundingRect()).first;
    return found->second;
}

// ---------------------------------------------------------------------------------------

TTextChar::TTextChar(const QString& text, bool wide) : Wide(wide)
{
    // Only the first code point counts; whatever follows it in the text is ignored.
    if (!text.isEmpty())
        Code = text.toUcs4().value(0);
}

TTextFont::TTextFont(const TFontRequest& request) : m_request(request)
{
    m_face = TFontFace::Find(request.Family);
    m_fallback = TFontFace::Find(DefaultFamily());
    if (!m_face)
        m_face = m_fallback;
    // Without either face the scale is not computed, so methods that use the face must test for it
    // first.
    if (!m_face)
        return;
    const TFontFace& f = *m_face;
    const qreal upem = f.UnitsPerEm();
    // With an em of 1000, ascent 900 and descent 300, a height of 24 is a cell height and gives 24
    // * 1000 / 1200 = 20 pixels per em. A height of -24 gives 24 per em and a cell of 28.8,
    // rounded to 29.
    if (request.Height < 0)
        m_ppem = -static_cast<qreal>(request.Height);
    else if (request.Height > 0)
        m_ppem = request.Height * upem / (f.WinAscent() + f.WinDescent());
    else
        m_ppem = 12; // the platform's default size for a height of 0
    m_cell = static_cast<int32_t>(std::lround((f.WinAscent() + f.WinDescent()) * m_ppem / upem));
    if (request.Width > 0) {
        // The width is a stretch against the reference: 500 units at 20 pixels per em of 1000 are
        // 10 wide, so a requested 15 gives 1.5.
        qreal reference = f.ReferenceWidth() * m_ppem / upem;
        m_scaleX = reference > 0 ? request.Width / reference : 1;
    }
}

qreal TTextFont::Ascent() const
{
    return m_face ? m_face->WinAscent() * m_ppem / m_face->UnitsPerEm() : 0;
}

// Needs a loaded face. ASCII stays with the requested face even where it lacks the glyph, and so
// does a character that neither face has.
const TFontFace& TTextFont::FaceFor(const TTextChar& ch) const
{
    const char32_t code = ch.Code == TTextChar::None ? 0 : ch.Code;
    if (m_fallback && m_fallback != m_face && code > 0x7F && !m_face->HasGlyph(code) && m_fallback->HasGlyph(code))
        return *m_fallback;
    return *m_face;
}

// Null means the ordinary horizontal glyph applies: no vertical forms requested, a character that
// is not wide, or a form marked as rotated.
const TVerticalGlyph* TTextFont::UprightForm(const TFontFace& face, const TTextChar& ch) const
{
    if (!m_request.VerticalForms || !ch.Wide)
        return nullptr;
    const TVerticalGlyph& vertical = face.Vertical(ch.Code);
    return vertical.Rotated ? nullptr : &vertical;
}

const QRawFont& TTextFont::RawFor(const TFontFace& face) const
{
    // There is one slot for each face FaceFor can return, so the argument must be one of those
    // two.
    QRawFont& raw = &face == m_face.get() ? m_raw : m_fallbackRaw;
    // The size is capped, so the raw font can be smaller than m_ppem.
    if (!raw.isValid())
        raw = face.At(std::min(m_ppem, MaxRawPixelSize));
    return raw;
}

int32_t TTextFont::Advance(const TTextChar& ch) const
{
    if (!m_face || ch.Code == TTextChar::None)
        return 0;
    const TFontFace& face = FaceFor(ch);
    // The em is that of the face chosen for this character, as the fallback's may differ.
    const qreal scale = m_ppem / face.UnitsPerEm() * m_scaleX;
    const TFaceChar& nominal = face.Char(ch.Code);
    int32_t design = nominal.Advance;
    if (const TVerticalGlyph* upright = UprightForm(face, ch))
        design = upright->Advance;
    return static_cast<int32_t>(std::lround(design * scale));
}

int64_t TTextFont::Advance(const std::vector<TTextChar>& chars) const
{
    int64_t sum = 0;
    // Adds advances already rounded, so the sum agrees with character-by-character placement:
    // three of 7.4 make 21, not 22.
    for (const TTextChar& ch : chars)
        sum += Advance(ch);
    return sum;
}

uint32_t TTextFont::GlyphFor(const TTextChar& ch, bool* upright) const
{
    // Set first so that the early return leaves it defined; callers not interested pass null.
    if (upright)
        *upright = false;
    if (!m_face || ch.Code == TTextChar::None)
        return 0;
    const TFontFace& face = FaceFor(ch);
    if (const TVerticalGlyph* form = UprightForm(face, ch)) {
        if (upright)
            *upright = true;
        return form->Glyph;
    }
    return face.Glyph(ch.Code);
}

void TTextFont::Draw(QPainter& painter, QPointF origin, const std::vector<TTextChar>& chars) const
{
    TTextRun run(*this);
    run.Add(origin, chars);
    run.Draw(painter);
}
