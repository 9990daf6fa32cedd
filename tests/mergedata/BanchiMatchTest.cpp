// The block conditions of the postal-code dictionary: numerals read as numbers, block numbers
// parsed into levels, conditions tested against addresses, and the choice among the rows of
// one town area.

#include "mergedata/BanchiMatch.h"

#include <gtest/gtest.h>

namespace {

struct TNormalizeRow {
    const char* text;
    bool comma;
    const char* expected;
};

TEST(BanchiMatch, NormalizeNumberText)
{
    const TNormalizeRow rows[] = {
        {"一二三四五六七八九〇", false, "1234567890"},
        {"壱弐参四伍", false, "12345"},
        {"１～１９丁目", true, "1~19丁目,"},
        {"３丁目５、１３－４，２０", false, "3丁目5,13-4,20"},
        {"「６５１」を除く", false, "「651」を除く"},
        {"１ 階　", false, "1階"},
        {"ａｂｃ", false, "ABC"},
        {"ｶﾞｰﾃﾞﾝ", false, "ガーデン"},
        {"十六", false, "十6"},
        {"", true, ","},
    };
    for (const TNormalizeRow& row : rows)
        EXPECT_EQ(SjisToUtf8(NormalizeNumberText(Sjis(row.text), row.comma)), row.expected) << row.text;
}

// Levels as "name/unit/number" joined by ";".
std::string Describe(const TItemVal& levels)
{
    std::string text;
    for (int k = 0; k < levels.Count; ++k) {
        const TItemLevelVal& level = levels.Levels[static_cast<size_t>(k)];
        text += (k ? ";" : "") + SjisToUtf8(level.Name) + "/" + SjisToUtf8(level.Unit) + "/" +
                std::to_string(level.Number);
    }
    return text;
}

struct TLevelsRow {
    const char* text;
    int group;
    const char* expected;
};

TEST(BanchiMatch, ParseItemLevels)
{
    const TLevelsRow rows[] = {
        {"5丁目", 0, "/丁目/5"},
        {"3丁目5-1", 0, "/丁目/3;/丁目-/5;/丁目-/1"},
        {"2階", 0, "//2;階//0"},
        {"第2地割", 0, "/地割/2"},
        {"西5", 0, "西//5"},
        {"1丁目西5", 0, "/丁目/1"}, // a later group with name and number is no level
        {"2丁目「10番地」を除く", 0, "/丁目/2;/丁目番地/10"},
        {"1~3-5~10", 2, "/-/3"},
        {"1~3-5~10", 4, "/-/10"},
        {"123456789012", 0, "//0"},
        {"1,2,3,4,5,6", 0, "//1;//2;//3;//4;//5"},
        {"", 0, ""},
    };
    for (const TLevelsRow& row : rows)
        EXPECT_EQ(Describe(ParseItemLevels(Sjis(row.text), row.group)), row.expected) << row.text << " " << row.group;
}

struct TMatchRow {
    const char* banchi; // as the row holds it, without its brackets
    const char* rest;
    bool expected;
};

TEST(BanchiMatch, ConditionsAgainstBlockNumbers)
{
    const TMatchRow rows[] = {
        // a range from 1 to 3
        {"１～３", "１", true},
        {"１～３", "２", true},
        {"１～３", "３", true},
        {"１～３", "４", false},
        {"１～３", "０", false},
        {"１～１９丁目", "５丁目", true},
        {"１～１９丁目", "１９丁目２－３", true},
        {"１～１９丁目", "２０丁目", false},
        // a range whose sides differ: the first number, then the second within the groups
        {"１－５～１０", "１－７", true},
        {"１－５～１０", "１－１２", false},
        {"１－５～１０", "２－７", false},
        // two ranges: 1丁目 up to 3丁目, and of 3丁目 the blocks 5 to 10
        {"１～３丁目５～１０", "２丁目", true},
        {"１～３丁目５～１０", "３丁目", true},
        {"１～３丁目５～１０", "３丁目７", true},
        {"１～３丁目５～１０", "３丁目１２", false},
        {"１～３丁目５～１０", "４丁目", false},
        // plain items, as many levels as the condition's longest item
        {"３丁目５、１３－４", "３丁目５－１", true},
        {"３丁目５、１３－４", "１３－４", true},
        {"３丁目５、１３－４", "１３－５", false},
        {"５丁目", "西５丁目", true},
        // an outer part, and the inner part it excludes or keeps
        {"２丁目「１０番地」を除く", "２丁目５", true},
        {"２丁目「１０番地」を除く", "２丁目１０", false},
        {"２丁目「１０番地」を除く", "２丁目", true},
        {"２丁目「１０番地」を除く", "３丁目５", false},
        {"２丁目「６５１、６６２、６６８番地」以外", "２丁目６６２", false},
        {"２丁目「６５１、６６２、６６８番地」以外", "２丁目７００", true},
        {"２丁目「１～５番地」", "２丁目３", true},
        {"２丁目「１～５番地」", "２丁目９", false},
        // names
        {"下組", "下組１２", true},
        {"下組", "上組１２", false},
        {"次のビルを除く", "２丁目", true},
        // floors: the digits alone, "不明" for an address without them
        {"地階・階層不明", "", true},
        {"地階・階層不明", "２階", false},
        {"１階", "１階", true},
        {"１階", "１５階", false},
        {"１階", "", false},
        // anything else
        {"その他", "１２３", true},
        {"その他", "", true},
    };
    for (const TMatchRow& row : rows)
        EXPECT_EQ(MatchBanchi(NormalizeNumberText(Sjis(row.banchi), true), Sjis(row.rest)), row.expected)
            << row.banchi << " / " << row.rest;
}

struct TRecordsRow {
    const char* why;
    std::vector<std::pair<const char*, const char*>> records; // Banchi, code
    const char* rest;
    TBanchiDecision decision;
    const char* code;
};

TEST(BanchiMatch, ChoiceAmongTheRowsOfATownArea)
{
    using D = TBanchiDecision;
    const TRecordsRow rows[] = {
        {"one row gives its code", {{"（１丁目）", "1"}}, "５丁目", D::Code, "1"},
        {"a split row holds its condition whole",
         {{"（１～１９丁目、２１", "A"}, {"～２８丁目）", "A"}, {"（２０丁目）", "B"}},
         "２５丁目",
         D::Code,
         "A"},
        {"the row after the split one", {{"（１～１９丁目、２１", "A"}, {"～２８丁目）", "A"}, {"（２０丁目）", "B"}},
         "２０丁目", D::Code, "B"},
        {"a condition before the fallback", {{"", "F"}, {"（１～３丁目）", "S"}}, "２丁目", D::Code, "S"},
        {"the fallback", {{"", "F"}, {"（１～３丁目）", "S"}}, "５丁目", D::Code, "F"},
        {"no row covers it", {{"（１丁目）", "A"}, {"（２丁目）", "B"}}, "３丁目", D::Undecided, ""},
        {"two fallbacks with one code", {{"", "X"}, {"", "X"}}, "５丁目", D::Code, "X"},
        {"two fallbacks with different codes", {{"", "X"}, {"", "Y"}}, "５丁目", D::Ambiguous, ""},
        {"その他 keeps an earlier match", {{"（１丁目）", "A"}, {"（その他）", "B"}}, "１丁目ビル", D::Code, "A"},
        {"a later match wins over その他", {{"（その他）", "B"}, {"（１丁目）", "A"}}, "１丁目ビル", D::Code, "A"},
        {"その他 alone", {{"（１丁目）", "A"}, {"（その他）", "B"}}, "９丁目", D::Code, "B"},
    };
    for (const TRecordsRow& row : rows) {
        std::vector<TBanchiRecord> records;
        for (const auto& [banchi, code] : row.records)
            records.push_back({Sjis(banchi), code});
        const TBanchiAnswer answer = MatchBanchiRecords(records, Sjis(row.rest));
        EXPECT_EQ(answer.Decision, row.decision) << row.why;
        EXPECT_EQ(answer.ZIP7, row.code) << row.why;
    }
}

} // namespace
