/*
 * Keeps reasons in a plain list searched from the front, which preserves the order they were met.
 */
#include "mergedata/ReasonTally.h"

#include <algorithm>
#include <string>

void TReasonTally::Count(const AnsiString& reason)
{
    const auto known =
        std::find_if(m_reasons.begin(), m_reasons.end(), [&](const auto& r) { return r.first == reason; });
    if (known == m_reasons.end())
        m_reasons.emplace_back(reason, 1);
    else
        ++known->second;
}

AnsiString TReasonTally::Text() const
{
    AnsiString text;
    // Reason A counted twice and B once give "A 2 件、B 1 件"; an empty tally gives empty text.
    for (const auto& [reason, records] : m_reasons)
        text += (text.empty() ? AnsiString() : Sjis("、")) + reason + " " + std::to_string(records) + Sjis(" 件");
    return text;
}
