#pragma once
// The page list of a job ("1-3,5"): which sheets to print. Pages are kept as ranges, so a
// list such as "1-2000000000" costs nothing however many pages it names.

#include "platform/AnsiString.h"

#include <cstdint>
#include <utility>
#include <vector>

class TPageSelection {
public:
    using TRange = std::pair<int32_t, int32_t>;

    TPageSelection() = default;
    // Pages from first to last of each range, in any order, overlapping or not.
    explicit TPageSelection(std::vector<TRange> ranges);

    // Distinct pages.
    int64_t Count() const;
    // The n-th page (zero-based) in ascending order; -1 past the end.
    int32_t NthPage(int64_t n) const;
    bool Contains(int32_t page) const;

    // The list as given, in half-width digits, with the entries the job prints.
    AnsiString Normalized;
    bool HasFirstPage = false;
    bool HasLastPage = false;
    // The entries that name no page of the job ("12", "3-1"), in half-width digits.
    std::vector<AnsiString> LeftOut;

private:
    // Disjoint, ascending.
    std::vector<TRange> m_ranges;
};

// Reads a page list against the job's last page: full-width digits and signs count as
// half-width, anything but digits, "-", "," and " " is ignored, and entries beyond the last
// page or reversed ranges are left out. A range from 0 starts at page 1.
TPageSelection ParsePageList(const AnsiString& text, int32_t lastPage);
