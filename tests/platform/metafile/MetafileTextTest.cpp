/*
 * Checks how metafile text is decoded and drawn, first as plain strings and then as pictures. The
 * charset tests compare decoded text with UTF-8 literals, with no rendering involved. The player
 * tests build small EMFs in memory, render them and require pixel equality with a reference EMF
 * whose text is a plain UTF-16 record. That works because one helper fixes canvas and options for
 * both sides, so the font set-up of both must match too. No expected image is stored, which keeps
 * the results independent of how a machine's fonts look.
 */
#include "platform/AnsiString.h"
#include "platform/metafile/MetafileCharset.h"
#include "platform/metafile/MetafileFixtures.h"
#include "platform/metafile/MetafilePlayer.h"
#include "platform/metafile/MetafileText.h"
#include "platform/metafile/WinMetafile.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

// Both sides of a comparison must come through here: size, white background and Halftone setting
// all affect the pixels.
QImage RenderEmf(const TEmfBuilder& b)
{
    TMetafilePlayOptions o;
    o.Halftone = false;
    return RenderMetafile(TWinMetafile::FromBytes(b.File(200, 60)), QSize(200, 60), Qt::white, o);
}

// Counts pixels whose grey value is below 128. Callers use it to prove that a reference picture
// holds text, as two blank images would also compare equal.
int Ink(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(MetafileCharset, TextDecodesByItsFontsCharacterSet)
{
    struct TRow {
        uint8_t Charset;
        TByteBuffer Bytes;
        const char* Utf8;
        // Expected number of glyph runs, not bytes: 0x82 0xA0 0x5C is three bytes but two runs,
        // since the first two form one Shift-JIS character.
        size_t Characters;
        const char* Why;
    };
    // The last row's "\xC2\x82" is the UTF-8 form of U+0082, the Latin-1 reading of byte 0x82.
    const TRow rows[] = {
        {charset::Symbol, {0x44, 0x72, 0xB4, 0xA5}, "Δρ×∞", 4, "Symbol letters and signs show Greek and maths"},
        {charset::Symbol, {0x20, 0x31, 0x2B}, " 1+", 3, "Symbol digits and punctuation stay"},
        {charset::Ansi, {0x80, 0xE9, 0x5C}, "€é\\", 3, "Western: Windows-1252, backslash kept"},
        {charset::ShiftJis, {0x82, 0xA0, 0x5C}, "あ\\", 2, "Shift-JIS (CP932)"},
        {charset::Default, {0x8A, 0xBF, 0x8E, 0x9A}, "漢字", 2, "the default set is the design's Shift-JIS"},
        {charset::Gb2312, {0xD6, 0xD0, 0xCE, 0xC4}, "中文", 2, "simplified Chinese (CP936)"},
        {charset::ChineseBig5, {0xA4, 0xA4, 0xA4, 0xE5}, "中文", 2, "traditional Chinese (CP950)"},
        {charset::Hangul, {0xB0, 0xA1}, "가", 1, "Korean (CP949)"},
        {charset::Russian, {0xC0, 0xE1}, "Аб", 2, "Cyrillic (CP1251)"},
        {charset::Greek, {0xC4, 0xF1}, "Δρ", 2, "Greek (CP1253)"},
        {charset::EastEurope, {0x8A, 0xB9}, "Šą", 2, "Central European (CP1250)"},
        {99, {0x80}, "€", 1, "an unknown set reads as Windows-1252"},
        {charset::ShiftJis, {0x82}, "\xC2\x82", 1, "a lone lead byte reads as Latin-1"},
    };
    for (const TRow& row : rows) {
        const std::vector<TGlyphRun> runs = AnsiGlyphRuns(row.Bytes, {}, row.Charset);
        QString text;
        for (const TGlyphRun& run : runs)
            text += run.Text;
        EXPECT_EQ(text.toStdString(), row.Utf8) << row.Why;
        EXPECT_EQ(runs.size(), row.Characters) << row.Why;
    }
}

TEST(MetafileCharset, WideTextInASymbolFontShowsWhatItsCodesStandFor)
{
    // Both plain codes and codes offset by 0xF000 are mapped: D gives Δ, and U+F072 is 0xF000 +
    // 0x72, giving ρ.
    EXPECT_EQ(MapSymbolText(QString::fromUtf16(u"D\uF072\uF0B4 1")).toStdString(), "Δρ× 1");
    EXPECT_EQ(MapSymbolText(QString::fromUtf16(u"中\u00F0")).toStdString(), "中\u00F0") << "no Symbol code there";
}

TEST(EmfPlayer, TextIsDrawnAsTheCharactersOfItsFontsSet)
{
    // Each row's record draws the same picture as the Unicode text written plainly.
    const std::u16string face = u"ＭＳ ゴシック";
    struct TRow {
        uint8_t Charset;
        // Adds only the text record; the loop has already selected the font it depends on.
        std::function<void(TEmfBuilder&)> Draw;
        std::u16string Shows;
        const char* Why;
    };
    const TRow rows[] = {
        {charset::Symbol, [](TEmfBuilder& b) { b.TextOutA(10, 10, {0x44, 0x72, 0xB4}); }, u"Δρ×", "Symbol bytes"},
        {charset::Symbol, [](TEmfBuilder& b) { b.TextOutW(10, 10, u"\uF044\uF072\uF0B4"); }, u"Δρ×",
         "Symbol codes in UTF-16"},
        {charset::Gb2312, [](TEmfBuilder& b) { b.TextOutA(10, 10, {0xD6, 0xD0, 0xCE, 0xC4}); }, u"中文", "GB2312 bytes"},
    };
    for (const TRow& row : rows) {
        TEmfBuilder coded;
        coded.Font(1, 30, row.Charset, face).Select(1).Rec(emf::EMR_SETBKMODE, {1});
        row.Draw(coded);
        TEmfBuilder plain;
        // Same face and height as the coded side, so only the charset and the form of the text
        // differ.
        plain.Font(1, 30, charset::ShiftJis, face).Select(1).Rec(emf::EMR_SETBKMODE, {1}).TextOutW(10, 10, row.Shows);
        const QImage expected = RenderEmf(plain);
        EXPECT_GT(Ink(expected), 100) << row.Why;
        EXPECT_EQ(RenderEmf(coded), expected) << row.Why;
    }
}

TEST(EmfPlayer, TextOfAScriptNoFontHoldsDrawsAsReplacementCharacters)
{
    // With such a font present the letters could be drawn as real glyphs, and the expected picture
    // would not apply.
    if (!QFontDatabase::families(QFontDatabase::Devanagari).isEmpty())
        GTEST_SKIP() << "a Devanagari font is installed here";
    const auto render = [](const std::u16string& text) {
        TEmfBuilder b;
        b.Font(1, 30, charset::Ansi, u"Arial").Select(1).Rec(emf::EMR_SETBKMODE, {1}).TextOutW(10, 10, text);
        return RenderEmf(b);
    };
    // One U+FFFD per missing character; the Z behind them also reveals a wrong count or advance.
    const QImage expected = render(u"A\uFFFD\uFFFDZ");
    EXPECT_EQ(render(u"A\u0915\u0916Z"), expected);
}

TEST(EmfPlayer, SmallTextOutDrawsLikeExtTextOut)
{
    constexpr uint32_t NoRect = 0x100, SmallChars = 0x200;
    // Every unit is below 0x100, é being 0xE9, so the same text fits the 8-bit form without loss.
    const std::u16string text = u"Ab\u00E9";
    struct TRow {
        uint32_t Options;
        const char* Why;
    };
    const TRow rows[] = {
        {NoRect, "UTF-16 characters, no rectangle"},
        {NoRect | SmallChars, "8-bit characters standing for UTF-16 units"},
        {0, "with its (unused) rectangle"},
        {SmallChars, "8-bit characters after the rectangle"},
    };
    TEmfBuilder plain;
    plain.Font(1, 30, charset::Ansi, u"Arial").Select(1).Rec(emf::EMR_SETBKMODE, {1}).TextOutW(10, 10, text);
    const QImage expected = RenderEmf(plain);
    // Stops the test here, since matching a blank reference would prove nothing.
    ASSERT_GT(Ink(expected), 100);
    for (const TRow& row : rows) {
        TByteBuffer p;
        // Fixed fields in record order: x, y, character count, options and graphics mode, followed
        // by the two scale floats. The count is 3 in both encodings, even when the text takes 6
        // bytes.
        for (int64_t v : {int64_t(10), int64_t(10), int64_t(text.size()), int64_t(row.Options), int64_t(1)})
            PutU32(p, uint32_t(v));
        PutF32(p, 1);
        PutF32(p, 1);
        // The rectangle is present only when its flag is clear, moving the start of the text from
        // byte 28 to byte 44 of this payload.
        if (!(row.Options & NoRect))
            for (int v : {0, 0, 200, 60})
                PutI32(p, v);
        for (char16_t c : text) {
            if (row.Options & SmallChars)
                p.push_back(uint8_t(c));
            else
                PutU16(p, c);
        }
        // EMF record sizes are multiples of four, so the tail is zero-padded: 28 + 3 = 31 bytes
        // becomes 32, and 28 + 6 = 34 becomes 36.
        p.resize((p.size() + 3) / 4 * 4, 0);
        TEmfBuilder small;
        small.Font(1, 30, charset::Ansi, u"Arial").Select(1).Rec(emf::EMR_SETBKMODE, {1});
        small.Raw(emf::EMR_SMALLTEXTOUT, p);
        EXPECT_EQ(RenderEmf(small), expected) << row.Why;
    }
}

} // namespace
