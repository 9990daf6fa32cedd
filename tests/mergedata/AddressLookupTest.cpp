// From address to postal code over the test table (tests/data/yubin/fixture.csv, converted by
// the build's converter): the prefecture, the city, the town area with its block conditions,
// and the forms in which names are looked up.

#include "mergedata/AddressLookup.h"

#include <gtest/gtest.h>

namespace {

class AddressLookupTest : public ::testing::Test {
protected:
    // The table stands before the lookup because members are built in the order they are declared,
    // and the lookup is built from it.
    TYubinTable table{QStringLiteral(RM_YUBIN_FIXTURE)};
    TAddressLookup lookup{table};
};

// Joins the forms with "|" so that one comparison checks their number, order and spelling. An
// empty list gives an empty text.
std::string Forms(const TStrings& forms)
{
    std::string text;
    for (const AnsiString& form : forms)
        text += (text.empty() ? "" : "|") + SjisToUtf8(form);
    return text;
}

TEST(AddressText, NameAndTownForms)
{
    // The order is part of the result: the name as written, then without 大字, then also without 町.
    // After these come the spellings with ケ and が for ヶ, and last the full name with each of 市, 区,
    // 町 and 村 added.
    EXPECT_EQ(Forms(NameForms(Sjis("大字鎌ヶ谷町"))),
              "大字鎌ヶ谷町|鎌ヶ谷町|鎌ヶ谷|大字鎌ケ谷町|大字鎌が谷町|大字鎌ヶ谷町市|大字鎌ヶ谷町区|大字鎌ヶ谷町町|大字鎌ヶ谷町村");
    EXPECT_EQ(Forms(NameForms(Sjis("府中"), Sjis("市"))), "府中|府中区|府中町|府中村")
        << "no suffix the address has next; no form twice in a row";
    // The spaces around the name, wide or narrow, are dropped first. The variants then change ヶ,
    // widen the digit 1, or write 1 and 壱 both as 一. The form without 小字 follows, and the entry
    // for towns not listed comes last.
    EXPECT_EQ(Forms(TownForms(Sjis("　小字霞ヶ関1壱 "))),
              "小字霞ヶ関1壱|小字霞ケ関1壱|小字霞が関1壱|小字霞関1壱|小字霞ヶ関１壱|小字霞ヶ関一一|霞ヶ関1壱|"
              "以下に掲載がない場合");
}

struct TBlockRow {
    const char* text;
    // Counted in characters, not bytes: 千代田 is 3, though it takes six bytes in Shift-JIS.
    int before;
};

TEST(AddressText, WhereTheBlockNumbersBegin)
{
    // Without a block number the answer is the whole length, as for 大通西. The 十六 in 北十六条西 belongs
    // to the name, so the cut comes at ５ after five characters. 一番町 is cut before 番 and いの町 before
    // の, each after one character. A mark at the very start, or an empty text, gives 0.
    const TBlockRow rows[] = {
        {"千代田１－１", 3}, {"千代田1", 3},    {"大通西", 3},  {"北十六条西５丁目", 5},
        {"一番町", 1},       {"霞が関丁目", 3}, {"中津地割", 2}, {"いの町", 1},
        {"ノ", 0},           {"", 0},
    };
    for (const TBlockRow& row : rows)
        EXPECT_EQ(CharactersBeforeBlockNumbers(TSjisChars(Sjis(row.text))), row.before) << row.text;
}

struct TPrefectureRow {
    const char* address;
    const char* hint;
    const char* prefecture;
};

TEST_F(AddressLookupTest, FindPrefecture)
{
    // A prefecture written in the address is found without help. When it is missing, the city
    // decides, and the hint settles a name that exists twice: 府中市 is in 東京都 for 183 and in 広島県 for
    // 726. The hint may be incomplete, in wide digits or with a hyphen. When nothing matches, the
    // answer is an empty text.
    const TPrefectureRow rows[] = {
        {"東京都千代田区千代田", "", "東京都"},
        {"京都府京都市中京区桑原町", "", "京都府"}, // 都 closes no prefecture, 府 does
        {"神奈川県愛甲郡愛川町中津", "", "神奈川県"},
        {"府中市宮西町", "183", "東京都"},
        {"府中市府中町", "７２６００", "広島県"},
        {"府中市府中町", "726-0005", "広島県"},
        {"府中市府中町", "7", "東京都"}, // its records lie in two prefectures: the city's first record
        {"千代田区千代田", "", "東京都"},
        {"鎌ケ谷市道野辺", "", "千葉県"},
        {"岡山北区駅前町", "", "岡山県"}, // the one record of a city "岡山" + 市
        {"江戸川区", "", ""},
        {"", "", ""},
    };
    for (const TPrefectureRow& row : rows)
        EXPECT_EQ(SjisToUtf8(lookup.FindPrefecture(TSjisChars(Sjis(row.address)), Sjis(row.hint))), row.prefecture)
            << row.address << " / " << row.hint;
}

struct TCityRow {
    const char* address;
    const char* prefecture;
    const char* expected; // prefecture|city|remainder, empty when none
};

TEST_F(AddressLookupTest, FindCity)
{
    // The prefecture in the address may be complete, lack its 都 or be left out. The city comes
    // back in the table's spelling, so ヶ turns into ケ and 愛川村 into 愛川町, while the remainder keeps
    // the address's own text. For 大阪市梅田 the ward is missing and 北区 is filled in from the town.
    const TCityRow rows[] = {
        {"東京都千代田区千代田", "東京都", "東京都|千代田区|千代田"},
        {"東京千代田区千代田", "東京都", "東京都|千代田区|千代田"},
        {"千代田区千代田", "東京都", "東京都|千代田区|千代田"},
        {"北海道札幌市中央区大通西５丁目", "北海道", "北海道|札幌市中央区|大通西５丁目"},
        {"千葉県鎌ヶ谷市道野辺１－２", "千葉県", "千葉県|鎌ケ谷市|道野辺１－２"},
        {"神奈川県愛甲郡愛川町中津", "神奈川県", "神奈川県|愛甲郡愛川町|中津"},
        {"神奈川県愛甲郡愛川村中津１２３", "神奈川県", "神奈川県|愛甲郡愛川町|中津１２３"},
        {"大阪府大阪市梅田１丁目", "大阪府", "大阪府|大阪市北区|梅田１丁目"},
        {"京都市中京区桑原町", "京都府", "京都府|京都市中京区|桑原町"},
        {"東京都江戸川区", "東京都", ""},
    };
    for (const TCityRow& row : rows) {
        const std::optional<TCityMatch> place = lookup.FindCity(TSjisChars(Sjis(row.address)), Sjis(row.prefecture));
        // A match holds at least the two bars, so it can never be mistaken for the empty text that
        // stands for no match.
        const std::string found =
            place ? SjisToUtf8(place->Prefecture) + "|" + SjisToUtf8(place->City) + "|" + SjisToUtf8(place->Remainder)
                  : "";
        EXPECT_EQ(found, row.expected) << row.address;
    }
}

struct TCodeRow {
    const char* address;
    const char* hint;
    const char* code;
};

TEST_F(AddressLookupTest, LookupAddress)
{
    // The conditions of the table decide between codes for one town: 大通西 gives 0600042 for ５丁目 and
    // 0640820 for ２５丁目, while ３０丁目 falls back to the city's general code 0600000. In 大江２丁目 the
    // block 651 gives 4550012 but 100 gives 4550011. A floor picks its own code in a tower, and
    // the building's general code serves when no floor is named. Where two codes remain and
    // nothing separates them, the answer is empty.
    const TCodeRow rows[] = {
        {"東京都千代田区千代田", "", "1000001"},
        {"東京都千代田区千代田１－１", "", "1000001"},
        {"東京都　千代田区千代田　１－１", "", "1000001"}, // the town area names the city
        {"東京都千代田区　千代田　１－１", "", "1000001"},
        {"東京都千代田区", "", "1000000"},
        {"東京都千代田区霞ヶ関１丁目", "", "1000013"},
        {"東京都千代田区丸の内一丁目", "", "1000005"}, // 「の」 of the name is no block mark
        {"東京都千代田区丸の内１－９－１", "", "1000005"},
        {"東京都千代田区丸の内ＪＰタワー", "", "1007090"},
        {"東京都千代田区霞が関霞が関ビル", "", "1006090"},
        {"東京千代田区千代田", "1000001", "1000001"},
        {"北海道札幌市中央区大通西５丁目", "", "0600042"},
        {"北海道札幌市中央区大通西２５丁目", "", "0640820"},
        {"北海道札幌市中央区大通西３０丁目", "", "0600000"},
        {"北海道札幌市中央区北1条西5丁目", "", "0600001"},
        {"北海道札幌市北区北十六条西５丁目", "", ""}, // two codes and no condition: no answer
        {"北海道札幌市北区北十六条西", "", ""},
        {"北海道札幌市北区", "", "0010000"},
        {"東京都新宿区西新宿中央ビル", "", "1636090"},
        {"東京都新宿区西新宿中央ビル２階", "", "1636002"},
        {"東京都新宿区西新宿中央ビル１階", "", "1636001"},
        {"東京都新宿区西新宿２丁目８－１", "", "1600023"},
        {"神奈川県愛甲郡愛川町大字中津１２３", "", "2430303"},
        {"神奈川県愛甲郡愛川村半原", "", "2430307"},
        {"愛知県名古屋市港区大江３丁目５", "", "4550011"},
        {"愛知県名古屋市港区大江２丁目６５１", "", "4550012"},
        {"愛知県名古屋市港区大江２丁目１００", "", "4550011"},
        {"愛知県名古屋市港区大江５丁目", "", "4550013"},
        {"愛知県名古屋市中区栄２丁目", "", "4600009"},
        {"愛知県名古屋市中区栄５丁目", "", "4600008"},
        {"愛知県名古屋市中区本町２丁目５", "", "4600020"},
        {"愛知県名古屋市中区本町２丁目１０", "", "4600021"},
        {"府中市宮西町", "", "1830022"},
        {"府中市府中町", "72600", "7260005"},
        {"京都市中京区桑原町", "", "6048151"},
        {"大阪市北区梅田", "", "5300001"},
        {"東京都江戸川区", "", ""},
        {"ABC", "", ""},
        {"", "", ""},
    };
    for (const TCodeRow& row : rows) {
        const std::optional<TAddressMatch> match = lookup.LookupAddress(Sjis(row.address), Sjis(row.hint));
        // A missing match is turned into an empty code, so rows that expect no answer compare the
        // same way as the others.
        EXPECT_EQ(match ? match->ZIP7 : AnsiString(), row.code) << row.address << " / " << row.hint;
    }
}

TEST_F(AddressLookupTest, OnlyTheFirstHundredCharactersAreWalked)
{
    const AnsiString address = Sjis("東京都千代田区千代田");
    AnsiString padded = address;
    // The filler makes the text far longer than the walked part, yet the address at its front must
    // still be found.
    for (int i = 0; i < 10000; ++i)
        padded += Sjis("あ");
    const std::optional<TAddressMatch> match = lookup.LookupAddress(padded, "");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->ZIP7, "1000001");
    AnsiString late;
    // The filler is exactly as long as the limit, so not one character of the address itself falls
    // within the walked part. A shorter filler would let its beginning in.
    for (int i = 0; i < TAddressLookup::kMaxAddressCharacters; ++i)
        late += Sjis("　");
    EXPECT_FALSE(lookup.LookupAddress(late + address, "")) << "the address begins past the walked part";
}

} // namespace
