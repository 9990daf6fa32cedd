// Logical fonts: face substitution, the height sign convention and widths.

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/FontFamilies.h"

#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Font, FacesAreSubstitutedByTheTable)
{
    // Both sides are compared as UTF-8: the face goes in as Shift-JIS, and the family comes back
    // as a QString.
    struct Row {
        const char* face; // UTF-8
        const char* family;
    };
    static const Row rows[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"メイリオ", "Noto Sans CJK JP"},
        {"Century", "C059"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"}, // Windows names match without regard to case
        {"Times New Roman", "Liberation Serif"},
        {"times new roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"ＨＧ創英角ﾎﾟｯﾌﾟ体", "IPAGothic"}, // not installed
        {"", "IPAGothic"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SubstituteFontFace(Sjis(row.face)).toStdString(), row.family) << row.face;
    // 0x81 opens a double-byte character in Shift-JIS and its second byte is absent, so the name
    // cannot be decoded and the default family is used.
    EXPECT_EQ(SubstituteFontFace(AnsiString("\x81")).toStdString(), "IPAGothic") << "broken bytes still draw";
}

TEST(Font, DefaultIsTheGothicFaceInShiftJis)
{
    const TFont font;
    EXPECT_EQ(font.Name, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(font.Charset, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.FamilyName(), QStringLiteral("IPAGothic"));
}

TEST(Font, SubstitutedFamiliesAreReallyInstalled)
{
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "メイリオ", "Century", "Arial", "Times New Roman", "Courier New"}) {
        TFont font;
        font.Name = Sjis(face);
        // A QFont only holds the family asked for; QFontInfo tells which one Qt really picked. If
        // a family were absent, Qt would quietly draw with another, and only this comparison would
        // show it.
        const QFontInfo info(font.ToQFont());
        EXPECT_TRUE(SameFontFamily(info.family(), font.FamilyName()))
            << face << " drawn as " << info.family().toStdString();
    }
}

// A negative height sets the character height, a positive one the whole cell. The test goes round:
// -40 gives 40 pixels, the measured cell goes back in as a positive height, and the character must
// come out at 40 again, give or take one pixel of rounding.
TEST(Font, NegativeHeightIsTheCharacterHeightAndPositiveTheCell)
{
    QImage image(10, 10, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font.Height = -40;
    EXPECT_EQ(canvas.CurrentQFont().pixelSize(), 40);
    const int cell = canvas.TextHeight(QStringLiteral("A"));
    EXPECT_GE(cell, 40) << "the cell holds the character height and more";
    canvas.Font.Height = cell;
    EXPECT_NEAR(canvas.CurrentQFont().pixelSize(), 40, 1);
    EXPECT_NEAR(canvas.TextHeight(QStringLiteral("A")), cell, 1);
}

TEST(Font, WeightItalicUnderlineAndWidthReachTheQFont)
{
    TFont font;
    font.Height = -20;
    font.Weight = FW_BOLD;
    font.Italic = true;
    font.Underline = true;
    font.StrikeOut = true;
    const QFont q = font.ToQFont();
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_TRUE(font.IsBold());

    QImage image(10, 10, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font.Height = -20;
    const int natural = canvas.TextWidth(QStringLiteral("AAAA"));
    // Each A is half an em wide, so four of them take 4 * 10 = 40 pixels. A width of 5 per
    // character then gives 4 * 5 = 20.
    EXPECT_NEAR(natural, 40, 1) << "half-width characters of em 20";
    canvas.Font.Width = 5;
    EXPECT_NEAR(canvas.TextWidth(QStringLiteral("AAAA")), 20, 2) << "width 5 halves the characters";
}

TEST(Font, PixelSizesAreDevicePixelsOnEveryDevice)
{
    QImage image(10, 10, QImage::Format_RGB32);
    // Qt keeps the resolution per metre: 23622 * 0.0254 is 600 dots per inch, the same as the PDF
    // writer below.
    image.setDotsPerMeterX(23622); // 600 dpi
    image.setDotsPerMeterY(23622);
    int onImage = 0;
    {
        TCanvas canvas(&image);
        canvas.Font.Height = -100;
        onImage = canvas.TextWidth(Sjis("日本語"));
    }
    // Declared before the writer and the canvas, so it is destroyed after them and the directory
    // is removed only when the PDF is no longer in use.
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("t.pdf")));
    writer.setResolution(600);
    TCanvas pdf(&writer);
    pdf.Font.Height = -100;
    EXPECT_EQ(pdf.PixelsPerInchY(), 600);
    EXPECT_NEAR(pdf.TextWidth(Sjis("日本語")), onImage, 2);
    // Three full-width characters of 100 pixels each make 300. A size taken as points would be
    // scaled by the resolution and miss this widely.
    EXPECT_NEAR(onImage, 300, 2);
}

TEST(Font, FamiliesGoByTheirEnglishNamesInEveryLocale)
{
    struct Row {
        const char* name;
        const char* canonical;
    };
    // A localized name, in any case, leads to the English one, and a foundry in brackets is
    // dropped. A style word that belongs to the family stays, as in DejaVu Sans Light, and an
    // unknown name comes back unchanged.
    const Row rows[] = {
        {"IPAゴシック", "IPAGothic"},   {"IPA Pゴシック", "IPAPGothic"}, {"ipa明朝", "IPAMincho"},
        {"IPAGothic", "IPAGothic"},     {"DejaVu Sans Light", "DejaVu Sans Light"},
        {"C059 [UKWN]", "C059"},        {"Not A Font", "Not A Font"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CanonicalFontFamily(QString::fromUtf8(row.name)).toStdString(), row.canonical) << row.name;
    // What Qt names the family back is localized under ja_JP.
    const QFontInfo drawn{QFont(QStringLiteral("IPAGothic"))};
    EXPECT_EQ(CanonicalFontFamily(drawn.family()).toStdString(), "IPAGothic") << drawn.family().toStdString();
    EXPECT_TRUE(SameFontFamily(QStringLiteral("IPAゴシック"), QStringLiteral("ipagothic")));
    // The two names differ by a single P but are separate families, so matching must not be
    // loosened to a partial comparison.
    EXPECT_FALSE(SameFontFamily(QStringLiteral("IPAゴシック"), QStringLiteral("IPAPGothic")));
}
