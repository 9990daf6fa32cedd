#pragma once
// How a delimited text file's bytes are read: which encoding its first bytes show (a file in
// UTF-16 tells by its byte-order mark, Utf16Text.h, or by its zero bytes).

#include "mergedata/CSVFile.h"
#include "platform/Utf16Text.h"

#include <string_view>

// The most bytes the encoding test reads: a file's encoding shows in its first lines, and a
// huge file or an endless one is never read whole for it.
constexpr size_t kEncodingTestBytes = size_t{4} << 20;

// The encoding of the first bytes of a file (after a UTF-8 mark): UTF-8 when they hold
// non-ASCII bytes that are all well-formed UTF-8, EUC-JP when they are all EUC-JP and hold
// what Shift-JIS text hardly ever does (a byte from 0xE0, or a pair led by 0xA1, 0xA4 or
// 0xA5: EUC-JP's symbols, hiragana and katakana, which Shift-JIS reads as half-width
// punctuation followed by a kana), Shift-JIS otherwise. A NUL byte ends the test: such a
// file is no text. whole: the bytes are the whole file, so a character cut at their end
// counts against them; in a prefix it does not. Bytes that show nothing of Japanese
// Shift-JIS (no character of two bytes whose second is not ASCII, none led by 0x81 to 0x9F,
// no two half-width kana in a row), as a Western text's accented letters and signs stand
// alone between ASCII, are Windows' Western code page.
TCSVEncoding EncodingOfText(std::string_view bytes, bool whole);
// No byte from 0x80: text that reads alike in each of them.
bool IsAsciiText(std::string_view bytes);

// The most bytes the test for UTF-16 without a byte-order mark reads.
constexpr size_t kUtf16TestBytes = size_t{4} << 10;
// The byte order of the first bytes of UTF-16 text without a byte-order mark, told by its zero
// bytes as other readers tell it: the high byte of an ASCII character (a digit, a separator, a
// line break) is zero, so zero bytes stand on one side of the units, far more than on the
// other, at two line breaks at least or in half the units. None for bytes with zero bytes on
// both sides (no text) or a stray one (a damaged text file).
TUtf16Mark Utf16OrderOfUnmarkedText(std::string_view head);
