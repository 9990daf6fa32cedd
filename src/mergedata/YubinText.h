#pragma once
// Address text as the postal-code dictionary walks it: the characters of Shift-JIS text
// counted from 1, the character classes of Japanese addresses, and the variants in which
// names are looked up.

#include "platform/AnsiString.h"

#include <string_view>
#include <vector>

// The characters of a text; a lead byte that ends it is one character.
class TSjisChars {
public:
    explicit TSjisChars(AnsiString text);

    const AnsiString& Text() const { return m_text; }
    int Count() const { return static_cast<int>(m_starts.size()) - 1; }
    // Character i (1-based); empty outside 1..Count.
    std::string_view At(int i) const;
    // count characters from index (1-based), cut at the end; empty beyond it.
    AnsiString Copy(int index, int count) const;
    AnsiString Left(int count) const { return Copy(1, count); }
    // From character index to the end.
    AnsiString From(int index) const { return Copy(index, Count()); }

private:
    AnsiString m_text;
    std::vector<size_t> m_starts; // byte offset of each character, then the size
};

// A set of characters given as UTF-8, compared as Shift-JIS.
class TCharSet {
public:
    explicit TCharSet(std::string_view utf8);
    bool Contains(std::string_view character) const;
    // Position of the character in the set (0-based), or -1.
    int IndexOf(std::string_view character) const;
    const std::vector<AnsiString>& Characters() const { return m_characters; }

private:
    std::vector<AnsiString> m_characters;
};

// "０１２３４５６７８９0123456789".
bool IsDigitCharacter(std::string_view c);
// "0123456789": the digits of text in its comparison form.
bool IsAsciiDigit(std::string_view c);
// A digit or one of "一二三四五六七八九〇".
bool IsDigitOrKanjiDigit(std::string_view c);
// A Latin letter in either width and case.
bool IsLatinLetter(std::string_view c);
// "市区町村" and "都道府県", in that order.
const TCharSet& CityMarks();
const TCharSet& PrefectureMarks();
bool IsCityMark(std::string_view c);
bool IsPrefectureMark(std::string_view c);
// The two characters from i are one of the units "丁目", "番地", "地割".
bool IsTwoCharacterUnit(const TSjisChars& text, int i);
// Character i begins the block numbers: a digit, a two-character unit, or one of
// "丁番号のノﾉ-－".
bool StartsBlockNumber(const TSjisChars& text, int i);
// The number of characters before the block numbers begin.
int CharactersBeforeBlockNumbers(const TSjisChars& text);
// Block numbers written in kanji as ASCII digits: a run of "〇一二三四五六七八九十百" read as its
// number ("二" 2, "十二" 12, "二十三" 23, "二〇三" 203) where a unit or "丁番号線" follows it, or
// one of "のノﾉ-－区" and then a number, or where it follows a number and such a mark ("8-二");
// every other kanji numeral is part of a name ("八王子", "一ノ宮") and stays.
AnsiString KanjiBlockNumbersAsDigits(const AnsiString& text);

// Every character of text found in from replaced by to (empty: removed).
AnsiString ReplaceEachOf(const AnsiString& text, const TCharSet& from, std::string_view to);

// Name variants: without "大字" and "小字"; that, also without every "字" and "町"; each of
// "ｹヶがガ" as "ケ"; each of "ケｹヶガ" as "が"; without any of "ケｹヶガが".
AnsiString WithoutOaza(const AnsiString& text);
AnsiString WithoutAza(const AnsiString& text);
AnsiString WithKe(const AnsiString& text);
AnsiString WithGa(const AnsiString& text);
AnsiString WithoutKeGa(const AnsiString& text);

// How a city or town candidate is tried: as it stands, the two 大字/小字 variants, the ケ and
// が variants, then with 市, 区, 町 and 村 appended. With a next character, a suffix equal to
// it is left out. A form equal to the one before it is left out.
TStrings NameForms(const AnsiString& candidate, std::string_view nextCharacter = {});

// How the rest of an address after its city is tried: trimmed of blanks; the ケ, が and
// removal variants; ASCII digits in full width; digits and "壱弐参四伍" as kanji digits; the
// two 大字/小字 variants; and "以下に掲載がない場合". A form equal to the one before it is
// left out.
TStrings TownForms(const AnsiString& rest);

// A postal code as a record gives it (any width, with "-" or not) in its comparison form
// without "-".
AnsiString PostalCodeText(const AnsiString& code);

// The town area of the rows that cover the rest of a city.
const AnsiString& OtherTownsArea();
