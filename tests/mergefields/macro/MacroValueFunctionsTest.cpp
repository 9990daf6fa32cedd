// The date and number functions: what they read, what they pass through unchanged, and
// the bounds of their arithmetic.

#include "MacroTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One check: a single macro line and the exact text its outcome must have. The expected value is a
// std::string, unlike its neighbours, because the row with a billion decimals builds its text from
// 99 repeated zeros.
struct TValueRow {
    const char* id;
    const char* macro;
    std::string expected;
};

// Evaluates each row by itself with a null binding, so a macro can draw its values only from its
// own literals. EXPECT_EQ lets the rows after a failed one run, and the id tells the failures
// apart.
void RunValueRows(const std::vector<TValueRow>& rows)
{
    for (const TValueRow& row : rows)
        EXPECT_EQ(MacroOutcome(nullptr, {row.macro}), row.expected) << row.id << ": " << row.macro;
}

// A line that cannot be read, an argument that cannot be read and a result outside 0001/01/01 to
// 9999/12/31 all give the input back unchanged, as it was written. A readable first line gives one
// formatted line and drops the rest, while an unreadable one lets every line through.
TEST(MacroValueFunctions, Dates)
{
    // DTCALC takes years, months and days, and checks only the final date. One month after
    // 2024/01/31 would be 31 February, which runs over to 2 March in a leap year. A year after
    // 9999/12/01 is out of range, but the 400 days taken off afterwards bring it back to
    // 9999/10/28. Going back 17 months from May 2024 is one year and five months, hence December
    // 2022.
    RunValueRows({
        {"F13 unreadable: every line through", R"("abc" & "def" | DTFMT("yyyy'年'"))", R"(["abc","def"])"},
        {"a blank format", R"("2024/1/5" | DTFMT(""))", R"(["2024/01/05"])"},
        {"single quotes stand for double ones", R"("2024/01/31" | DTFMT("yyyy'年'm'月'd'日'"))",
         R"(["2024年1月31日"])"},
        {"Japanese date words", R"("2010年7月30日" | DTFMT(""))", R"(["2010/07/30"])"},
        {"only the first line is read", R"("2024/01/31" & "x" | DTFMT(""))", R"(["2024/01/31"])"},
        {"no lines", R"(DTFMT(""))", "[]"},
        {"TMFMT blank format", R"("10時20分30秒" | TMFMT(""))", R"(["10:20:30"])"},
        {"midnight is a time", R"("0:00:00" | TMFMT(""))", R"(["00:00:00"])"},
        {"TMFMT unreadable", R"("later" | TMFMT(""))", R"(["later"])"},
        {"F14 a month on from the 31st", R"("2024/01/31" | DTCALC("0","1","0"))", R"(["2024/03/02"])"},
        {"F14 a month back over the year", R"("2024/01/15" | DTCALC("0","-1","0"))", R"(["2023/12/15"])"},
        {"F14 unreadable years", R"("2024/01/15" | DTCALC("x","0","0"))", R"(["2024/01/15"])"},
        {"F15 past 9999", R"("9999/12/31" | DTCALC("1","0","0"))", R"(["9999/12/31"])"},
        {"the last day", R"("9999/12/30" | DTCALC("0","0","1"))", R"(["9999/12/31"])"},
        {"the final date is checked", R"("9999/12/31" | DTCALC("0","0","1"))", R"(["9999/12/31"])"},
        {"999999999 days", R"("2024/01/31" | DTCALC("0","0","999999999"))", R"(["2024/01/31"])"},
        {"back from 1/1/1", R"("0001/01/01" | DTCALC("0","0","-1"))", R"(["0001/01/01"])"},
        {"days within the range", R"("2024/01/31" | DTCALC("0","0","-31"))", R"(["2023/12/31"])"},
        {"a year back into range by days", R"("9999/12/01" | DTCALC("1","0","-400"))", R"(["9999/10/28"])"},
        {"months over years", R"("2024/05/15" | DTCALC("0","-17","0"))", R"(["2022/12/15"])"},
        {"25 months", R"("2024/11/30" | DTCALC("0","25","0"))", R"(["2026/12/30"])"},
        {"the largest month count", R"("2024/01/01" | DTCALC("0","2147483647","0"))", R"(["2024/01/01"])"},
        {"the time of day is dropped", R"("2024/02/28 23:59:59" | DTCALC("0","0","1"))", R"(["2024/02/29"])"},
        {"DTCALC of a bare time", R"("0:00:00" | DTCALC("0","0","1"))", R"(["0:00:00"])"},
        {"the ADD_DATE macro", R"("2024/01/31" | DTCALC( "0" , "0" , "5" ) | DTFMT( "yyyy/mm/dd" ))",
         R"(["2024/02/05"])"},
    });
}

// NUMFMT's arguments are grouping, decimals, the form of negative numbers, the text for zero, and
// the texts before and after. ORG in either case stands for the number itself, so a zero stays 0.
TEST(MacroValueFunctions, Numbers)
{
    // With grouping, two decimals and form 1, -1234.5 becomes (1,234.50), and the text after stays
    // outside the parentheses. Decimals stop at 100: 1.5 gets its 5 and 99 zeros. NUMCALC adds its
    // argument to the number found in the text, so 1,234円 plus 100 is 1334, and it rounds off what
    // lies below eight decimals.
    RunValueRows({
        {"F16", R"("12345" | NUMFMT("1","0","0","ORG","\",""))", R"(["\12,345"])"},
        {"ORG without case", R"("0" | NUMFMT("0","0","0","org","",""))", R"(["0"])"},
        {"a zero text", R"("0" | NUMFMT("0","0","0","ゼロ","",""))", R"(["ゼロ"])"},
        {"decimals and a text after", R"("-1234.5" | NUMFMT("1","2","1","ORG","","円"))", R"(["(1,234.50)円"])"},
        {"form 4 keeps the sign", R"("-5" | NUMFMT("0","0","4","ORG","",""))", R"(["-5"])"},
        {"form -1 keeps the sign", R"("-5" | NUMFMT("0","0","-1","ORG","",""))", R"(["-5"])"},
        {"a billion decimals", R"("1.5" | NUMFMT("0","999999999","0","ORG","",""))", "[\"1.5" + std::string(99, '0') + "\"]"},
        {"unreadable comma", R"("5" | NUMFMT("x","0","0","ORG","",""))", R"(["5"])"},
        {"no digits", R"("abc" & "d" | NUMFMT("1","0","0","ORG","",""))", R"(["abc","d"])"},
        {"full-width digits", R"("１２３４" | NUMFMT("1","0","0","ORG","",""))", R"(["1,234"])"},
        {"F17 digits out of text", R"("1,234円" | NUMCALC("100"))", R"(["1334"])"},
        {"F17 unreadable", R"("abc" | NUMCALC("1"))", R"(["abc"])"},
        {"F17", R"("2.5" | NUMCALC("1"))", R"(["3.5"])"},
        {"F17", R"("100" | NUMCALC("0"))", R"(["100"])"},
        {"F17 eight decimals", R"("0.1" | NUMCALC("0.2"))", R"(["0.3"])"},
        {"unreadable argument", R"("1" | NUMCALC("x"))", R"(["1"])"},
        {"negative result", R"("1" | NUMCALC("-3.25"))", R"(["-2.25"])"},
        {"minus zero is zero", R"("-0" | NUMCALC("-0"))", R"(["0"])"},
        {"two points", R"("1.2.3" | NUMCALC("1"))", R"(["1.2.3"])"},
        {"below eight decimals", R"("0.000000001" | NUMCALC("0"))", R"(["0"])"},
        {"the CALC_NUM macro", R"("12345" | NUMCALC( "100.000" ) | NUMFMT( "1", "0", "0", "ORG", "\", "" ))",
         R"(["\12,445"])"},
    });
}

} // namespace
