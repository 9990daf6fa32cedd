// Evaluations per second of three field macros as merge objects hold them, over a record in
// memory: a plain field, a name joined by the name wizard, and a postal code laid out by
// the postal-code wizard. Printing evaluates one macro per merge object per label. And the
// joining of a format row into its macro, for items of growing length (a design file may
// hold any): the time should grow with the length, not with its square.

#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

class TBenchRecord : public IMacroBinding {
public:
    TBenchRecord()
    {
        m_fields[Sjis("氏名")] = {Sjis("山田太郎")};
        m_fields[Sjis("姓")] = {Sjis("山田")};
        m_fields[Sjis("名")] = {Sjis("太郎")};
        m_fields[Sjis("郵便番号")] = {"1000005"};
    }
    bool GetFieldValue(const AnsiString& field, TStrings& lines) override
    {
        const auto found = m_fields.find(field);
        if (found == m_fields.end())
            return false;
        lines = found->second;
        return true;
    }
    AnsiString ConvertZip7(const AnsiString&, const AnsiString& zipHint) override { return zipHint; }
    AnsiString MakeCustomerBarcodeData(const AnsiString&, const AnsiString& zipCode) override { return zipCode; }

private:
    std::map<AnsiString, TStrings> m_fields;
};

void Evaluate(benchmark::State& state, const char* macroUtf8)
{
    TBenchRecord record;
    const TStrings macro = {Sjis(macroUtf8)};
    TStrings result;
    for (auto _ : state) {
        EvaluateMacroWithBinding(&record, macro, result);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void PlainField(benchmark::State& state)
{
    Evaluate(state, R"(FLD("氏名"))");
}
BENCHMARK(PlainField);

void ConcatName(benchmark::State& state)
{
    Evaluate(state, R"(FLD("姓") + "　" + FLD("名") + "　様")");
}
BENCHMARK(ConcatName);

void FormatZip7(benchmark::State& state)
{
    Evaluate(state, R"("〒" + (FLD("郵便番号") | LT(1,3)) + "-" + (FLD("郵便番号") | RT(1,4)))");
}
BENCHMARK(FormatZip7);

void JoinLongItem(benchmark::State& state)
{
    AnsiString item = "type=field;fieldType=number;fieldName=N";
    for (int64_t i = 0; i < state.range(0); ++i)
        item += ";fraction=2";
    const TStrings row = {item};
    TStrings macro;
    for (auto _ : state) {
        BuildPutinFormula(row, macro);
        benchmark::DoNotOptimize(macro.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(item.size()));
}
BENCHMARK(JoinLongItem)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
