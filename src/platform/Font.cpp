#include "platform/Font.h"

#include "platform/Exceptions.h"
#include "platform/FontFamilies.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>

namespace {

const QString kFallbackFamily = QStringLiteral("IPAGothic");

struct TFaceRow {
    const char* windowsFace; // UTF-8
    const char* family;
};

// Faces Windows designs name, and the installed fonts that stand in for them.
constexpr TFaceRow kFaceTable[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"メイリオ", "Noto Sans CJK JP"},
    {"Century", "C059"},
    // Western faces, by metric-compatible stand-ins so that widths and line breaks stay.
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// Cell height (ascent + descent) per em, per family and style; measuring is not cheap.
double CellPerEm(const QFont& font)
{
    static QMutex mutex;
    static QHash<QString, double> cache;
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        QLatin1Char('|') + QString::number(font.italic());
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return it.value();
    }
    QFont probe(font);
    probe.setPixelSize(1000);
    probe.setStretch(100);
    const QFontMetricsF metrics(probe);
    double ratio = (metrics.ascent() + metrics.descent()) / 1000.0;
    if (!(ratio > 0.1 && ratio < 10.0))
        ratio = 1.0;
    QMutexLocker lock(&mutex);
    cache.insert(key, ratio);
    return ratio;
}

} // namespace

TFont::TFont() : Name(DefaultFontFace()) {}

const AnsiString& DefaultFontFace()
{
    static const AnsiString face = Sjis("ＭＳ ゴシック");
    return face;
}

QString SubstituteFontFace(const QString& face)
{
    static QMutex mutex;
    static QHash<QString, QString> known;
    {
        QMutexLocker lock(&mutex);
        auto it = known.constFind(face);
        if (it != known.constEnd())
            return it.value();
    }
    QString family = kFallbackFamily;
    bool found = false;
    for (const TFaceRow& row : kFaceTable) {
        // Windows matches face names without regard to case.
        if (face.compare(QString::fromUtf8(row.windowsFace), Qt::CaseInsensitive) == 0) {
            family = QString::fromLatin1(row.family);
            found = true;
            break;
        }
    }
    if (!found && !face.isEmpty() && QFontDatabase::hasFamily(face))
        family = CanonicalFontFamily(face);
    QMutexLocker lock(&mutex);
    if (known.size() > 1000)
        known.clear(); // faces come from files; keep the cache bounded
    known.insert(face, family);
    return family;
}

QStringList SubstitutedFontFaces()
{
    QStringList faces;
    for (const TFaceRow& row : kFaceTable)
        if (QFontDatabase::hasFamily(QString::fromLatin1(row.family)))
            faces << QString::fromUtf8(row.windowsFace);
    return faces;
}

QString SubstituteFontFace(const AnsiString& sjisFace)
{
    // Every label of a job asks for the same few faces: the last one answers without a conversion.
    static QMutex mutex;
    static AnsiString lastFace;
    static QString lastFamily;
    {
        QMutexLocker lock(&mutex);
        if (!lastFamily.isEmpty() && sjisFace == lastFace)
            return lastFamily;
    }
    QString family;
    try {
        family = SubstituteFontFace(SjisToQString(sjisFace));
    } catch (const EConvertError&) {
        family = kFallbackFamily; // a broken name in a file still draws
    }
    QMutexLocker lock(&mutex);
    lastFace = sjisFace;
    lastFamily = family;
    return family;
}

QString TFont::FamilyName() const
{
    return SubstituteFontFace(Name);
}

int EmHeightForCellHeight(const QFont& font, int cellHeight)
{
    if (cellHeight <= 0)
        return 0;
    const long em = std::lround(cellHeight / CellPerEm(font));
    return static_cast<int>(std::max(1L, em));
}

QFont TFont::ToQFont(int dpiY) const
{
    QFont font(FamilyName());
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false); // text output advances glyph by glyph, unkerned
    font.setWeight(static_cast<QFont::Weight>(Weight <= 0 ? FW_NORMAL : std::clamp(Weight, 1, 1000)));
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);

    int em;
    if (Height < 0)
        em = Height == INT32_MIN ? INT32_MAX : -Height;
    else if (Height > 0)
        em = EmHeightForCellHeight(font, Height);
    else
        em = std::max(1, static_cast<int>(std::lround(12.0 * (dpiY > 0 ? dpiY : 96) / 96.0)));
    em = std::clamp(em, 1, 100000);
    font.setPixelSize(em);

    if (Width > 0) {
        // Japanese faces are measured against the half-width cell; others against their
        // average character width.
        double natural = em / 2.0;
        if (Charset != SHIFTJIS_CHARSET) {
            const QFontMetricsF metrics(font);
            if (metrics.averageCharWidth() > 0)
                natural = metrics.averageCharWidth();
        }
        const int stretch = static_cast<int>(std::lround(Width * 100.0 / natural));
        font.setStretch(std::clamp(stretch, 1, 4000));
    }
    return font;
}
