/*
 * Walks Shift-JIS text by whole characters, so that searching and lower-casing pass over trail
 * bytes that look like ASCII.
 */
#include "platform/SjisScan.h"

#include "platform/AnsiString.h"

size_t SjisCharBytes(std::string_view text, size_t i)
{
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// from may fall inside a character: in 95 5C 5C a search for 5C from 1 passes over the trail byte
// and gives 2.
size_t SjisFind(std::string_view text, std::string_view sub, size_t from)
{
    if (sub.empty())
        return std::string_view::npos;
    // Walked from the start: only there is a byte known to begin a character.
    for (size_t i = 0; i < text.size() && text.size() - i >= sub.size(); i += SjisCharBytes(text, i))
        if (i >= from && text.compare(i, sub.size(), sub) == 0)
            return i;
    return std::string_view::npos;
}

std::string SjisAsciiLower(std::string_view text)
{
    std::string lower(text);
    for (size_t i = 0; i < lower.size(); i += SjisCharBytes(lower, i))
        if (lower[i] >= 'A' && lower[i] <= 'Z')
            lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
    return lower;
}
