// What the macro wizards share without widgets: saved parameters, field calls, usable
// fields, category names, and the command reference's entries.

#include "MergeFieldsTestSupport.h"
#include "mergefields/MacroCommandGuide.h"
#include "mergefields/MacroWizardSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MacroWizardSupport, ReadParamTakesTheValueAfterTheFirstColonOfTheFirstMatchingLine)
{
    struct Row {
        const char* why;
        TStrings params;
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"a colon inside the value", {"ID", "1:a:b"}, "1", "a:b"},
        {"the first line that matches", {"ID", "2:x", "2:y"}, "2", "x"},
        {"line 0 is the id, never a key", {"1:id", "2:x"}, "1", ""},
        {"a line beginning with a colon", {"ID", ":x"}, "", ""},
        {"a key must match whole", {"ID", "12:x", "1:y"}, "1", "y"},
        {"a key is no prefix of another", {"ID", "1:x"}, "12", ""},
        {"a line without a colon", {"ID", "1"}, "1", ""},
        {"an empty value", {"ID", "3:"}, "3", ""},
        {"an absent key", {"ID", "1:x"}, "9", ""},
        {"no lines", {}, "1", ""},
        {"keys are case-sensitive", {"ID", "AI_1:3"}, "ai_1", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadWizardParam(row.params, row.key), row.value) << row.why;
}

// The list is cut at commas, and each name is trimmed, quoted and joined with "+". A quote inside
// a name is doubled. An empty name is not dropped but becomes FLD() without an argument, so "a,,b"
// still gives three calls.
TEST(MacroWizardSupport, FieldListMacroQuotesEachTrimmedName)
{
    struct Row {
        const char* names;
        const char* macro;
    };
    const Row rows[] = {
        {"a, b", "FLD(\"a\")+FLD(\"b\")"},
        {"氏名", "FLD(\"氏名\")"},
        {" 姓 ,　名　", "FLD(\"姓\")+FLD(\"名\")"}, // half- and full-width blanks trimmed
        {"say \"hi\"", "FLD(\"say \"\"hi\"\"\")"},
        {"a,,b", "FLD(\"a\")+FLD()+FLD(\"b\")"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FieldListMacro(Sjis(row.names)), Sjis(row.macro)) << row.names;
}

// Six of the nine fields come back, in the order of the field list. The graphic, the blob and the
// field of unknown type drop out.
TEST(MacroWizardSupport, UsableFieldsAreThoseOfTheTextToMemoCategoriesInFieldOrder)
{
    TRecordsBinding binding;
    binding.AddFields({{"写真", ftGraphic},
                       {"氏名", ftString},
                       {"謎", ftUnknown},
                       {"金額", ftInteger},
                       {"単価", ftFloat},
                       {"日付", ftDate},
                       {"可否", ftBoolean},
                       {"備考", ftMemo},
                       {"資料", ftBlob}});
    EXPECT_EQ(MacroWizardFieldNames(&binding),
              (TStrings{Sjis("氏名"), Sjis("金額"), Sjis("単価"), Sjis("日付"), Sjis("可否"), Sjis("備考")}));
    EXPECT_TRUE(MacroWizardFieldNames(nullptr).empty());
    // Without its SQLSetting the binding has no field list, which must give an empty result just
    // as a null binding does. This step comes last because AddFields needs the setting.
    binding.SQLSetting.reset();
    EXPECT_TRUE(MacroWizardFieldNames(&binding).empty());
}

TEST(MacroWizardSupport, CategoryNames)
{
    // A name's position is its category's number. The loop runs to MacroWizardCategoryCount, so a
    // category added there needs its name here as well, at the same position.
    const char* names[] = {"文字", "郵便番号", "ﾊﾞｰｺｰﾄﾞ", "数値", "日付", "その他", "ﾏｸﾛ編集"};
    for (size_t c = 0; c < MacroWizardCategoryCount; ++c)
        EXPECT_EQ(MacroWizardCategoryName(static_cast<TMacroWizardCategory>(c)), Sjis(names[c])) << c;
}

// The width counts Shift-JIS bytes, not characters: a full-width character takes two and a
// half-width katakana one, which keeps the syntax column aligned in a fixed-width font. "文字" has 4
// bytes and is followed by 24 blanks.
TEST(MacroCommandGuide, ListTextsPadTheTitleToTwentyEightBytesBeforeTheSyntax)
{
    const std::vector<TGuide>& guides = MacroCommandGuides();
    ASSERT_EQ(guides.size(), 21u);
    struct Row {
        size_t entry;
        const char* title;
        const char* syntax;
    };
    const Row rows[] = {
        {0, "パイプ", "|"},
        {3, "文字", "\"文字\""},
        {7, "郵便番号の５桁→７桁変換", "ZIP7(5桁/7桁の郵便番号)"},
        {9, "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞのﾃﾞｰﾀ生成", "JPC(5桁または7桁の郵便番号)"}, // 27 bytes: one blank
        {19, "数値書式に変換", "NUMFMT(ｶﾝﾏ区切り,小数点以下桁数,ﾏｲﾅｽの形式,ｾﾞﾛの形式,前付加文字,後付加文字)"},
        {20, "数値の加算・減算", "NUMCALC(加減算値)"},
    };
    for (const Row& row : rows) {
        const AnsiString title = Sjis(row.title);
        const AnsiString& text = guides[row.entry].ListText;
        // The checks below cut the text at this byte, so the test stops here if it is too short.
        ASSERT_GT(text.size(), MacroGuideTitleBytes) << row.entry;
        EXPECT_EQ(text.substr(0, title.size()), title) << row.entry;
        // The number of blanks is a difference of unsigned sizes, so no title in the table may be
        // longer than MacroGuideTitleBytes.
        EXPECT_EQ(text.substr(title.size(), MacroGuideTitleBytes - title.size()),
                  AnsiString(MacroGuideTitleBytes - title.size(), ' '))
            << row.entry;
        EXPECT_EQ(text.substr(MacroGuideTitleBytes), Sjis(row.syntax)) << row.entry;
    }
    for (const TGuide& guide : guides) {
        EXPECT_TRUE(guide.InsertText.empty()) << "pasting inserts nothing";
        EXPECT_FALSE(guide.Description.empty());
        EXPECT_FALSE(guide.Example.empty());
    }
    EXPECT_EQ(PadToBytes("abc", 2), "abc") << "a longer title stays";
}

TEST(MacroCommandGuide, DescriptionsAndExamplesAsTheProgramShowsThem)
{
    const std::vector<TGuide>& guides = MacroCommandGuides();
    // Entries are read by fixed index below, up to 19, so a wrong count has to end the test first.
    ASSERT_EQ(guides.size(), 21u);
    EXPECT_EQ(guides[0].Description, Sjis("コマンドの処理結果(出力値)を次のコマンドの入力値として引き渡します。"));
    EXPECT_EQ(guides[0].Example, Sjis("FLD(\"郵便番号\")|LT(1,3) ←郵便番号ﾌｨｰﾙﾄﾞから前の３桁を取り出す"));
    EXPECT_EQ(guides[7].Description, Sjis("入力値を住所として、７桁の郵便番号を取得(変換)します。\n"
                                          "引数に郵便番号ﾌｨｰﾙﾄﾞを指定するとさらに確実に変換できます。"));
    EXPECT_EQ(guides[17].Example,
              Sjis("FLD(\"出勤時刻\")|TMFMT(\"hh:mm\") ←出勤時間ﾌｨｰﾙﾄﾞを\"hh:mm\"の形式の時刻に変換します。"));
    EXPECT_EQ(guides[18].Description, Sjis("入力値に年数・月数・日数を加算し、\"yyyy/mm/dd\"形式で日付に変換します。"));
    EXPECT_EQ(guides[19].Description, Sjis("入力値を指定した書式の時刻に変換します。"));
    EXPECT_EQ(guides[19].Example, Sjis("FLD(\"商品単価\")|NUMFMT(\"1\",\"0\",\"0\",\"ORG\",\"\\\",\"\") "
                                       "←商品単価ﾌｨｰﾙﾄﾞを\"\\12,345\"の形式の数値に変換します。"));
}

} // namespace
