/*
 * Decides which postal-code row of a town area fits the rest of an address after the town name.
 * MatchBanchiRecords is the entry: it assembles each row's condition text, normalizes it and asks
 * MatchBanchi, which tries ever shorter beginnings of the rest. Both sides are parsed by
 * ParseItemLevels into numbered levels, so that "3-5" becomes the levels 3 and 5. MatchItemText
 * splits the condition into comma-separated items, and MatchItem sends each one to the plain,
 * range or bracket comparison; brackets lead back into MatchItemText. Text must pass through
 * NormalizeNumberText before it is parsed, because the parser takes only ASCII digits as numbers.
 */
#include "mergedata/BanchiMatch.h"

#include "foundation/JapaneseText.h"
#include "mergedata/YubinText.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

bool Contains(const AnsiString& text, const AnsiString& part)
{
    return DbcsPos(part, text) > 0;
}

bool ContainsExclusion(const AnsiString& text)
{
    static const AnsiString excluded = Sjis("を除く"), except = Sjis("以外");
    return Contains(text, excluded) || Contains(text, except);
}

// Gives 0 for empty text and for a number too large for int32_t. The comparisons treat 0 as "no
// number", so a written 0 reads the same way.
int32_t LevelNumber(const AnsiString& digits)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// Digits from separate numbers run together: "1-2" gives "12".
AnsiString AsciiDigits(const AnsiString& text)
{
    AnsiString digits;
    const TSjisChars chars(text);
    for (int i = 1; i <= chars.Count(); ++i)
        if (IsAsciiDigit(chars.At(i)))
            digits += chars.At(i);
    return digits;
}

// The condition of the rows that cover what no other row of their town area does.
const AnsiString& OtherCondition()
{
    // Carries the final comma because it is compared with a whole condition, to which
    // NormalizeNumberText has added one.
    static const AnsiString other = Sjis("その他,");
    return other;
}

// --- the pieces of a condition item

bool IsOpenBracket(std::string_view c)
{
    static const TCharSet set("「｢");
    return set.Contains(c);
}

bool IsCloseBracket(std::string_view c)
{
    static const TCharSet set("」｣");
    return set.Contains(c);
}

bool IsTilde(std::string_view c)
{
    static const TCharSet set("~～");
    return set.Contains(c);
}

// The positions of the characters for which test holds outside 「」.
template <typename TTest>
std::vector<int> PositionsOutsideBrackets(const TSjisChars& chars, TTest test)
{
    std::vector<int> positions;
    // A stray closing bracket keeps the depth at 0 instead of making it negative, which would hide
    // every later separator.
    int depth = 0;
    for (int i = 1; i <= chars.Count(); ++i) {
        const std::string_view c = chars.At(i);
        if (IsOpenBracket(c))
            ++depth;
        else if (IsCloseBracket(c))
            depth = std::max(depth - 1, 0);
        else if (depth == 0 && test(c))
            positions.push_back(i);
    }
    return positions;
}

// The pieces between the positions.
TStrings SplitAt(const TSjisChars& chars, const std::vector<int>& positions)
{
    // Positions are 1-based and the characters at them are dropped. There is one more piece than
    // there are positions, and pieces can be empty.
    TStrings pieces;
    int start = 1;
    for (const int at : positions) {
        pieces.push_back(chars.Copy(start, at - start));
        start = at + 1;
    }
    pieces.push_back(chars.From(start));
    return pieces;
}

TStrings ConditionItems(const AnsiString& condition)
{
    const TSjisChars chars(condition);
    TStrings items = SplitAt(chars, PositionsOutsideBrackets(chars, [](std::string_view c) { return c == ","; }));
    // The comma at the end of a condition leaves an empty last piece, which is removed here.
    // "1「2,3」,5," gives the two items "1「2,3」" and "5".
    items.erase(std::remove(items.begin(), items.end(), AnsiString()), items.end());
    return items;
}

// An item "x「y」after".
struct TBracketed {
    AnsiString Outer;
    AnsiString Inner;
    AnsiString After;
};

// Takes the first bracket with its own partner, counting nested ones. "3「1,2」を除く" gives Outer "3",
// Inner "1,2" and After "を除く". Without a partner the inner part runs to the end of the item. When
// there is no bracket, parts is left untouched.
bool FindBrackets(const AnsiString& item, TBracketed& parts)
{
    const TSjisChars chars(item);
    int open = 0;
    for (int i = 1; i <= chars.Count() && open == 0; ++i)
        if (IsOpenBracket(chars.At(i)))
            open = i;
    if (open == 0)
        return false;
    int close = chars.Count() + 1;
    for (int i = open + 1, depth = 1; i <= chars.Count(); ++i) {
        depth += IsOpenBracket(chars.At(i)) ? 1 : IsCloseBracket(chars.At(i)) ? -1 : 0;
        if (depth == 0) {
            close = i;
            break;
        }
    }
    parts = {chars.Left(open - 1), chars.Copy(open + 1, close - open - 1), chars.From(close + 1)};
    return true;
}

AnsiString OuterPart(const AnsiString& item)
{
    TBracketed parts;
    return FindBrackets(item, parts) ? parts.Outer : item;
}

// A tilde inside brackets does not split, so "3「1~5」" has one side while "1~5" has two.
TStrings RangeSides(const AnsiString& item)
{
    const TSjisChars chars(item);
    return SplitAt(chars, PositionsOutsideBrackets(chars, IsTilde));
}

// The levels an item speaks of: those of its outer part, of the larger side of a range.
int ItemLevelCount(const AnsiString& item)
{
    int count = 0;
    for (const AnsiString& side : RangeSides(item))
        count = std::max(count, ParseItemLevels(OuterPart(side), 0).Count);
    return count;
}

// Number of the group-th group of the item, counted from 1; 0 when that group is absent or is not
// a level.
int32_t GroupNumber(const AnsiString& item, int group)
{
    const TItemVal levels = ParseItemLevels(item, group);
    return levels.Count > 0 ? levels.Levels[0].Number : 0;
}

int32_t NumberAt(const TItemVal& levels, int k)
{
    // A level the address lacks counts as 0 and therefore sorts below every positive number.
    return k < levels.Count ? levels.Levels[static_cast<size_t>(k)].Number : 0;
}

// The address against one side of a range, level by level over the side's levels.
int CompareOver(const TItemVal& address, const TItemVal& side)
{
    // Levels of the address beyond the side's own are ignored: 3-5 against the side 3 is equal,
    // while 3 against the side 3-1 is lower.
    for (int k = 0; k < side.Count; ++k) {
        const int32_t a = NumberAt(address, k), s = NumberAt(side, k);
        if (a != s)
            return a < s ? -1 : 1;
    }
    return 0;
}

TItemVal FirstLevels(const TItemVal& levels, int count)
{
    TItemVal first = levels;
    first.Count = std::min(levels.Count, count);
    return first;
}

TItemVal LevelsAfter(const TItemVal& levels, int count)
{
    TItemVal rest;
    for (int k = count; k < levels.Count; ++k)
        rest.Levels[static_cast<size_t>(rest.Count++)] = levels.Levels[static_cast<size_t>(k)];
    return rest;
}

// Declared ahead because MatchBracketed and MatchItem call each other.
bool MatchItem(const AnsiString& item, const TItemVal& address, int bound);

bool MatchRange(const AnsiString& a, const AnsiString& b, const AnsiString& whole, const TItemVal& address)
{
    const TItemVal low = ParseItemLevels(a, 0), high = ParseItemLevels(b, 0);
    // Both sides are equally deep, so the address is compared with each of them in full. For
    // "1-2~1-5" the address 1-3-9 matches, since 3 lies between 2 and 5 and the 9 is not looked
    // at.
    if (low.Count > 0 && low.Count == high.Count && low.Levels[low.Count - 1].Number != 0 &&
        high.Levels[high.Count - 1].Number != 0)
        return CompareOver(address, low) >= 0 && CompareOver(address, high) <= 0;
    // Sides of unequal depth, as in "3-1~5": the first number must be the low side's 3, and the
    // address's second number must lie between groups 2 and 3 of the whole item, here 1 and 5. An
    // address with only one level cannot match.
    if (address.Count < 2 || low.Count == 0 || NumberAt(address, 0) != NumberAt(low, 0))
        return false;
    const int32_t second = NumberAt(address, 1);
    return GroupNumber(whole, 2) <= second && second <= GroupNumber(whole, 3);
}

// "a~b~c": from the first group's number up to the second's, then within the second by the
// third and fourth groups' numbers.
bool MatchTwoRanges(const AnsiString& item, const TItemVal& address)
{
    if (address.Count == 0)
        return false;
    // In "1~3-2~8" the groups are 1, 3, 2 and 8. First numbers 1 and 2 match whatever follows, and
    // 3 matches alone or with a second number from 2 to 8.
    const int32_t first = NumberAt(address, 0);
    const int32_t g1 = GroupNumber(item, 1), g2 = GroupNumber(item, 2);
    if (g1 <= first && first < g2)
        return true;
    if (first != g2)
        return false;
    if (address.Count == 1)
        return true;
    const int32_t second = NumberAt(address, 1);
    return GroupNumber(item, 3) <= second && second <= GroupNumber(item, 4);
}

// "x「y」": the outer part matches the address's first levels; the inner part, tried on the
// levels after them, must match, or must not when either part says "を除く" or "以外".
bool MatchBracketed(const TBracketed& parts, const TItemVal& address)
{
    // For "3「1~5」を除く" the outer part uses one level. Address 3-7 leaves 7, which the inner range
    // rejects, so the exclusion makes it a match; 3-2 is turned down. An empty outer part uses no
    // level and leaves the whole address to the inner one.
    const int outerCount = parts.Outer.empty() ? 0 : ItemLevelCount(parts.Outer);
    if (!parts.Outer.empty() && !MatchItem(parts.Outer, FirstLevels(address, outerCount), outerCount))
        return false;
    const bool inner = MatchItemText(parts.Inner + ",", LevelsAfter(address, outerCount));
    return ContainsExclusion(parts.Inner) || ContainsExclusion(parts.After) ? !inner : inner;
}

// One level of name text without number.
bool IsNameOnly(const TItemVal& item)
{
    return item.Count == 1 && item.Levels[0].Number == 0 && !item.Levels[0].Name.empty();
}

// A name-only item names the start of the address's first-level name; any other gives every
// level's number, as many levels as the address has up to the bound.
bool MatchPlain(const TItemVal& item, const TItemVal& address, int bound)
{
    if (IsNameOnly(item)) {
        // Compares only the beginning, so the item "A" matches an address name "ABC". An address
        // without levels has an empty name and fails.
        const AnsiString& name = address.Count > 0 ? address.Levels[0].Name : AnsiString();
        return name.compare(0, item.Levels[0].Name.size(), item.Levels[0].Name) == 0;
    }
    // The bound is the depth of the condition's deepest item. With bound 1, item 3 matches address
    // 3-1; with bound 2 it does not, because another item of the same condition speaks of second
    // levels.
    if (item.Count != std::min(address.Count, bound))
        return false;
    for (int k = 0; k < item.Count; ++k)
        if (item.Levels[static_cast<size_t>(k)].Number != NumberAt(address, k))
            return false;
    return true;
}

bool MatchItem(const AnsiString& item, const TItemVal& address, int bound)
{
    const TStrings sides = RangeSides(item);
    TBracketed parts;
    const bool bracketed = FindBrackets(item, parts);
    // Ranges are settled before brackets. When both sides have brackets, only their outer parts
    // are compared; when just one has, the item falls through to MatchBracketed.
    if (sides.size() == 2) {
        TBracketed a, b;
        if (FindBrackets(sides[0], a) && FindBrackets(sides[1], b))
            return MatchRange(a.Outer, b.Outer, a.Outer + "~" + b.Outer, address);
        if (!bracketed)
            return MatchRange(sides[0], sides[1], item, address);
    }
    if (sides.size() == 3 && !bracketed)
        return MatchTwoRanges(item, address);
    if (bracketed)
        return MatchBracketed(parts, address);
    // Only an item with four or more sides gets here with more than one, and it matches nothing.
    if (sides.size() > 1)
        return false;
    return MatchPlain(ParseItemLevels(item, 0), address, bound);
}

// Levels 2 and later all have a number or no name.
bool HasNoNamedLaterLevel(const TItemVal& levels)
{
    // A level with a name and no number is text following the numbers: "A1-2B" ends in such a
    // level, "A1-2" does not.
    for (int k = 1; k < levels.Count; ++k) {
        const TItemLevelVal& level = levels.Levels[static_cast<size_t>(k)];
        if (level.Number == 0 && !level.Name.empty())
            return false;
    }
    return true;
}

// The end of the rest's leading number part: after what comes before its first numeral, the
// numerals, units and marks that follow.
int LeadingNumberEnd(const TSjisChars& rest)
{
    static const TCharSet marks("丁番号線のノ-－ﾉ区");
    int i = 1;
    // In a rest without any numeral this runs to the end, so the whole text counts as the number
    // part and MatchBanchi tries it only once.
    while (i <= rest.Count() && !IsDigitOrKanjiDigit(rest.At(i)))
        ++i;
    while (i <= rest.Count()) {
        if (IsTwoCharacterUnit(rest, i))
            i += 2;
        else if (IsDigitOrKanjiDigit(rest.At(i)) || marks.Contains(rest.At(i)))
            ++i;
        else
            break;
    }
    return i - 1;
}

// The text a row's Banchi adds: its characters other than "（" up to a "）".
AnsiString ConditionPiece(const AnsiString& banchi, bool& closed)
{
    // Text in front of the "（" is kept as well, and whatever follows the first "）" is dropped.
    // closed tells the caller whether the condition ended in this row.
    static const AnsiString open = Sjis("（"), close = Sjis("）");
    const TSjisChars chars(banchi);
    AnsiString piece;
    closed = false;
    for (int i = 1; i <= chars.Count() && !closed; ++i) {
        if (chars.At(i) == close)
            closed = true;
        else if (chars.At(i) != open)
            piece += chars.At(i);
    }
    return piece;
}

} // namespace

AnsiString NormalizeNumberText(const AnsiString& text, bool trailingComma)
{
    static const TCharSet numerals("一二三四五六七八九〇１２３４５６７８９０壱弐参四伍");
    // Runs parallel to numerals, character by character: "３" has index 12 there, and digits[12] is
    // '3'. Both must be changed together. Numerals are replaced one at a time without place value,
    // so "二三" becomes "23", while "十" is not in the list and is handled as ordinary text.
    static const char* const digits = "1234567890123456789012345";
    static const TCharSet commas("、，");
    static const TCharSet blanks(" 　");
    static const TCharSet brackets("「」");
    const TSjisChars chars(text);
    AnsiString result, other;
    const auto flush = [&] {
        result += NormalizeWidthAndCase(other);
        other.clear();
    };
    for (int i = 1; i <= chars.Count(); ++i) {
        const std::string_view c = chars.At(i);
        if (const int k = numerals.IndexOf(c); k >= 0) {
            flush();
            result += digits[k];
        } else if (commas.Contains(c) || brackets.Contains(c) || blanks.Contains(c)) {
            // Blanks disappear from the result but still end a run; commas become "," and brackets
            // stay as they are.
            flush();
            if (!blanks.Contains(c))
                result += commas.Contains(c) ? AnsiString(",") : AnsiString(c);
        } else {
            other += c; // in runs, so that a half-width kana keeps its voicing mark
        }
    }
    flush();
    if (trailingComma)
        result += ',';
    return result;
}

// Splits text into groups, each an optional name followed by digits and a unit, and stores them as
// levels. Group 0 asks for all of them; a positive group asks for just that one and gives no level
// when it is absent.
TItemVal ParseItemLevels(const AnsiString& text, int group)
{
    static const TCharSet units("丁番号線のノ-－ﾉ区");
    static const TCharSet separators(",~｢｣～「」");
    static const AnsiString ordinal = Sjis("第"), excluded = Sjis("を除く");
    const TSjisChars chars(text);
    TItemVal result;
    AnsiString name, unit, digits;
    bool groupHasName = false, taken = false, done = false;
    int closedGroups = 0;
    const auto close = [&] {
        ++closedGroups;
        const bool wanted = group == 0 || group == closedGroups;
        // A group after the first that has both a name and a number is counted but not stored:
        // "A1B2" gives only the level 1. A later name without digits is stored with number 0.
        // Levels beyond kMaxLevels are dropped.
        const bool level = closedGroups == 1 || !groupHasName || digits.empty();
        if (wanted && level && !Contains(name, excluded) && result.Count < TItemVal::kMaxLevels) {
            result.Levels[static_cast<size_t>(result.Count++)] = {name, unit, LevelNumber(digits)};
            done = group != 0;
        }
        // name and unit are not cleared, so a later level also carries the text of the earlier
        // ones. "A1-2B" gives the numbers 1, 2 and 0 with the names "A", "A" and "AB".
        digits.clear();
        groupHasName = taken = false;
    };
    for (int i = 1; i <= chars.Count() && !done; ++i) {
        const std::string_view c = chars.At(i);
        if (IsAsciiDigit(c)) {
            digits += c;
            // Two-character units go first; otherwise one whose first character is itself a unit
            // would leave its second character behind as a name.
            taken = true;
        } else if (!digits.empty() && IsTwoCharacterUnit(chars, i)) {
            unit += chars.Copy(i++, 2);
            close();
        } else if (!digits.empty() && units.Contains(c)) {
            unit += c;
            close();
        } else if (separators.Contains(c)) {
            // Closes only when something was collected, so that separators in a row do not count
            // as groups.
            if (taken)
                close();
        } else if (!digits.empty()) {
            close(); // a name after a number begins the next group
            // Steps back so that the same character is read again, now with digits empty, and can
            // start the name.
            --i;
        } else if (c != ordinal) {
            name += c;
            groupHasName = taken = true;
        }
    }
    if (taken && !done)
        close();
    return result;
}

bool MatchItemText(const AnsiString& condition, const TItemVal& address)
{
    const TStrings items = ConditionItems(condition);
    // The bound is taken over all items before any is tried, because MatchPlain needs the depth of
    // the deepest one.
    int bound = 0;
    for (const AnsiString& item : items)
        bound = std::max(bound, ItemLevelCount(item));
    const AnsiString& addressName = address.Count > 0 ? address.Levels[0].Name : AnsiString();
    for (const AnsiString& item : items) {
        const TItemVal levels = ParseItemLevels(item, 0);
        // An item with both a name and a number applies only when its name equals the address's in
        // full. Name-only items skip this test, since MatchPlain accepts them as a beginning.
        if (!IsNameOnly(levels) && levels.Count > 0 && !levels.Levels[0].Name.empty() &&
            levels.Levels[0].Name != addressName)
            continue;
        if (MatchItem(item, address, bound))
            return true;
    }
    return false;
}

bool MatchBanchi(const AnsiString& condition, const AnsiString& rest)
{
    if (condition == OtherCondition())
        return true;
    static const AnsiString floor = Sjis("階"), unknown = Sjis("不明");
    const bool floors = Contains(condition, floor);
    const bool unknownFloor = Contains(condition, unknown);
    const AnsiString conditionDigits = AsciiDigits(condition);
    const TSjisChars chars(rest);
    // Goes from the whole rest down to the end of its number part, so that trailing text such as a
    // building name can fall away. For "3-5ビル" the lengths 5, 4 and 3 are tried. An empty rest is
    // still tried once.
    for (int length = chars.Count(), end = LeadingNumberEnd(chars); length >= end; --length) {
        const AnsiString prefix = NormalizeNumberText(chars.Left(length), false);
        if (floors) {
            // Floor conditions are compared by digits alone: "3階," matches "ビル3階". A beginning
            // without digits matches a condition that says "不明".
            const AnsiString digits = AsciiDigits(prefix);
            if (digits == conditionDigits || (digits.empty() && unknownFloor))
                return true;
        } else if (MatchItemText(condition, ParseItemLevels(prefix, 0))) {
            return true;
        }
    }
    return false;
}

TBanchiAnswer MatchBanchiRecords(const std::vector<TBanchiRecord>& records, const AnsiString& rest)
{
    // A single row decides without its condition being looked at.
    if (records.size() == 1)
        return {TBanchiDecision::Code, records.front().ZIP7};
    const bool plainRest = HasNoNamedLaterLevel(ParseItemLevels(NormalizeNumberText(rest, false), 0));
    // A set, so that several rows without a condition count as one choice when they share a code.
    std::set<AnsiString> fallbacks;
    AnsiString taken, joined;
    bool joining = true;
    for (size_t r = 0; r < records.size(); ++r) {
        const TBanchiRecord& record = records[r];
        if (record.Banchi.empty()) {
            fallbacks.insert(record.ZIP7);
            continue;
        }
        bool closed = false;
        AnsiString text = ConditionPiece(record.Banchi, closed);
        if (joining) {
            // A long condition runs over several rows until its first "）".
            joined += text;
            // The last row ends the joining even without a "）". The code used for a joined
            // condition is that of the row that ends it.
            if (!closed && r + 1 < records.size())
                continue;
            text = joined;
            joining = false;
        }
        const AnsiString condition = NormalizeNumberText(text, true);
        if (!MatchBanchi(condition, rest))
            continue;
        // With a plain rest the first matching row wins, so the order of the records matters.
        if (plainRest)
            return {TBanchiDecision::Code, record.ZIP7};
        // Otherwise all rows are tried and the last match with a condition of its own wins. A
        // "その他" row is taken only while nothing else has been, so it never replaces an earlier
        // match.
        if (taken.empty() || condition != OtherCondition())
            taken = record.ZIP7;
    }
    if (!taken.empty())
        return {TBanchiDecision::Code, taken};
    // Rows without a condition count only when no condition matched. One distinct code among them
    // is the answer, and two or more are ambiguous.
    if (fallbacks.size() == 1)
        return {TBanchiDecision::Code, *fallbacks.begin()};
    if (fallbacks.size() > 1)
        return {TBanchiDecision::Ambiguous, {}};
    return {};
}
