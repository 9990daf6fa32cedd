#pragma once
// Scans of Shift-JIS text that walk it a character at a time: a lead byte takes the byte after
// it, so a trail byte of 0x40-0x7E (@ A-Z [ \ ] ^ _ ` a-z { | } ~) is never read as the ASCII
// character of that value. 表 (0x95 0x5C) holds no backslash, ア (0x83 0x41) no letter to fold.

#include <cstddef>
#include <string>
#include <string_view>

// Bytes of the character at byte i: 2 for a lead byte with a byte after it, else 1.
size_t SjisCharBytes(std::string_view text, size_t i);

// Byte offset of the first occurrence of sub at or after from that starts on a character of
// text; npos when there is none (or sub is empty).
size_t SjisFind(std::string_view text, std::string_view sub, size_t from = 0);

// ASCII capitals made small; every double-byte character stays as it is.
std::string SjisAsciiLower(std::string_view text);
