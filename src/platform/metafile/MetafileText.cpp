/*
 * Turns the strings of text records into runs of one character each and paints them. AnsiGlyphRuns
 * and WideGlyphRuns decode the text and add up the record's spacing in logical units;
 * DrawMetafileText then scales font and spacing by the playback's transform, measures the line,
 * aligns it and paints it. The painter itself works in mapped coordinates, so logical values have
 * to be converted before they reach it. Under the update flag the end of the text becomes the
 * context's new current position, which the next text starts from.
 */
#include "platform/metafile/MetafileText.h"

#include "platform/Font.h"
#include "platform/metafile/MetafileCharset.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The writing systems of scripts that need a font of their own.
QFontDatabase::WritingSystem WritingSystemOf(QChar::Script script)
{
    struct TRow {
        QChar::Script Script;
        QFontDatabase::WritingSystem System;
    };
    static constexpr TRow rows[] = {
        {QChar::Script_Greek, QFontDatabase::Greek},         {QChar::Script_Cyrillic, QFontDatabase::Cyrillic},
        {QChar::Script_Armenian, QFontDatabase::Armenian},   {QChar::Script_Hebrew, QFontDatabase::Hebrew},
        {QChar::Script_Arabic, QFontDatabase::Arabic},       {QChar::Script_Syriac, QFontDatabase::Syriac},
        {QChar::Script_Thaana, QFontDatabase::Thaana},       {QChar::Script_Devanagari, QFontDatabase::Devanagari},
        {QChar::Script_Bengali, QFontDatabase::Bengali},     {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi},
        {QChar::Script_Gujarati, QFontDatabase::Gujarati},   {QChar::Script_Oriya, QFontDatabase::Oriya},
        {QChar::Script_Tamil, QFontDatabase::Tamil},         {QChar::Script_Telugu, QFontDatabase::Telugu},
        {QChar::Script_Kannada, QFontDatabase::Kannada},     {QChar::Script_Malayalam, QFontDatabase::Malayalam},
        {QChar::Script_Sinhala, QFontDatabase::Sinhala},     {QChar::Script_Thai, QFontDatabase::Thai},
        {QChar::Script_Lao, QFontDatabase::Lao},             {QChar::Script_Tibetan, QFontDatabase::Tibetan},
        {QChar::Script_Myanmar, QFontDatabase::Myanmar},     {QChar::Script_Georgian, QFontDatabase::Georgian},
        {QChar::Script_Khmer, QFontDatabase::Khmer},         {QChar::Script_Ogham, QFontDatabase::Ogham},
        {QChar::Script_Runic, QFontDatabase::Runic},         {QChar::Script_Nko, QFontDatabase::Nko},
    };
    // A script without a row, such as Latin or Han, gives Any, which DrawableCharacters takes as
    // no reason to replace the character.
    for (const TRow& row : rows)
        if (row.Script == script)
            return row.System;
    return QFontDatabase::Any;
}

// Characters of a script no installed font can draw become U+FFFD: Qt would search every
// font for them again at each new font size, for half a second or more, to draw a box anyway.
QString DrawableCharacters(const QString& text)
{
    // Asked once, on the first call; fonts installed later in the run are not noticed.
    static const QList<QFontDatabase::WritingSystem> installed = QFontDatabase::writingSystems();
    QString out = text;
    for (QChar& c : out) {
        const QFontDatabase::WritingSystem system = WritingSystemOf(c.script());
        if (system != QFontDatabase::Any && !installed.contains(system))
            c = QChar::ReplacementCharacter;
    }
    return out;
}

// The selected font at the mapping's scales; nothing when it would be invisible or larger
// than any page.
std::optional<QFont> TextFont(const TGdiFont& f, double sx, double sy)
{
    QFont font(SubstituteFontFace(f.Face));
    // The sign of Height chooses its meaning: negative is the em height, positive the height of
    // the whole cell, and zero a fixed 16 pixels whatever the mapping.
    double em = std::abs(double(f.Height)) * sy;
    if (f.Height == 0)
        em = 16;
    if (f.Height > 0) {
        // A font is sized by its em, so the ratio of cell to em is measured on a large probe,
        // where rounding matters little. If the probe's cell is 1200 for an em of 1000, a cell
        // height of 120 gives an em of 100.
        QFont probe(font);
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        if (cell > 0)
            em = em * 1000 / cell;
    }
    if (!(em >= 0.5 && em <= 20000)) // NaN too, from a degenerate mapping
        return std::nullopt;

    font.setPixelSize(std::max(1, int(std::lround(em))));
    font.setWeight(QFont::Weight(std::clamp(f.Weight == 0 ? 400 : f.Weight, 100, 900)));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    if (f.Width != 0) {
        // Measured before any stretch is set, so the ratio is against the natural width: a wanted
        // width of 20 over an average of 10 gives 200 percent. A zero average would divide to
        // infinity or NaN, which the test below drops.
        const double avg = QFontMetricsF(font).averageCharWidth();
        // In doubles: the width comes from the file and the mapping may be huge.
        const double stretch = 100 * std::abs(double(f.Width)) * sx / avg;
        if (avg > 0 && std::isfinite(stretch))
            font.setStretch(int(std::lround(std::clamp(stretch, 1.0, 4000.0))));
    }
    return font;
}

// Where the text starts relative to the reference point, by the context's alignment.
QPointF AlignedStart(uint32_t align, double total, const QFontMetricsF& metrics)
{
    double x = 0;
    switch (align & textalign::HorizontalMask) {
    case textalign::Right: x = -total; break;
    case textalign::Center: x = -total / 2; break;
    default: break;
    }
    // Text is painted from its baseline, so y is the way from the reference point to the baseline:
    // down by the ascent for top alignment, up by the descent for bottom.
    double y = metrics.ascent();
    switch (align & textalign::VerticalMask) {
    case textalign::Bottom: y = -metrics.descent(); break;
    case textalign::Baseline: y = 0; break;
    default: break;
    }
    return QPointF(x, y);
}

void DrawRuns(QPainter& painter, QPointF start, const std::vector<TGlyphRun>& runs, const std::vector<double>& advances)
{
    // When the font decides all advances the characters are joined again, so that Qt can shape and
    // kern the line as a whole. Otherwise each run is placed by its own advance, and advances must
    // be as long as runs.
    const bool single = runs.size() == 1 || std::all_of(runs.begin(), runs.end(), [](const TGlyphRun& r) {
                            return r.Advance < 0;
                        });
    if (single) {
        QString all;
        for (const TGlyphRun& run : runs)
            all += run.Text;
        painter.drawText(start, all);
        return;
    }
    double pos = start.x();
    for (size_t i = 0; i < runs.size(); ++i) {
        painter.drawText(QPointF(pos, start.y()), runs[i].Text);
        pos += advances[i];
    }
}

} // namespace

std::vector<TGlyphRun> AnsiGlyphRuns(std::span<const uint8_t> bytes, const std::vector<double>& dx, uint8_t charset)
{
    std::vector<TGlyphRun> runs;
    for (size_t i = 0; i < bytes.size();) {
        // A lead byte takes the next byte with it; one at the very end is decoded alone.
        const size_t n = CharsetLeadByte(charset, bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
        TGlyphRun run{DrawableCharacters(DecodeCharsetText(bytes.subspan(i, n), charset)), -1};
        if (!dx.empty()) {
            run.Advance = 0;
            // A two-byte character owns two entries, so spacings of 8 and 8 give it an advance of
            // 16. Entries missing at the end of dx add nothing.
            for (size_t k = i; k < i + n && k < dx.size(); ++k)
                run.Advance += dx[k];
        }
        runs.push_back(run);
        i += n;
    }
    return runs;
}

std::vector<TGlyphRun> WideGlyphRuns(const QString& text, const std::vector<double>& dx)
{
    std::vector<TGlyphRun> runs;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate takes the next code unit along, and below both their spacings, so the
        // pair is drawn as one character.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        TGlyphRun run{DrawableCharacters(text.mid(i, n)), -1};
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

void DrawMetafileText(TMetafilePlayback& playback, QPointF ref, const std::vector<TGlyphRun>& runs, uint32_t options,
                      std::optional<QRectF> rect)
{
    if (playback.Bracket().Open || runs.empty())
        return;
    const QTransform T = playback.Total();
    // The lengths of the mapped unit vectors, which are right under rotation as well: m11 = 3 and
    // m12 = 4 give sx = 5.
    const double sx = std::hypot(T.m11(), T.m12()), sy = std::hypot(T.m21(), T.m22());
    TDeviceContext& dc = playback.Dc();
    const std::optional<QFont> font = TextFont(dc.Font, sx, sy);
    if (!font)
        return;
    const QFontMetricsF metrics(*font);

    std::vector<double> advances;
    double total = 0;
    for (const TGlyphRun& run : runs) {
        // Given spacing is logical and needs scaling; the font's own measure is already in painter
        // units, as the font was sized with the mapping.
        const double a = run.Advance >= 0 ? run.Advance * sx : metrics.horizontalAdvance(run.Text);
        advances.push_back(a);
        total += a;
    }
    const bool updateCp = (dc.TextAlign & textalign::UpdateCp) != 0;
    const QPointF origin = T.map(updateCp ? dc.Current : ref);
    // Escapement counts tenths of a degree counterclockwise, while QPainter turns clockwise: 900
    // becomes -90, text running upwards.
    const double angle = -double(dc.Font.Escapement) / 10.0;
    const QPointF start = AlignedStart(dc.TextAlign, total, metrics);

    QPainter& painter = playback.Painter();
    painter.save();
    // Clip and fill use mapped coordinates, so they must come before the painter is moved and
    // turned. The rectangle may have swapped corners, hence normalized.
    if (rect && (options & textout::Clipped))
        painter.setClipRect(T.mapRect(rect->normalized()), Qt::IntersectClip);
    if (rect && (options & textout::Opaque))
        painter.fillRect(T.mapRect(rect->normalized()), dc.BkColor);
    painter.translate(origin);
    painter.rotate(angle);
    // Drawn after the rotation, so the background band follows the slanted text. It is skipped
    // when the record's own rectangle asked for the filling.
    if (dc.OpaqueBackground && !(options & textout::Opaque))
        painter.fillRect(QRectF(start.x(), start.y() - metrics.ascent(), total, metrics.ascent() + metrics.descent()),
                         dc.BkColor);
    painter.setFont(*font);
    painter.setPen(dc.TextColor);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    DrawRuns(painter, start, runs, advances);
    painter.restore();
    if (updateCp) {
        const double x = start.x();
        // The end is turned like the text and mapped back, because the current position is kept in
        // logical units. Left-aligned text 50 long with an escapement of 900 ends at origin + (0,
        // -50).
        const QPointF end = origin + QTransform().rotate(angle).map(QPointF(total + x - (x < 0 ? x : 0), 0));
        dc.Current = T.inverted().map(end);
    }
}
