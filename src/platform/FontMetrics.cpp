#include "platform/FontMetrics.h"

#include "platform/VerticalText.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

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

// Synthetic italic slant, as the platform slants faces without an italic.
constexpr qreal ItalicShear = -0.2;

} // namespace

// ---------------------------------------------------------------------------------------

std::shared_ptr<TFontFace> TFontFace::Find(const QString& family)
{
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
    // Qt may name the family with its foundry: "C059 [UKWN]".
    QString named = raw.familyName();
    if (int foundry = named.indexOf(QStringLiteral(" [")); foundry > 0)
        named.truncate(foundry);
    if (raw.isValid() && named.compare(family, Qt::CaseInsensitive) == 0) {
        face.reset(new TFontFace);
        face->m_family = family;
        face->m_upem = std::max(16, static_cast<int>(std::lround(raw.unitsPerEm())));
        raw.setPixelSize(face->m_upem);
        face->m_raw = raw;
        QByteArray os2 = raw.fontTable("OS/2");
        int avg = static_cast<int16_t>(BigEndian16(os2, 2));
        int ascent = BigEndian16(os2, 74);
        int descent = BigEndian16(os2, 76);
        bool japanese = BigEndian16(os2, 0) >= 1 && (BigEndian32(os2, 78) & (1u << 17)) != 0;
        if (ascent + descent > 0) {
            face->m_winAscent = ascent;
            face->m_winDescent = descent;
        } else {
            face->m_winAscent = static_cast<int>(std::lround(raw.ascent()));
            face->m_winDescent = static_cast<int>(std::lround(raw.descent()));
        }
        face->m_referenceWidth = japanese || avg <= 0 ? face->m_upem / 2 : avg;
        QRawFont tables = raw;
        face->m_shaper = std::make_unique<THarfBuzzShaper>(
            [tables](const char tag[4]) { return tables.fontTable(QByteArray(tag, 4).constData()); },
            face->m_upem);
    }
    cache.insert(family, face);
    return face;
}

TFontFace::~TFontFace() = default;

bool TFontFace::HasGlyph(char32_t ch) const
{
    return m_shaper->NominalGlyph(ch) != 0;
}

uint32_t TFontFace::Glyph(char32_t ch) const
{
    return m_shaper->NominalGlyph(ch);
}

int32_t TFontFace::HorizontalAdvance(uint32_t glyph) const
{
    return m_shaper->HorizontalAdvance(glyph);
}

TVerticalGlyph TFontFace::Vertical(const QString& ch) const
{
    return m_shaper->Vertical(ch);
}

bool TFontFace::HasVerticalForms() const
{
    return m_shaper->HasVerticalForms();
}

QRawFont TFontFace::At(qreal pixelSize) const
{
    QRawFont raw = m_raw;
    raw.setPixelSize(pixelSize);
    return raw;
}

// ---------------------------------------------------------------------------------------

TTextFont::TTextFont(const TFontRequest& request) : m_request(request)
{
    m_face = TFontFace::Find(request.Family);
    m_fallback = TFontFace::Find(DefaultFamily());
    if (!m_face)
        m_face = m_fallback;
    if (!m_face)
        return;
    const TFontFace& f = *m_face;
    const qreal upem = f.UnitsPerEm();
    if (request.Height < 0)
        m_ppem = -static_cast<qreal>(request.Height);
    else if (request.Height > 0)
        m_ppem = request.Height * upem / (f.WinAscent() + f.WinDescent());
    else
        m_ppem = 12; // the platform's default size for a height of 0
    m_cell = static_cast<int32_t>(std::lround((f.WinAscent() + f.WinDescent()) * m_ppem / upem));
    if (request.Width > 0) {
        qreal reference = f.ReferenceWidth() * m_ppem / upem;
        m_scaleX = reference > 0 ? request.Width / reference : 1;
    }
}

qreal TTextFont::Ascent() const
{
    return m_face ? m_face->WinAscent() * m_ppem / m_face->UnitsPerEm() : 0;
}

const TFontFace& TTextFont::FaceFor(const TTextChar& ch) const
{
    char32_t code = ch.Text.isEmpty() ? 0 : ch.Text.toUcs4().value(0);
    if (m_fallback && m_fallback != m_face && code > 0x7F && !m_face->HasGlyph(code) && m_fallback->HasGlyph(code))
        return *m_fallback;
    return *m_face;
}

bool TTextFont::IsUpright(const TTextChar& ch, const TVerticalGlyph& vertical) const
{
    return m_request.VerticalForms && ch.Wide && !vertical.Rotated;
}

int32_t TTextFont::Advance(const TTextChar& ch) const
{
    if (!m_face || ch.Text.isEmpty())
        return 0;
    const TFontFace& face = FaceFor(ch);
    const qreal scale = m_ppem / face.UnitsPerEm() * m_scaleX;
    int32_t design;
    if (m_request.VerticalForms && ch.Wide) {
        TVerticalGlyph v = face.Vertical(ch.Text);
        design = v.Rotated ? face.HorizontalAdvance(face.Glyph(ch.Text.toUcs4().value(0))) : v.Advance;
    } else {
        design = 0;
        for (char32_t code : ch.Text.toUcs4())
            design += face.HorizontalAdvance(face.Glyph(code));
    }
    return static_cast<int32_t>(std::lround(design * scale));
}

int64_t TTextFont::Advance(const std::vector<TTextChar>& chars) const
{
    int64_t sum = 0;
    for (const TTextChar& ch : chars)
        sum += Advance(ch);
    return sum;
}

uint32_t TTextFont::GlyphFor(const TTextChar& ch, bool* upright) const
{
    if (upright)
        *upright = false;
    if (!m_face || ch.Text.isEmpty())
        return 0;
    const TFontFace& face = FaceFor(ch);
    if (m_request.VerticalForms && ch.Wide) {
        TVerticalGlyph v = face.Vertical(ch.Text);
        if (IsUpright(ch, v)) {
            if (upright)
                *upright = true;
            return v.Glyph;
        }
    }
    return face.Glyph(ch.Text.toUcs4().value(0));
}

void TTextFont::Draw(QPainter& painter, QPointF origin, const std::vector<TTextChar>& chars) const
{
    if (!m_face || m_ppem <= 0)
        return;
    const qreal bolden = m_request.Bold ? std::max<qreal>(1, m_ppem / 32) : 0;
    auto drawGlyph = [&](const QRawFont& raw, uint32_t glyph, QPointF at) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(at, run);
        if (bolden > 0)
            painter.drawGlyphRun(at + QPointF(bolden, 0), run);
    };

    qreal pen = origin.x();
    for (const TTextChar& ch : chars) {
        if (ch.Text.isEmpty())
            continue;
        const TFontFace& face = FaceFor(ch);
        const qreal k = m_ppem / face.UnitsPerEm();
        QRawFont raw = face.At(m_ppem);
        TVerticalGlyph v;
        bool upright = false;
        if (m_request.VerticalForms && ch.Wide) {
            v = face.Vertical(ch.Text);
            upright = IsUpright(ch, v);
        }
        painter.save();
        if (upright) {
            // A quarter turn back, so the glyph stands upright across the run; the run's
            // width scale then applies along the column.
            painter.translate(pen, origin.y());
            painter.rotate(-90);
            painter.scale(1, m_scaleX);
            QPointF at(-m_cell / 2.0 + v.OffsetX * k, v.OffsetY * k);
            if (m_request.Italic) {
                painter.translate(at);
                painter.shear(ItalicShear, 0);
                at = QPointF(0, 0);
            }
            drawGlyph(raw, v.Glyph, at);
        } else {
            painter.translate(pen, origin.y() + Ascent());
            painter.scale(m_scaleX, 1);
            if (m_request.Italic)
                painter.shear(ItalicShear, 0);
            for (char32_t code : ch.Text.toUcs4()) {
                uint32_t glyph = face.Glyph(code);
                drawGlyph(raw, glyph, QPointF(0, 0));
                painter.translate(face.HorizontalAdvance(glyph) * k, 0);
            }
        }
        painter.restore();
        pen += Advance(ch);
    }

    if (m_request.Underline && pen > origin.x()) {
        QRawFont raw = m_face->At(m_ppem);
        qreal thickness = std::max<qreal>(1, raw.lineThickness());
        qreal y = origin.y() + Ascent() + std::max<qreal>(1, raw.underlinePosition());
        painter.fillRect(QRectF(origin.x(), y, pen - origin.x(), thickness), painter.pen().color());
    }
}
