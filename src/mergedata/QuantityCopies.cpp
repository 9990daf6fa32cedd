/*
 * Turns a quantity given as text, whole number or floating-point value into a copy count or none.
 * Text of plain digits takes a short path; other text is trimmed and made half-width first.
 */
#include "mergedata/QuantityCopies.h"

#include "foundation/JapaneseText.h"
#include "mergedata/PutinRecordSelection.h"
#include "platform/DataSet.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<int32_t> Clamped(int64_t copies)
{
    if (copies < 0)
        return std::nullopt;
    return static_cast<int32_t>(std::min<int64_t>(copies, TPutinRecordSelection::kMaxCopies));
}

// Text of ASCII digits only, as nearly every quantity is, read without copying it: the same
// count as the whole rule gives, none for other text.
std::optional<int32_t> CopiesOfPlainDigits(const AnsiString& text)
{
    int32_t copies = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at every digit keeps the next product at 999999 or less, so digit text of any
        // length cannot overflow.
        copies = std::min(copies * 10 + (c - '0'), TPutinRecordSelection::kMaxCopies);
    }
    return copies;
}

} // namespace

std::optional<int32_t> CopiesOfText(const AnsiString& text)
{
    if (!text.empty())
        if (const std::optional<int32_t> copies = CopiesOfPlainDigits(text))
            return copies;
    const AnsiString digits = ToHalfWidth(TrimBlanks(text));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Leading zeros do not count towards the length: "0012" gives 2 here and is read as "12",
    // while all zeros gives the full size and so 0 copies.
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > 9)
        return TPutinRecordSelection::kMaxCopies;
    return Clamped(first == digits.size() ? 0 : std::stoll(digits.substr(first)));
}

std::optional<int32_t> CopiesOfField(const TField& quantity)
{
    const TDataValue value = quantity.Value();
    if (const auto* n = std::get_if<int64_t>(&value))
        return Clamped(*n);
    // 3.0 gives 3; 2.5 and NaN differ from their floor and give none. The upper bound is tested
    // before the cast to an integer.
    if (const auto* x = std::get_if<double>(&value))
        return *x == std::floor(*x) && *x < 1e12 ? Clamped(static_cast<int64_t>(*x)) : std::nullopt;
    if (const auto* text = std::get_if<AnsiString>(&value))
        return CopiesOfText(*text);
    return std::nullopt;
}
