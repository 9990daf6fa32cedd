/*
 * Reads a typed page list such as "1-3,5" into sorted, separate page ranges and answers questions
 * about them. ParsePageList cuts the text into entries, keeps those that fit the document and
 * notes the others; the TPageSelection constructor then sorts and merges the ranges. Count,
 * NthPage and Contains rely on that merged form, in which a page occurs once.
 */
#include "printing/PageList.h"

#include "foundation/JapaneseText.h"

#include <algorithm>
#include <limits>

namespace {

// The token's value, or fallback when it is empty or beyond int32.
int64_t TokenValue(const AnsiString& token, int64_t fallback)
{
    if (token.empty())
        return fallback;
    int64_t value = 0;
    for (const char c : token) {
        // The limit is tested after each digit, so a long run of digits leaves early and cannot
        // overflow the 64-bit value.
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return fallback;
    }
    return value;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only the characters a page list is made of, and a final comma that ends the last entry.
AnsiString ListCharacters(const AnsiString& text)
{
    AnsiString kept;
    for (const char c : NormalizeWidthAndCase(text))
        if (IsDigit(c) || c == '-' || c == ',' || c == ' ')
            kept += c;
    return kept + ",";
}

void AppendPiece(AnsiString& text, const AnsiString& piece)
{
    if (!text.empty())
        text += ",";
    text += piece;
}

} // namespace

// Ranges that overlap or touch become one: 5-7, 1-3 and 4-4 give 1-7. The comparison is made in 64
// bits because adding 1 to the largest int32 would overflow.
TPageSelection::TPageSelection(std::vector<TRange> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::vector<TRange> merged;
    for (const TRange& range : ranges) {
        if (!merged.empty() && static_cast<int64_t>(range.first) <= static_cast<int64_t>(merged.back().second) + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    m_ranges = std::move(merged);
}

int64_t TPageSelection::Count() const
{
    int64_t count = 0;
    for (const auto& [first, last] : m_ranges)
        count += static_cast<int64_t>(last) - first + 1;
    return count;
}

// Counts from 0 in ascending page order. With 2-4 and 8-9, n = 3 passes the three pages of the
// first range and gives 8; n = 5 is past the end and gives -1.
int32_t TPageSelection::NthPage(int64_t n) const
{
    if (n < 0)
        return -1;
    for (const auto& [first, last] : m_ranges) {
        const int64_t length = static_cast<int64_t>(last) - first + 1;
        if (n < length)
            return static_cast<int32_t>(first + n);
        n -= length;
    }
    return -1;
}

bool TPageSelection::Contains(int32_t page) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [page](const auto& range) { return range.first <= page && page <= range.second; });
}

TPageSelection ParsePageList(const AnsiString& text, int32_t lastPage)
{
    std::vector<TPageSelection::TRange> ranges;
    std::vector<AnsiString> leftOut;
    AnsiString normalized;
    AnsiString token;
    AnsiString entry; // the entry's digits and hyphens as read
    int64_t rangeStart = -1;
    for (const char c : ListCharacters(text)) {
        if (IsDigit(c)) {
            token += c;
            entry += c;
            continue;
        }
        if (c == '-') {
            rangeStart = TokenValue(token, -1);
            token.clear();
            entry += c;
            continue;
        }
        // A comma or a space ends the entry. A missing end counts as 0 and fails the test below,
        // so "5-" is left out.
        const int64_t end = TokenValue(token, 0);
        const size_t rangesBefore = ranges.size();
        // An end beyond the last page drops the whole entry instead of shortening it: with 10
        // pages "3-99" is left out. A start of 0 is raised, so "0-4" becomes 1-4, while a backward
        // "7-3" adds nothing.
        if (end >= 1 && end <= lastPage) {
            if (rangeStart == -1) {
                ranges.emplace_back(static_cast<int32_t>(end), static_cast<int32_t>(end));
                AppendPiece(normalized, std::to_string(end));
            } else if (rangeStart <= end) {
                const auto first = static_cast<int32_t>(std::max<int64_t>(1, rangeStart));
                ranges.emplace_back(first, static_cast<int32_t>(end));
                AppendPiece(normalized, std::to_string(first) + "-" + std::to_string(end));
            }
        }
        // Entries without a digit, as between two commas, are passed over silently.
        if (ranges.size() == rangesBefore && entry.find_first_of("0123456789") != AnsiString::npos)
            leftOut.push_back(entry);
        entry.clear();
        token.clear();
        rangeStart = -1;
    }
    TPageSelection selection(std::move(ranges));
    // This text keeps the order and repeats as typed, unlike the merged ranges: "5,1-3" stays so.
    selection.Normalized = std::move(normalized);
    selection.HasFirstPage = selection.Contains(1);
    selection.HasLastPage = lastPage >= 1 && selection.Contains(lastPage);
    selection.LeftOut = std::move(leftOut);
    return selection;
}
