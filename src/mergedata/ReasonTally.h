#pragma once
// How many records fail for each reason, told to the user before a job: the reasons in the
// order they were met, each with its count.

#include "platform/AnsiString.h"

#include <cstdint>
#include <utility>
#include <vector>

class TReasonTally {
public:
    void Count(const AnsiString& reason);
    const std::vector<std::pair<AnsiString, int32_t>>& Reasons() const { return m_reasons; }
    // "reason n 件、reason m 件".
    AnsiString Text() const;

private:
    std::vector<std::pair<AnsiString, int32_t>> m_reasons;
};
