#pragma once
// Character-wise routines on Shift-JIS text: a character is one byte, or two when the
// first is a lead byte. Positions and counts are 1-based, as in the platform's string
// routines. Width conversions and the comparison form use the constant tables of
// JapaneseText.cpp.

#include "platform/AnsiString.h"

#include <string_view>

// Byte n (1-based) is the second byte of a double-byte character. Raises Exception
// "Illegal Index" when n lies outside 1..length.
bool IsTrailByte(const AnsiString& text, int n);
// Number of characters; a lead byte that ends the text counts as one.
int DbcsLength(const AnsiString& text);
// Characters index .. index + count - 1; empty when index lies beyond the end.
AnsiString DbcsCopy(const AnsiString& text, int index, int count);
// Character position of the first occurrence of sub that starts on a character; 0 when
// none or when either text is empty.
int DbcsPos(const AnsiString& sub, const AnsiString& text);

// Blanks are the half-width space and the full-width space (0x81 0x40).
void TrimLeftBlanks(AnsiString& text);
void TrimRightBlanks(AnsiString& text);
AnsiString TrimBlanks(const AnsiString& text);

// 1 + the number of characters of text that occur in delimiters.
int CountFields(const AnsiString& text, const AnsiString& delimiters);
// Field n (1-based) split at any delimiter character, blanks trimmed; empty when absent.
AnsiString ExtractField(const AnsiString& text, const AnsiString& delimiters, int n);
// Every character equal to character (one character of one or two bytes) replaced.
AnsiString ReplaceCharacter(const AnsiString& text, const AnsiString& character, const AnsiString& replacement);

// Byte classes by fixed ranges.
constexpr bool IsSJISLeadByte(unsigned char c)
{
    return IsSjisLeadByte(c);
}
constexpr bool IsSJISLeadByteNarrow(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}
constexpr bool IsDigitChar(unsigned char c)
{
    return c >= 0x30 && c <= 0x39;
}
constexpr bool IsAlphaChar(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
}
// Number of characters; a lead byte that ends the text counts as one and ends the count.
int SJISCharCount(const AnsiString& text);

// Bytes 0x20..0x7E in full width; any other byte unchanged.
AnsiString AsciiToFullWidth(unsigned char c);
// The half-width katakana at the start of rest in full width, taking a following voiced or
// semi-voiced mark with it where the kana has that form; count = bytes consumed (1 or 2).
// Any other byte comes back as itself with count 1. rest must not be empty.
AnsiString HalfKanaToFullWidth(std::string_view rest, int& count);
AnsiString ToFullWidth(const AnsiString& text);
AnsiString ToHalfWidth(const AnsiString& text);
// The form texts are compared in: ASCII capitals, half-width for full-width ASCII, full-width
// katakana for half-width kana.
AnsiString NormalizeWidthAndCase(const AnsiString& text);
