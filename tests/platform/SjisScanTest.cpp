// Scans of Shift-JIS text by characters: a trail byte that has the value of an ASCII character
// is never found or folded as one.

#include "platform/AnsiString.h"
#include "platform/SjisScan.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisFind, AMatchStartsOnACharacterOnly)
{
    const struct {
        const char* Text;
        const char* Sub;
        size_t From;
        size_t Found;
    } rows[] = {
        {"表", "\\", 0, std::string::npos},          // 0x95 0x5C
        {"ポ|", "|", 0, 2},                           // 0x83 0x7C, then the bar itself
        {"ァ@", "@", 0, 2},
        {"ヂ.csv", "a.csv", 0, std::string::npos},  // 0x83 0x61
        {"aヂa", "a", 1, 3},
        {"ソフト", "ト", 3, 4},
        {"abc", "", 0, std::string::npos},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(SjisFind(Sjis(row.Text), Sjis(row.Sub), row.From), row.Found);
    }
}

TEST(SjisAsciiLower, FoldsAsciiCapitalsAndNoTrailByte)
{
    EXPECT_EQ(SjisAsciiLower(Sjis("SELECT アFROM ー[X]")), Sjis("select アfrom ー[x]"));
    EXPECT_EQ(SjisAsciiLower("AB\x83"), "ab\x83") << "a lead byte at the end stays";
}

} // namespace
