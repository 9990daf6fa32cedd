// Macros of merge objects as design files carry them: the lines are evaluated over a fixed
// record, as printing does, and once more without data, as the binding page checks them.

#include "../FuzzSupport.h"
#include "mergefields/macro/StrFilter.h"

#include <map>

namespace {

// A record with single-line, memo and empty fields; the postal conversions answer from
// their arguments so that their results flow on.
class TFuzzRecord : public IMacroBinding {
public:
    TFuzzRecord()
    {
        m_fields[Sjis("姓")] = {Sjis("山田")};
        m_fields[Sjis("名")] = {Sjis("太郎")};
        m_fields[Sjis("郵便番号")] = {"1000005"};
        m_fields[Sjis("住所1")] = {Sjis("東京都千代田区丸の内1-2-3")};
        m_fields[Sjis("住所2")] = {Sjis("ﾋﾞﾙ５Ｆ"), Sjis("東棟")};
        m_fields[Sjis("登録日")] = {"2024/01/31"};
        m_fields[Sjis("金額")] = {"-12345.678"};
        m_fields["X"] = {};
    }

    bool GetFieldValue(const AnsiString& field, TStrings& lines) override
    {
        const auto found = m_fields.find(field);
        lines = found == m_fields.end() ? TStrings{AnsiString()} : found->second;
        return found != m_fields.end();
    }
    AnsiString ConvertZip7(const AnsiString& address, const AnsiString& zipHint) override
    {
        return zipHint + address.substr(0, 7);
    }
    AnsiString MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode) override
    {
        return zipCode + "-" + address.substr(0, 5);
    }

private:
    std::map<AnsiString, TStrings> m_fields;
};

void RunMacro(const uint8_t* data, size_t size)
{
    const TStrings macro = InputLines(data, size);
    TFuzzRecord record;
    TStrings result;
    FuzzGuard([&] { EvaluateMacroWithBinding(&record, macro, result); });
    FuzzGuard([&] { EvaluateMacroWithBinding(nullptr, macro, result); });
}

std::vector<TFuzzInput> MacroSeeds()
{
    // What the wizards and the format items write, and the language's corner cases.
    const char* macros[] = {
        R"(FLD("姓") + "　" + FLD("名") + "　様")",
        R"("〒" + (FLD("郵便番号") | LT(1,3)) + "-" + (FLD("郵便番号") | RT(1,4)))",
        R"(FLD("住所1") + FLD("住所2") | ZIP7(FLD("郵便番号")))",
        R"(FLD("住所1") +FLD("住所2") |JPC(FLD("郵便番号")))",
        R"(FLD("住所1")&FLD("住所2") | AAT() | ZNUM( "の") | ZEN())",
        R"(FLD( "登録日" ) | DTCALC( "0" , "1" , "5" ) | DTFMT( "yyyy'年'm'月'd'日'" ))",
        R"(FLD( "金額" ) | NUMCALC( "100.000" ) | NUMFMT( "1", "2", "1", "ORG", "\", "円" ))",
        R"M(FLD("住所2") | REP( "()" , "--" ) | XLD("-") & EXT(2) | CAT())M",
        "( (FLD( \"姓\" ))\n+\n(FLD( \"名\" ))\n ) & \n( \n(\"\")\n+\n(FLD( \"X\" ))\n)",
        R"("0:00:00" | TMFMT("") & fld("x",) & -2147483648 & 007)",
        R"("say ""hi""" & ("a" | LT(2,1)) + "-")",
        "FLD(\n\"nope\")",
        "((((\"a\")))) | \t",
    };
    std::vector<TFuzzInput> seeds;
    for (const char* macro : macros)
        seeds.push_back(TextInput(Sjis(macro)));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(macro, RunMacro, MacroSeeds);
