// The rulers' maths: tick steps, the ticks with their lengths, pens and labels, the font
// size and the white band over the page.

#include "editor/RulerTicks.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the ruler functions by calling them directly with numbers; the step and tick tests run
// over tables whose why text goes into the failure trace. An extent in pixels over a virtual
// length in 1/100 mm gives the scale, so 1000 over 10000 is 0.1 pixels per unit. Steps come first,
// then font sizes, then tick lists that Describe writes out as short text, and last the white band
// over the page.
struct StepRow {
    int32_t extent;
    int32_t virtualLength;
    int64_t major;
    int64_t minor;
    const char* why;
};

// The major step is a power of ten, the minor step a tenth, a fifth or half of it. For 30000 over
// 100000 a unit is 0.3 pixels: 100 units span 30, a tenth of that only 3, a fifth 6, hence 20. For
// 2200 a fifth spans 4.4, so half is taken.
const StepRow kSteps[] = {
    {8571, 100000, 1000, 100, "a face at zoom 100: centimetres labelled, millimetres 8.6 pixels apart"},
    {800, 10000, 1000, 100, "a sheet at zoom 100: 0.08 pixels per 1/100 mm"},
    {30000, 100000, 100, 20, "the largest plane: millimetres labelled, ticks every 0.2 mm"},
    {3000, 100000, 1000, 200, "a major step of 30 pixels: a fifth of it spans 6"},
    {2200, 100000, 1000, 500, "22 pixels: only half of it spans 5"},
    {100, 100000, 100000, 10000, "a tiny plane: a metre labelled"},
    {300000, 100000, 10, 2, "the smallest major step, whatever the scale"},
    {0, 100000, 0, 0, "no plane: no steps"},
    {800, 0, 0, 0, "no virtual length: no steps"},
};

TEST(RulerTicks, StepTable)
{
    for (const auto& row : kSteps) {
        SCOPED_TRACE(row.why);
        const int64_t major = RulerMajorStep(row.extent, row.virtualLength);
        EXPECT_EQ(major, row.major);
        // Without a major step there is nothing to divide; the minor column of those rows isn't
        // checked.
        if (major > 0) {
            EXPECT_EQ(RulerMinorStep(major, row.extent, row.virtualLength), row.minor);
        }
    }
}

TEST(RulerTicks, FontSizes)
{
    EXPECT_EQ(RulerFontSize(8571, 9100), 1) << "a face at zoom 100";
    EXPECT_EQ(RulerFontSize(30000, 85), 8) << "Trunc(60000 / 8500) + 1: a page under a millimetre";
    // 60000 / 8600 is 6.98, cut to 6, plus 1: one unit more of page already gives the smaller
    // size.
    EXPECT_EQ(RulerFontSize(30000, 86), 7);
    EXPECT_EQ(RulerFontSize(100, 0), 1) << "no page";
    EXPECT_EQ(RulerLabelSize(1), 7);
    EXPECT_EQ(RulerLabelSize(8), 8);
    EXPECT_EQ(RulerLabelSize(12), 9);
}

// Ticks as "position:length/pen[:label]" for comparison.
std::string Describe(const std::vector<TRulerTick>& ticks, size_t first, size_t count)
{
    std::string out;
    // Stops at the end of the list too, so a wrong tick count shows up as shorter text and not as
    // an access past the end.
    for (size_t i = first; i < ticks.size() && i < first + count; ++i) {
        const TRulerTick& t = ticks[i];
        out += std::to_string(t.Position) + ":" + std::to_string(t.Length) + "/" + std::to_string(t.PenWidth);
        if (t.Labelled)
            out += ":" + std::to_string(t.Millimetres);
        out += " ";
    }
    return out;
}

struct TickRow {
    TRulerAxis axis;
    int32_t fontSize;
    // Inclusive: with 500 the tick at 500 is still there, which makes (500 - 100) / 10 + 1 = 41
    // ticks.
    int32_t visibleEnd;
    size_t count;
    size_t from;
    const char* expected; // ticks from index from on
    const char* why;
};

// 0.1 pixels per 1/100 mm: majors every 10 mm (100 pixels), minors every millimetre.
const TickRow kTicks[] = {
    {{100, 1000, 10000, 0, 10000, 0}, 1, 2000, 101, 0, "100:8/1 110:6/1 120:6/1 ",
     "the origin's tick is major but has no label"},
    {{100, 1000, 10000, 0, 10000, 0}, 1, 2000, 101, 9, "190:6/1 200:8/1:10 210:6/1 ",
     "labels count whole millimetres"},
    {{100, 1000, 10000, 0, 10000, 0}, 1, 2000, 101, 100, "1100:8/1:100 ", "the far edge of the page"},
    {{100, 1000, 10000, 0, 10000, 0}, 1, 500, 41, 39, "490:6/1 500:8/1:40 ", "nothing past the visible end"},
    {{100, 1000, 10000, 300, 10000, 0}, 1, 2000, 95, 0, "130:8/1 140:6/1 150:6/1 ",
     "an origin of 3 mm: counting starts there and stops as far before the far edge"},
    {{100, 1000, 10000, 300, 10000, 0}, 1, 2000, 95, 94, "1070:6/1 ", ""},
    {{-50, 1000, 10000, 0, 10000, 0}, 1, 2000, 93, 0, "30:6/1 40:6/1 50:8/1:10 ",
     "ticks within the corner square are left out"},
    {{-8000, 30000, 9100, 0, 100000, 15000}, 1, 100000, 456, 0, "7000:8/1 7006:6/1 7012:6/1 ",
     "a face on a large plane: its corner at the coordinate-system origin, 0.2 mm ticks"},
    {{100, 1000, 10000, 0, 10000, 0}, 8, 2000, 101, 9, "190:8/1 200:6/2:10 210:8/1 ",
     "large labels: majors shorter with a 2-pixel pen, minors longer"},
    {{100, 1000, 500, 300, 10000, 0}, 1, 2000, 0, 0, "", "origins meeting beyond the middle: no ticks"},
};

TEST(RulerTicks, TickTable)
{
    for (const auto& row : kTicks) {
        SCOPED_TRACE(row.why);
        const std::vector<TRulerTick> ticks = RulerTicks(row.axis, row.fontSize, row.visibleEnd);
        EXPECT_EQ(ticks.size(), row.count);
        // At most three ticks are compared; a row near the end of its list names fewer.
        const size_t shown = std::string(row.expected).empty() ? 0 : 3;
        EXPECT_EQ(Describe(ticks, row.from, shown), row.expected);
    }
}

TEST(RulerTicks, BandOverThePageBetweenItsOrigins)
{
    int32_t first = 0;
    int32_t last = 0;
    // 300 units are 30 pixels, taken off at both ends: 100 + 30 and 1100 - 30. In the next case
    // -8000 + 15000 gives 7000, and 9100 units at 0.3 pixels are the 2730.
    RulerBandSpan({100, 1000, 10000, 300, 10000, 0}, first, last);
    EXPECT_EQ(first, 130);
    EXPECT_EQ(last, 1070);
    RulerBandSpan({-8000, 30000, 9100, 0, 100000, 15000}, first, last);
    EXPECT_EQ(first, 7000);
    EXPECT_EQ(last, 7000 + 2730);
    RulerBandSpan({10, 0, 9100, 0, 0, 0}, first, last);
    EXPECT_EQ(first, last) << "no virtual length: an empty band";
}

} // namespace
