/*
 * Splits Shift-JIS text into characters and builds on that the address handling: telling where
 * block numbers start, turning kanji block numbers into digits, and listing the spellings under
 * which a city or town name may be stored. TSjisChars gives 1-based access to whole characters, so
 * that no comparison hits the second half of a pair, and TCharSet holds small ordered sets of
 * them. Literals are written in UTF-8 and pass through Sjis before they meet any text. The
 * functions return new strings and share only constant sets.
 */
#include "mergedata/YubinText.h"

#include "foundation/JapaneseText.h"

#include <algorithm>
#include <string>

TSjisChars::TSjisChars(AnsiString text) : m_text(std::move(text))
{
    // One offset per character plus the end of the text, so character i spans m_starts[i - 1] to
    // m_starts[i]. "A東1" gives 0, 1, 3, 4.
    m_starts.reserve(m_text.size() + 1);
    for (size_t i = 0; i < m_text.size();) {
        m_starts.push_back(i);
        // A lead byte at the very end has no partner and counts as a character of its own, which
        // keeps i from running past the end.
        const bool pair = IsSJISLeadByte(static_cast<unsigned char>(m_text[i])) && i + 1 < m_text.size();
        i += pair ? 2 : 1;
    }
    m_starts.push_back(m_text.size());
}

// Outside the text the result is empty, so callers may look one past either end without a check.
// The view points into m_text and must not outlive this object.
std::string_view TSjisChars::At(int i) const
{
    if (i < 1 || i > Count())
        return {};
    const size_t start = m_starts[static_cast<size_t>(i - 1)];
    return std::string_view(m_text).substr(start, m_starts[static_cast<size_t>(i)] - start);
}

AnsiString TSjisChars::Copy(int index, int count) const
{
    // A start below 1 moves to 1 without shortening count: Copy(0, 2) gives the first two
    // characters. A count past the end is cut.
    index = std::max(index, 1);
    if (count <= 0 || index > Count())
        return {};
    const int last = std::min(Count(), index - 1 + count);
    const size_t start = m_starts[static_cast<size_t>(index - 1)];
    return m_text.substr(start, m_starts[static_cast<size_t>(last)] - start);
}

// Keeps the literal's order and its duplicates, because MapCharacters pairs two sets by position.
TCharSet::TCharSet(std::string_view utf8)
{
    const TSjisChars chars(Sjis(utf8));
    for (int i = 1; i <= chars.Count(); ++i)
        m_characters.emplace_back(chars.At(i));
}

bool TCharSet::Contains(std::string_view character) const
{
    return IndexOf(character) >= 0;
}

// Counts from 0 and gives the first match. The empty view that At returns outside the text is in
// no set, which is what stops scans at the end.
int TCharSet::IndexOf(std::string_view character) const
{
    const auto found = std::find(m_characters.begin(), m_characters.end(), character);
    return found == m_characters.end() ? -1 : static_cast<int>(found - m_characters.begin());
}

namespace {

const TCharSet& Digits()
{
    static const TCharSet set("０１２３４５６７８９0123456789");
    return set;
}

const TCharSet& KanjiDigits()
{
    static const TCharSet set("一二三四五六七八九〇");
    return set;
}

const TCharSet& FullWidthLetters()
{
    static const TCharSet set("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ");
    return set;
}

const TStrings& TwoCharacterUnits()
{
    static const TStrings units = {Sjis("丁目"), Sjis("番地"), Sjis("地割")};
    return units;
}

// Every occurrence of each sequence removed, matched on character boundaries.
AnsiString WithoutSequences(const AnsiString& text, const TStrings& sequences)
{
    const TSjisChars chars(text);
    AnsiString result;
    for (int i = 1; i <= chars.Count(); ++i) {
        const auto found = std::find_if(sequences.begin(), sequences.end(), [&](const AnsiString& s) {
            // Near the end Copy returns fewer characters than asked, so a sequence cut off there
            // does not match.
            return chars.Copy(i, DbcsLength(s)) == s;
        });
        if (found != sequences.end()) {
            // The loop's own step adds the last character. Text that closes up after a removal is
            // not looked at again: "大大字字" leaves "大字".
            i += DbcsLength(*found) - 1;
            continue;
        }
        result += chars.At(i);
    }
    return result;
}

// Each character of the text found in from becomes the character at the same place in to.
AnsiString MapCharacters(const AnsiString& text, const TCharSet& from, const TCharSet& to)
{
    const TSjisChars chars(text);
    AnsiString result;
    for (int i = 1; i <= chars.Count(); ++i) {
        const int k = from.IndexOf(chars.At(i));
        // The set to needs at least as many characters as from.
        result += k < 0 ? AnsiString(chars.At(i)) : to.Characters()[static_cast<size_t>(k)];
    }
    return result;
}

const TCharSet& KanjiFactors()
{
    static const TCharSet set("十百");
    return set;
}

bool IsKanjiNumeral(std::string_view c)
{
    return KanjiDigits().Contains(c) || KanjiFactors().Contains(c);
}

// The digits of the kanji numerals from..to-1: place by place, or with 十 and 百 as factors.
std::string KanjiNumberDigits(const TSjisChars& chars, int from, int to)
{
    // Begins with 〇 so that the position is the digit's value; KanjiDigits has 〇 last and would
    // not do.
    static const TCharSet digitValues("〇一二三四五六七八九");
    // In the order of KanjiFactors, whose position picks the value.
    static constexpr int64_t factorValues[] = {10, 100};
    std::string placed;
    bool factored = false;
    int64_t total = 0, pending = -1;
    for (int i = from; i < to; ++i) {
        const std::string_view c = chars.At(i);
        if (const int digit = digitValues.IndexOf(c); digit >= 0) {
            placed += static_cast<char>('0' + digit);
            pending = std::max<int64_t>(pending, 0) * 10 + digit;
        } else {
            factored = true;
            // A factor with no digit before it counts once: 二十三 is 2 * 10 + 3 = 23, 十 is 10, 百二十
            // is 100 + 20 = 120.
            total += std::max<int64_t>(pending, 1) * factorValues[static_cast<size_t>(KanjiFactors().IndexOf(c))];
            pending = -1;
        }
    }
    // Without a factor the digits stand as written, leading zeros included: 一〇 gives "10", 〇五
    // gives "05".
    return factored ? std::to_string(total + std::max<int64_t>(pending, 0)) : placed;
}

// Units after a number, and marks between two numbers.
const TCharSet& BlockUnits()
{
    static const TCharSet set("丁番号線");
    return set;
}

const TCharSet& BlockSeparators()
{
    static const TCharSet set("のノﾉ-－区");
    return set;
}

// The units and separators together; a character added to either set belongs here too.
const TCharSet& BlockMarks()
{
    static const TCharSet set("丁番号線のノﾉ-－区");
    return set;
}

// What follows a number at i makes it a block number.
bool EndsBlockNumber(const TSjisChars& chars, int i)
{
    const std::string_view c = chars.At(i);
    if (IsTwoCharacterUnit(chars, i) || BlockUnits().Contains(c))
        return true;
    // A separator counts only between numbers: in 三の二 the 三 is a block number, in 三の宮 it is part
    // of a name.
    const std::string_view next = chars.At(i + 1);
    return BlockSeparators().Contains(c) && (IsDigitCharacter(next) || IsKanjiNumeral(next));
}

// The text ends with a digit and a mark after it ("8-", "3の", "2丁目").
bool FollowsBlockNumber(const TSjisChars& text)
{
    const int n = text.Count();
    // The two-character units are tried first, since the 目 of 丁目 is no mark by itself. On empty
    // text both tests fail and mark stays 0.
    const int mark = IsTwoCharacterUnit(text, n - 1) ? 2 : BlockMarks().Contains(text.At(n)) ? 1 : 0;
    return mark > 0 && IsDigitCharacter(text.At(n - mark));
}

void AddForm(TStrings& forms, AnsiString form)
{
    // Compares with the previous form only, so equal forms further apart both stay in the list.
    if (forms.empty() || forms.back() != form)
        forms.push_back(std::move(form));
}

} // namespace

bool IsDigitCharacter(std::string_view c)
{
    return Digits().Contains(c);
}

bool IsDigitOrKanjiDigit(std::string_view c)
{
    return Digits().Contains(c) || KanjiDigits().Contains(c);
}

bool IsLatinLetter(std::string_view c)
{
    if (c.size() == 1)
        return IsAlphaChar(static_cast<unsigned char>(c[0]));
    return FullWidthLetters().Contains(c);
}

bool IsAsciiDigit(std::string_view c)
{
    return c.size() == 1 && IsDigitChar(static_cast<unsigned char>(c[0]));
}

const TCharSet& CityMarks()
{
    static const TCharSet set("市区町村");
    return set;
}

const TCharSet& PrefectureMarks()
{
    static const TCharSet set("都道府県");
    return set;
}

bool IsCityMark(std::string_view c)
{
    return CityMarks().Contains(c);
}

bool IsPrefectureMark(std::string_view c)
{
    return PrefectureMarks().Contains(c);
}

bool IsTwoCharacterUnit(const TSjisChars& text, int i)
{
    const TStrings& units = TwoCharacterUnits();
    // i is the unit's first character, so the last character of the text can never start one.
    return i < text.Count() && std::find(units.begin(), units.end(), text.Copy(i, 2)) != units.end();
}

bool StartsBlockNumber(const TSjisChars& text, int i)
{
    // 区 and 線 are left out, though BlockMarks has them: a ward's name does not start a block
    // number.
    static const TCharSet marks("丁番号のノﾉ-－");
    const std::string_view c = text.At(i);
    return IsDigitCharacter(c) || IsTwoCharacterUnit(text, i) || marks.Contains(c);
}

// "霞が関3-2" gives 3. The の counts wherever it stands, so "丸の内" gives 1. Kanji numerals do not
// count, unless KanjiBlockNumbersAsDigits has made digits of them before.
int CharactersBeforeBlockNumbers(const TSjisChars& text)
{
    for (int i = 1; i <= text.Count(); ++i)
        if (StartsBlockNumber(text, i))
            return i - 1;
    return text.Count();
}

// Takes each run of kanji numerals whole and converts it only where its surroundings show a block
// number. "三田二丁目三－一" becomes "三田2丁目3－1": 三 before 田 stays, 二 and 三 have a unit or separator after
// them, and the last 一 follows "3－".
AnsiString KanjiBlockNumbersAsDigits(const AnsiString& text)
{
    const TSjisChars chars(text);
    AnsiString result;
    for (int i = 1; i <= chars.Count();) {
        int end = i;
        while (IsKanjiNumeral(chars.At(end)))
            ++end;
        if (end == i) {
            result += chars.At(i++);
            continue;
        }
        // Looks back at the result and not at the source, so a number already converted makes the
        // next one count; this relies on going left to right.
        const bool number = EndsBlockNumber(chars, end) || FollowsBlockNumber(TSjisChars(result));
        result += number ? KanjiNumberDigits(chars, i, end) : chars.Copy(i, end - i);
        i = end;
    }
    return result;
}

// An empty to deletes the characters. Replacements are not examined again.
AnsiString ReplaceEachOf(const AnsiString& text, const TCharSet& from, std::string_view to)
{
    const TSjisChars chars(text);
    AnsiString result;
    for (int i = 1; i <= chars.Count(); ++i)
        result += from.Contains(chars.At(i)) ? to : chars.At(i);
    return result;
}

AnsiString WithoutOaza(const AnsiString& text)
{
    static const TStrings sequences = {Sjis("大字"), Sjis("小字")};
    return WithoutSequences(text, sequences);
}

// 大字 and 小字 go first as wholes; removing 字 alone would leave 大 or 小 behind. 町 goes as well, so
// "大字本町" becomes "本".
AnsiString WithoutAza(const AnsiString& text)
{
    static const TCharSet set("字町");
    return ReplaceEachOf(WithoutOaza(text), set, {});
}

AnsiString WithKe(const AnsiString& text)
{
    static const TCharSet set("ｹヶがガ");
    static const AnsiString ke = Sjis("ケ");
    return ReplaceEachOf(text, set, ke);
}

AnsiString WithGa(const AnsiString& text)
{
    static const TCharSet set("ケｹヶガ");
    static const AnsiString ga = Sjis("が");
    return ReplaceEachOf(text, set, ga);
}

// The third way to level the spellings: 霞ヶ関 is 霞ケ関 by WithKe, 霞が関 by WithGa and 霞関 here.
AnsiString WithoutKeGa(const AnsiString& text)
{
    static const TCharSet set("ケｹヶガが");
    return ReplaceEachOf(text, set, {});
}

TStrings NameForms(const AnsiString& candidate, std::string_view nextCharacter)
{
    TStrings forms;
    AddForm(forms, candidate);
    AddForm(forms, WithoutOaza(candidate));
    AddForm(forms, WithoutAza(candidate));
    AddForm(forms, WithKe(candidate));
    AddForm(forms, WithGa(candidate));
    // A mark that already comes next in the text is not added: 千代田 before 区 gets 市, 町 and 村 only.
    for (const AnsiString& suffix : CityMarks().Characters())
        if (suffix != nextCharacter)
            AddForm(forms, candidate + suffix);
    return forms;
}

TStrings TownForms(const AnsiString& rest)
{
    static const TCharSet ascii("0123456789");
    static const TCharSet fullWidth("０１２３４５６７８９");
    // Paired with kanji below by position, 25 characters each; changing one means changing the
    // other. Digits map one by one, so "12" becomes 一二, not 十二.
    static const TCharSet numerals("1234567890１２３４５６７８９０壱弐参四伍");
    static const TCharSet kanji("一二三四五六七八九〇一二三四五六七八九〇一二三四五");
    const AnsiString trimmed = TrimBlanks(rest);
    TStrings forms;
    // Each form starts from the trimmed text, not from the form before, so changes are not
    // combined. The area for towns not listed comes last, after every form of the name itself.
    AddForm(forms, trimmed);
    AddForm(forms, WithKe(trimmed));
    AddForm(forms, WithGa(trimmed));
    AddForm(forms, WithoutKeGa(trimmed));
    AddForm(forms, MapCharacters(trimmed, ascii, fullWidth));
    AddForm(forms, MapCharacters(trimmed, numerals, kanji));
    AddForm(forms, WithoutOaza(trimmed));
    AddForm(forms, WithoutAza(trimmed));
    AddForm(forms, OtherTownsArea());
    return forms;
}

AnsiString PostalCodeText(const AnsiString& code)
{
    AnsiString text = NormalizeWidthAndCase(code);
    // Removing single bytes cannot split a pair, as second bytes in Shift-JIS start at 0x40 and
    // the hyphen is 0x2D.
    std::erase(text, '-');
    return text;
}

const AnsiString& OtherTownsArea()
{
    static const AnsiString area = Sjis("以下に掲載がない場合");
    return area;
}
