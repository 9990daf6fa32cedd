#include "paper/PaperSizeNames.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    double width;
    double height;
    const char* name;
    const char* shortName;
    const char* why;
};

const NameCase kNameCases[] = {
    {100, 148, "はがき", "はがき", "exact"},
    {148, 100, "はがき(横)", "はがき(横)", "turned"},
    {105, 148.5, "A6ｻｲｽﾞ", "A6", "the first entry"},
    {147.5, 105, "A6ｻｲｽﾞ(横)", "A6(横)", "turned and 1 mm off"},
    {102.5, 148, "", "", "2.5 mm off is too far"},
    {212.4, 294.6, "A4ｻｲｽﾞ", "A4", "within 2.5 mm on both sides"},
    {215.9, 279.4, "ﾚﾀｰ", "ﾚﾀｰ", "inch sizes"},
    {431.8, 279.4, "ﾀﾌﾞﾛｲﾄﾞ(横)", "ﾀﾌﾞﾛｲﾄﾞ(横)", "the last entry turned"},
    {148.5, 148.5, "", "", "square"},
    {0, 0, "", "", "no size"},
};

TEST(PaperSizeNames, NearestStandardSizeInTableOrder)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SjisToUtf8(GetStandardPaperName(c.width, c.height)), c.name);
        EXPECT_EQ(SjisToUtf8(StandardSizeName(c.width, c.height)), c.shortName);
    }
}

} // namespace
