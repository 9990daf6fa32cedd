#pragma once
// The text functions of macros, one line at a time. A character is a lead byte with the
// byte after it, or one other byte; a lead byte that ends a line has no partner and is
// dropped where the functions walk the line.

#include "platform/AnsiString.h"

#include <cstdint>

// LT: count characters from the start-th (1-based); empty when start < 1.
AnsiString LeftOfMacro(const AnsiString& line, int32_t start, int32_t count);
// RT: count characters ending at the start-th character from the right; empty when start < 1.
AnsiString RightOfMacro(const AnsiString& line, int32_t start, int32_t count);
// XLD: the line without the characters that occur in characters.
AnsiString WithoutCharacters(const AnsiString& line, const AnsiString& characters);
// REP: each character of from (its first occurrence) replaced by the one at the same place
// in to; the two have the same number of characters.
AnsiString ReplaceCharacters(const AnsiString& line, const AnsiString& from, const AnsiString& to);
// AAT: the line without the prefecture name it begins with.
AnsiString WithoutPrefecture(const AnsiString& line);
// ZNUM: digits as kanji digits, hyphens replaced by hyphen unless it is empty. Raises
// EMacroFunctionError when the line would pass the value limit.
AnsiString WithKanjiDigits(const AnsiString& line, const AnsiString& hyphen);
