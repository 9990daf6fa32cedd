#pragma once
// The data text of a barcode is Shift-JIS: the encoders walk it by character, so that a
// double-byte character is one character (one bad character, one replacement) and its
// trail byte is never read as an ASCII letter or digit.

#include <string>
#include <string_view>

// Stands for a double-byte character in one-byte-per-character text: no symbology's
// character set holds it.
constexpr char kDoubleByteCharacter = '\x80';

// Length in bytes of the Shift-JIS character at the start of text (a lead byte that ends
// the text is one character of one byte).
size_t CharacterBytes(std::string_view text);
size_t CharacterCount(std::string_view text);

// The text with every double-byte character as kDoubleByteCharacter.
std::string OneBytePerCharacter(std::string_view text);
// The text without "(" and ")" (never trail bytes, so they can be dropped byte by byte).
std::string WithoutParentheses(std::string_view text);
// ASCII a-z as A-Z; every other byte unchanged (apply to one-byte-per-character text).
std::string UpperAscii(std::string text);
