/*
 * Maps the names fontconfig lists for installed families to their English ones. The table is built
 * at the first lookup and kept for the life of the process, so fonts installed later are not in
 * it. CanonicalFontFamily looks names up in it, and SameFontFamily compares two of its results.
 */
#include "platform/FontFamilies.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

using TFamilyNames = QHash<QString, QString>; // a localized name, case folded -> the English name

// When fontconfig gives no list the table stays empty, and names then pass through untranslated.
TFamilyNames ListLocalizedFamilyNames()
{
    TFamilyNames names;
    // A pattern without properties matches every font; the object set limits what is returned to
    // names and their languages.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects)
        return names;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts)
        return names;
    for (int i = 0; i < fonts->nfont; ++i) {
        QString english;
        QStringList others;
        FcChar8* family = nullptr;
        // The k-th language belongs to the k-th name, so both are read with one index. A font
        // naming "IPAゴシック" (ja) and "IPAGothic" (en) maps the first to the second.
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            FcChar8* lang = nullptr;
            const bool isEnglish = FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                                   qstrcmp(reinterpret_cast<const char*>(lang), "en") == 0;
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
            // A name without a language counts as not English; of several English names the first
            // is kept.
            if (!isEnglish)
                others << name;
            else if (english.isEmpty())
                english = name;
        }
        // An English name of one face may be another face's subfamily ("DejaVu Sans Light"): only
        // names in other languages are mapped.
        if (!english.isEmpty())
            for (const QString& name : others)
                names.insert(name.toCaseFolded(), english);
    }
    return names;
}

const TFamilyNames& LocalizedFamilyNames()
{
    static const TFamilyNames names = ListLocalizedFamilyNames();
    return names;
}

} // namespace

QString CanonicalFontFamily(const QString& family)
{
    // Qt may name the family with its foundry: "C059 [UKWN]".
    QString named = family;
    // For "C059 [UKWN]" the index is 4, leaving "C059"; a bracket at the very start is not cut
    // off.
    if (const int foundry = named.indexOf(QStringLiteral(" [")); foundry > 0)
        named.truncate(foundry);
    return LocalizedFamilyNames().value(named.toCaseFolded(), named);
}

bool SameFontFamily(const QString& a, const QString& b)
{
    return CanonicalFontFamily(a).compare(CanonicalFontFamily(b), Qt::CaseInsensitive) == 0;
}
