// Format items joined into a macro evaluate, through the macro language, to the lines a
// merge object prints: every fragment kind over one record.

#include "FakeMacroBinding.h"
#include "MacroTestSupport.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The items take the same way as in a merge object: they are first joined into a macro and that
// macro is then evaluated, so a wrong line can come from either step.
std::string EvaluatedItems(IMacroBinding& binding, const std::vector<const char*>& utf8Items)
{
    TStrings items;
    for (const char* item : utf8Items)
        items.push_back(Sjis(item));
    TStrings macro;
    BuildPutinFormula(items, macro);
    std::vector<std::string> utf8Macro;
    // The built macro is Shift-JIS, but MacroOutcome takes UTF-8 and converts it back, so the
    // texts used here have to survive both conversions.
    for (const AnsiString& line : macro)
        utf8Macro.push_back(SjisToUtf8(line));
    return MacroOutcome(&binding, utf8Macro);
}

TEST(FormatItemEvaluation, EveryFragmentKindGivesItsLines)
{
    TFakeMacroBinding record;
    record.SetField("氏名", {"山田太郎"});
    record.SetField("A", {"x"});
    record.SetField("B", {"y"});
    record.SetField("C", {"z"});
    record.SetField("N", {"abc-1"});
    record.SetField("Z", {"1000005"});
    record.SetField("G", {"4912345678904"});
    record.SetField("L", {"AB"});
    record.SetField("M", {"12"});
    record.SetField("P", {"-1234.5"});
    record.SetField("D", {"2010年7月30日"});
    // The quote in the name has to be doubled when the name becomes a literal of the macro, or the
    // literal would end after a.
    record.SetField("a\"b", {"v"});

    struct Row {
        const char* why;
        std::vector<const char*> items;
        const char* lines;
    };
    // The expected texts show quotes unescaped, so the line "q" appears as [""q""]. A line break
    // separates two texts even when both are empty, hence two lines from &CR alone. For the
    // number, -1234.5 gets two decimals and a separator, the brackets replace the minus sign, and
    // 円 follows the closing bracket. In the barcode item an aiCode belongs to the aiField after
    // it, and the fields L,M are joined to AB12.
    const std::vector<Row> rows = {
        {"a field and a fixed text", {"type=field;fieldType=none;fieldName=氏名", "type=added;addedChar=様"},
         R"(["山田太郎様"])"},
        {"a line break splits the object's lines",
         {"type=field;fieldName=A", "type=field;fieldName=B", "type=added;addedChar=&CR", "type=field;fieldName=C"},
         R"(["xy","z"])"},
        {"a single line break prints two empty lines", {"type=added;addedChar=&CR"}, R"(["",""])"},
        {"a blank", {"type=field;fieldName=A", "type=added;addedChar=&HS", "type=field;fieldName=B"}, R"(["x y"])"},
        {"quotes inside a fixed text", {"type=added;addedChar=\"q\""}, R"([""q""])"},
        {"a field name holding a quote", {"type=field;fieldName=a\"b"}, R"(["v"])"},
        {"characters removed and made full width",
         {"type=field;fieldType=char;fieldName=N;remove=-;zenkaku=true"}, R"(["ａｂｃ１"])"},
        {"zip code with mark and hyphen", {"type=field;fieldType=zip;fieldName=Z;zipFormat=se;zipMark=true"},
         R"(["〒100-0005"])"},
        {"number with separators, decimals and brackets",
         {"type=field;fieldType=number;fieldName=P;comma=true;fraction=2;minusStr=1;afterStr=円"},
         R"(["(1,234.50)円"])"},
        {"date", {"type=field;fieldType=datetime;fieldName=D;datetimeFormat=yyyy/mm/dd"}, R"(["2010/07/30"])"},
        {"UCC/EAN-128 application identifiers",
         {"type=field;fieldType=barcode;barcodeType=ean;aiCode=(01);aiField=G;aiCode=(10);aiField=L,M"},
         R"(["(01)4912345678904(10)AB12"])"},
        {"an empty UCC/EAN-128 item still evaluates", {"type=field;fieldType=barcode;barcodeType=ean"}, R"([""])"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EvaluatedItems(record, row.items), row.lines) << row.why;
}

TEST(FormatItemEvaluation, PostalBarcodeItemsAskTheBindingWithTheirAddress)
{
    TFakeMacroBinding record;
    record.SetField("A1", {"東京都千代田区"});
    record.SetField("A2", {"1-1"});
    record.SetField("Z", {"1000005"});
    record.SetPostal("東京都千代田区1-1", "1000005", "1000005", "1000005-1-1");
    // The returned text is not looked at; what counts is the question that reaches the binding.
    // The address fields arrive joined in their listed order, 東京都千代田区 and 1-1 as one text.
    EvaluatedItems(record, {"type=field;fieldType=barcode;fieldName=Z;barcodeType=jpc;addressField=A1,A2"});
    // This has to stop the test when it fails, since the next lines read element 0.
    ASSERT_EQ(record.CustomerBarcodeCalls.size(), 1u);
    EXPECT_EQ(SjisToUtf8(record.CustomerBarcodeCalls[0].first), "東京都千代田区1-1");
    EXPECT_EQ(record.CustomerBarcodeCalls[0].second, "1000005");

    // Without address fields the item starts from an empty text and still evaluates.
    TFakeMacroBinding bare;
    // No postal answer is prepared, so the fake returns an empty text, but it still logs the call.
    bare.SetField("Z", {"1000005"});
    EvaluatedItems(bare, {"type=field;fieldType=barcode;fieldName=Z;barcodeType=jpc"});
    ASSERT_EQ(bare.CustomerBarcodeCalls.size(), 1u);
    EXPECT_EQ(bare.CustomerBarcodeCalls[0].first, "");
}

} // namespace
