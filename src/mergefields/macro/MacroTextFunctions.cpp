/*
 * Cuts, filters and replaces Shift-JIS text by whole characters, so that a two-byte character is
 * never split or matched by half. CharBytes gives the length of each step; Characters collects the
 * steps as views, while CopyCharacters walks only as far as it must. The views share the bytes of
 * the string they came from and must not outlive it. WithoutPrefecture compares plain bytes
 * instead, and WithKanjiDigits does its own walk to keep a lone lead byte.
 */
#include "mergefields/macro/MacroTextFunctions.h"

#include "foundation/JapaneseText.h"
#include "mergedata/Prefectures.h"
#include "mergefields/macro/MacroFunctions.h"
#include "mergefields/macro/MacroLimits.h"

#include <string_view>
#include <vector>

namespace {

// Bytes of the character at i: 2 for a lead byte with its partner, 1 for any other byte,
// 0 at the end or at a lead byte without partner.
size_t CharBytes(std::string_view text, size_t i)
{
    if (i >= text.size())
        return 0;
    if (!IsSJISLeadByte(static_cast<unsigned char>(text[i])))
        return 1;
    return i + 1 < text.size() ? 2 : 0;
}

std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> characters;
    // A length of 0 ends the walk both at the end of the text and at a lead byte without partner,
    // which is how that byte gets dropped.
    for (size_t i = 0, n; (n = CharBytes(text, i)) != 0; i += n)
        characters.push_back(text.substr(i, n));
    return characters;
}

// Position of the first equal character, or -1.
int IndexOfCharacter(const std::vector<std::string_view>& characters, std::string_view character)
{
    for (size_t k = 0; k < characters.size(); ++k)
        if (characters[k] == character)
            return static_cast<int>(k);
    return -1;
}

// count characters after the first skip ones; both stop at the end of the walkable text.
AnsiString CopyCharacters(const AnsiString& text, int64_t skip, int64_t count)
{
    size_t start = 0;
    for (size_t n; skip > 0 && (n = CharBytes(text, start)) != 0; --skip)
        start += n;
    // Some skip is left only when the text ran out: skipping 5 characters of "ABC" leaves 2, and
    // the result is empty.
    if (skip > 0)
        return AnsiString();
    size_t end = start;
    for (size_t n; count > 0 && (n = CharBytes(text, end)) != 0; --count)
        end += n;
    return text.substr(start, end - start);
}

struct TKanjiDigitTables {
    std::vector<std::string_view> Kanji;     // 〇 .. 九
    std::vector<std::string_view> FullWidth; // ０ .. ９
    std::vector<std::string_view> Hyphens;   // - ｰ － ー
};

// The tables hold views into the three strings, so those must be static too and built first. A
// character's place in Kanji and FullWidth is its digit value.
const TKanjiDigitTables& KanjiDigitTables()
{
    static const AnsiString kanji = Sjis("〇一二三四五六七八九");
    static const AnsiString fullWidth = Sjis("０１２３４５６７８９");
    static const AnsiString hyphens = Sjis("-ｰ－ー");
    static const TKanjiDigitTables tables{Characters(kanji), Characters(fullWidth), Characters(hyphens)};
    return tables;
}

} // namespace

AnsiString LeftOfMacro(const AnsiString& line, int32_t start, int32_t count)
{
    if (start < 1)
        return AnsiString();
    return CopyCharacters(line, int64_t{start} - 1, count);
}

AnsiString RightOfMacro(const AnsiString& line, int32_t start, int32_t count)
{
    if (start < 1)
        return AnsiString();
    const int64_t length = SJISCharCount(line);
    const int64_t before = int64_t{start} - 1;
    int64_t taken = count;
    // When fewer characters remain to the left than were asked for, all of those are taken. In
    // "ABCDE", start 2 and count 3 skip 5 - 3 - 1 = 1 character and give "BCD"; count 9 is cut to
    // 4 and gives "ABCD". The sums are in 64 bits because start and count may both be near the
    // 32-bit maximum.
    if (length < before + taken)
        taken = length - before;
    if (taken <= 0)
        return AnsiString();
    return CopyCharacters(line, length - taken - before, taken);
}

AnsiString WithoutCharacters(const AnsiString& line, const AnsiString& characters)
{
    const std::vector<std::string_view> removed = Characters(characters);
    AnsiString result;
    result.reserve(line.size());
    for (std::string_view character : Characters(line))
        if (IndexOfCharacter(removed, character) < 0)
            result += character;
    return result;
}

AnsiString ReplaceCharacters(const AnsiString& line, const AnsiString& from, const AnsiString& to)
{
    const std::vector<std::string_view> sources = Characters(from);
    const std::vector<std::string_view> targets = Characters(to);
    AnsiString result;
    result.reserve(line.size());
    for (std::string_view character : Characters(line)) {
        // The lookup uses the character of the original line, so a replacement is not replaced
        // again: from "AB" to "BA" swaps the two letters.
        const int k = IndexOfCharacter(sources, character);
        if (k < 0)
            result += character;
        else if (static_cast<size_t>(k) < targets.size()) // a lone lead byte in to has no character
            result += targets[static_cast<size_t>(k)];
    }
    return result;
}

AnsiString WithoutPrefecture(const AnsiString& line)
{
    // The first name that matches at the very start is removed, and only once; a line shorter than
    // a name cannot equal it.
    for (const AnsiString& name : PrefectureNames())
        if (line.compare(0, name.size(), name) == 0)
            return line.substr(name.size());
    return line;
}

AnsiString WithKanjiDigits(const AnsiString& line, const AnsiString& hyphen)
{
    const TKanjiDigitTables& tables = KanjiDigitTables();
    AnsiString result;
    result.reserve(line.size() * 2);
    // Walked like DbcsCopy: a lead byte at the end stays as it is.
    for (size_t i = 0; i < line.size();) {
        // CharBytes gives 0 at a lone lead byte; without the minimum of 1 the loop would never
        // move past it.
        const size_t n = std::max<size_t>(CharBytes(line, i), 1);
        const std::string_view character = std::string_view(line).substr(i, n);
        i += n;
        int digit = -1;
        // ASCII digits are computed and full-width ones looked up; both give an index into Kanji,
        // so "3" and "３" become "三".
        if (n == 1 && IsDigitChar(static_cast<unsigned char>(character[0])))
            digit = character[0] - '0';
        else
            digit = IndexOfCharacter(tables.FullWidth, character);
        if (digit >= 0)
            result += tables.Kanji[static_cast<size_t>(digit)];
        else if (!hyphen.empty() && IndexOfCharacter(tables.Hyphens, character) >= 0)
            result += hyphen;
        else
            result += character;
        // Checked inside the loop because the hyphen text can be long: 1,000 hyphens with a
        // replacement of 10,000 bytes would otherwise build ten million bytes first.
        if (result.size() > kMaxMacroValueBytes)
            throw EMacroFunctionError(Sjis("結果の文字列が長すぎます"));
    }
    return result;
}
