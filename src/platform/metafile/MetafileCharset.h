#pragma once
// Text bytes of metafile records in the Windows character set of their font (LOGFONT
// lfCharSet): each set through its own code page, the Symbol set through the Symbol
// encoding to the Unicode characters its glyphs show.

#include <QString>
#include <cstdint>
#include <span>

namespace charset {
constexpr uint8_t Ansi = 0, Default = 1, Symbol = 2, Mac = 77, ShiftJis = 128, Hangul = 129, Johab = 130,
                  Gb2312 = 134, ChineseBig5 = 136, Greek = 161, Turkish = 162, Vietnamese = 163, Hebrew = 177,
                  Arabic = 178, Baltic = 186, Russian = 204, Thai = 222, EastEurope = 238, Oem = 255;
}

// The iconv code page of a character set. DEFAULT_CHARSET stands for the design's own
// Shift-JIS; unknown sets read as Windows Western.
const char* CharsetCodePage(uint8_t charset);

// Whether byte starts a two-byte character in the set's code page.
bool CharsetLeadByte(uint8_t charset, uint8_t byte);

// Bytes in the set's code page; a byte sequence the code page does not define reads as
// Latin-1, so that damaged text still draws.
QString DecodeCharsetText(std::span<const uint8_t> bytes, uint8_t charset);

// UTF-16 text drawn in a Symbol-set font: the codes of the Symbol encoding, as characters
// or in the private-use range U+F020..U+F0FF, become the characters they show.
QString MapSymbolText(const QString& text);
