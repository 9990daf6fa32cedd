// Macros of merge objects as design files carry them: the lines are evaluated over a fixed
// record, as printing does, and once more without data, as the binding page checks them;
// the check also scans them for the field names they give as literals; and the wizard
// settings kept beside them.

#include "../FuzzSupport.h"
#include "mergefields/MacroWizardSupport.h"
#include "mergefields/PutinMacroCheck.h"
#include "mergefields/macro/StrFilter.h"

#include <cstdlib>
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
    MacroLiteralFieldNames(macro);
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

namespace {

// The wizard settings a design keeps beside a macro: each line read as a whole number and
// as thousandths, as the wizards reopen them; what reads as thousandths writes back to the
// same value.
void RunWizardParams(const uint8_t* data, size_t size)
{
    const TStrings params = InputLines(data, size);
    for (const AnsiString& line : params) {
        const size_t colon = line.find(':');
        const AnsiString value = colon == AnsiString::npos ? line : line.substr(colon + 1);
        int32_t number = 0;
        ReadWizardInteger(value, number);
        int32_t thousandths = 0;
        int32_t again = 0;
        if (ReadThousandths(value, thousandths) &&
            (!ReadThousandths(ThousandthsText(thousandths), again) || again != thousandths))
            std::abort();
        ReadWizardParam(params, line.substr(0, colon == AnsiString::npos ? 0 : colon));
    }
}

std::vector<TFuzzInput> WizardParamSeeds()
{
    // As the number and date wizards write them.
    const char* settings[] = {
        "CALC_NUM\n1:金額\n2:C\n3:2\n4:1\n5:ゼロ\n6:￥\n7:円\n8:-12.345",
        "ADD_DATE\n1:登録日\n2:yyyy/mm/dd\n3:0\n4:1\n5:-3",
        "CALC_NUM\n8:999999.999\n8:-0.001\n8:+.5\n8: 007 ",
    };
    std::vector<TFuzzInput> seeds;
    for (const char* lines : settings)
        seeds.push_back(TextInput(Sjis(lines)));
    TStrings written = {"CALC_NUM"};
    for (const int32_t value : {0, 1, -1, 100000, -999999999, 999999999})
        written.push_back("8:" + ThousandthsText(value));
    AnsiString joined;
    for (const AnsiString& line : written)
        joined += line + "\n";
    seeds.push_back(TextInput(joined));
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(wizard_params, RunWizardParams, WizardParamSeeds);
