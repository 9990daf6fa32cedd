// Page lists of a job: what the user types, which sheets it names, its normalised text.

#include "printing/PageList.h"
#include "printing/PrintingInfo.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

std::vector<int32_t> Pages(const TPageSelection& selection)
{
    std::vector<int32_t> pages;
    for (int64_t n = 0; n < selection.Count() && n < 100; ++n)
        pages.push_back(selection.NthPage(n));
    return pages;
}

TEST(PageList, ParsesAgainstTheLastPage)
{
    struct Row {
        const char* input; // UTF-8
        std::vector<int32_t> pages;
        const char* normalized;
        bool first, last;
        std::vector<AnsiString> leftOut; // the entries that name no page
    };
    const Row rows[] = {
        {"1-3,5", {1, 2, 3, 5}, "1-3,5", true, false, {}},
        {"１－３，５", {1, 2, 3, 5}, "1-3,5", true, false, {}}, // full-width digits and signs
        {"3-1", {}, "", false, false, {"3-1"}},                      // reversed
        {"12", {}, "", false, false, {"12"}},                       // beyond the last page
        {"2,2", {2}, "2,2", false, false, {}},                  // listed once, the text keeps both
        {"10 9", {9, 10}, "10,9", false, true, {}},             // a space ends an entry
        {"1 - 3", {1, 3}, "1,3", true, false, {}},              // so "-" after a space starts nothing
        {"a1b-c3", {1, 2, 3}, "1-3", true, false, {}},          // other characters are ignored
        {"-3", {3}, "3", false, false, {}},                     // a range without a start
        {"5-", {}, "", false, false, {"5-"}},                       // a range without an end
        {"0-3", {1, 2, 3}, "1-3", true, false, {}},             // page 0 is no page: from page 1
        {"99999999999", {}, "", false, false, {"99999999999"}},              // beyond any page
        {"8-12,7", {7}, "7", false, false, {"8-12"}},                 // a range beyond the end is left out whole
        {"0,12-3,2", {2}, "2", false, false, {"0", "12-3"}},
        {"", {}, "", false, false, {}},
    };
    for (const Row& row : rows) {
        const TPageSelection selection = ParsePageList(Sjis(row.input), 10);
        EXPECT_EQ(Pages(selection), row.pages) << row.input;
        EXPECT_EQ(selection.Normalized, row.normalized) << row.input;
        EXPECT_EQ(selection.HasFirstPage, row.first) << row.input;
        EXPECT_EQ(selection.HasLastPage, row.last) << row.input;
        EXPECT_EQ(selection.LeftOut, row.leftOut) << row.input;
    }
}

TEST(PageList, ListedPagesInAscendingOrder)
{
    struct Row {
        const char* list;
        int64_t n;
        int32_t index;
    };
    for (const Row& row : {Row{"7,3,5-6", 0, 2}, Row{"7,3,5-6", 1, 4}, Row{"7,3,5-6", 3, 6}, Row{"7,3,5-6", 4, -1},
                           Row{"", 0, -1}, Row{"2-4,3", 2, 3}, Row{"0", 0, -1}})
        EXPECT_EQ(TPrintingInfo::ListedPageIndex(row.list, row.n), row.index) << row.list << " #" << row.n;
}

// Ranges are never expanded: a list naming two thousand million pages costs nothing.
TEST(PageList, HugeRangesStayRanges)
{
    const TPageSelection selection = ParsePageList("1-2000000000,5", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(selection.Count(), 2000000000);
    EXPECT_EQ(selection.NthPage(1999999999), 2000000000);
    EXPECT_EQ(TPrintingInfo::ListedPageIndex("1-2147483647", 2147483646), 2147483646);
}

} // namespace
