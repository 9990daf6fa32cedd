// Outside bytes the shared utilities read: packed DIBs from the clipboard, key = value
// set-up texts, the custom colours file, and Shift-JIS text of any form through the character-wise routines.

#include "../FuzzSupport.h"
#include "foundation/CustomColors.h"
#include "foundation/DibUtils.h"
#include "foundation/JapaneseText.h"
#include "foundation/TextLines.h"
#include "platform/image/BmpCodec.h"

namespace {

// Runs the packed DIB loader, the entry reader, the Japanese text routines and the custom colour
// parser on raw input. The four targets share no state, and each has a Run function and a seed
// function that are paired at the end. Most results are dropped; the custom colour target alone
// checks one, the number of colours parsed.
void RunPackedDib(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        TBitmap bitmap;
        LoadBitmapFromDIB(bitmap, data, size);
    });
}

std::vector<TFuzzInput> PackedDibSeeds()
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(qRgb(10, 20, 30));
    std::vector<TFuzzInput> seeds;
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit}) {
        // A packed DIB is a BMP without its file header, so the 14 bytes of that header are cut
        // off and the seed begins at the info header.
        const TFuzzInput file = WrittenBy([&](TStream& s) { WriteBmp(s, image, format); });
        seeds.emplace_back(file.begin() + 14, file.end());
    }
    return seeds;
}

void RunTextLines(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& stream) {
        TTextLines lines(stream);
        AnsiString line, key, value;
        // The body is empty because reading is the whole work; the loop ends when ReadEntry
        // returns false.
        while (lines.ReadEntry(line, key, value)) {
        }
    });
}

std::vector<TFuzzInput> TextLinesSeeds()
{
    // The first text mixes CRLF, LF and lone CR line ends with an empty line, a line without "="
    // and blanks around the sign, and its last line has no line end.
    return {TextInput(";comment\r\n\r\nName = Foo\nBad\rLast=\t x"), TextInput(Sjis("表示=ラベル\r\n"))};
}

void RunJapaneseText(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const AnsiString text(reinterpret_cast<const char*>(data), size);
        DbcsLength(text);
        DbcsCopy(text, 2, 3);
        DbcsPos("\\", text);
        TrimBlanks(text);
        CountFields(text, ",");
        ExtractField(text, ",", 2);
        ReplaceCharacter(text, "\\", "/");
        SJISCharCount(text);
        ToFullWidth(text);
        ToHalfWidth(text);
        NormalizeWidthAndCase(text);
        // Positions start at 1 and stop at the text length or 64, whichever is lower, so a long
        // input costs at most 64 calls and an empty one none.
        for (int n = 1; n <= static_cast<int>(text.size()) && n <= 64; ++n)
            IsTrailByte(text, n);
    });
}

std::vector<TFuzzInput> JapaneseTextSeeds()
{
    // The second Shift-JIS byte of 表 is 0x5C, the code of a backslash, and a real backslash
    // follows it. The searches for "\\" thus meet both cases.
    const AnsiString mixed = Sjis("ａ, ｶﾞ1 ,表\\﨑　ヴ");
    return {TFuzzInput(mixed.begin(), mixed.end())};
}

void RunCustomColors(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const std::vector<TColor> colors = ParseCustomColors(std::string(reinterpret_cast<const char*>(data), size));
        // More colours than the fixed count is a broken promise of the parser, and the trap stops
        // the process at once instead of throwing.
        if (colors.size() > CustomColorCount)
            __builtin_trap();
        ParseCustomColors(FormatCustomColorLines(CustomColorLines(colors)));
    });
}

std::vector<TFuzzInput> CustomColorsSeeds()
{
    std::vector<TColor> sixteen;
    // The first channel is i * 16, which fits a byte up to i = 15, where it is 240.
    for (int i = 0; i < CustomColorCount; ++i)
        sixteen.push_back(RGBColor(i * 16, 255 - i, i));
    return {TextInput(FormatCustomColorLines(CustomColorLines(sixteen))),
            TextInput(FormatCustomColorLines(CustomColorLines({clWhite, clBlack})))};
}

} // namespace

RM_FUZZ_TARGET(custom_colors, RunCustomColors, CustomColorsSeeds);
RM_FUZZ_TARGET(packed_dib, RunPackedDib, PackedDibSeeds);
RM_FUZZ_TARGET(text_lines, RunTextLines, TextLinesSeeds);
RM_FUZZ_TARGET(japanese_text, RunJapaneseText, JapaneseTextSeeds);
