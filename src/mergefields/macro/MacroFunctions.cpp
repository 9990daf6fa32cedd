/*
 * Finds a macro function by its written name and runs it on a call whose arguments have already
 * been read. RunMacroFunction takes the calls that need the record or read their input as a date
 * or number, and hands the others to RunTextFunction. Neither checks how many arguments there are:
 * they index Texts by position and rely on the caller having compared it with the table's
 * TextCount. A function's own error leaves as EMacroFunctionError, still without a line number.
 */
#include "mergefields/macro/MacroFunctions.h"

#include "foundation/JapaneseText.h"
#include "mergefields/macro/MacroTextFunctions.h"
#include "mergefields/macro/MacroValueFunctions.h"

#include <iterator>

namespace {

using F = TMacroFunction;
using A = TMacroArgumentForm;

// Names must stay in upper case, because the lookup raises only the written name. TextCount is
// also what makes fixed indexes valid later: the 3 of DTCALC covers Texts[0] to Texts[2].
const TMacroFunctionInfo kFunctions[] = {
    {"LT", F::LT, A::TwoIntegers, 0},   {"RT", F::RT, A::TwoIntegers, 0},
    {"ZIP7", F::ZIP7, A::Texts, 1},     {"FLD", F::FLD, A::Texts, 1},
    {"XLD", F::XLD, A::Texts, 1},       {"JPC", F::JPC, A::Texts, 1},
    {"ZEN", F::ZEN, A::None, 0},        {"REP", F::REP, A::Texts, 2},
    {"CAT", F::CAT, A::None, 0},        {"EXT", F::EXT, A::OneInteger, 0},
    {"AAT", F::AAT, A::None, 0},        {"ZNUM", F::ZNUM, A::Texts, 1},
    {"DTFMT", F::DTFMT, A::Texts, 1},   {"TMFMT", F::TMFMT, A::Texts, 1},
    {"DTCALC", F::DTCALC, A::Texts, 3}, {"NUMFMT", F::NUMFMT, A::Texts, 6},
    {"NUMCALC", F::NUMCALC, A::Texts, 1},
};

// Both ends must be reached together: "L" fails against "LT" at i = 1, and "LTX" passes the loop
// but fails the final test, with i = 2 and a size of 3.
bool SameNameIgnoringAsciiCase(std::string_view written, const char* name)
{
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= written.size())
            return false;
        char c = written[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i])
            return false;
    }
    return i == written.size();
}

template <typename Convert>
TStrings EachLine(const TStrings& input, Convert&& convert)
{
    TStrings output;
    output.reserve(input.size());
    for (const AnsiString& line : input)
        output.push_back(convert(line));
    return output;
}

// Having no binding gives no lines and no error, so a macro can be evaluated without a record; a
// binding that lacks the field raises.
TStrings FieldLines(const TMacroCall& call)
{
    TStrings lines;
    if (!call.Binding)
        return lines;
    const AnsiString& name = call.Texts[0];
    if (!call.Binding->GetFieldValue(name, lines))
        throw EMacroFunctionError(Sjis("「") + name + Sjis("」というフィールドがないかデータがありません"));
    return lines;
}

// The conversion is a pointer to a virtual member, so the override of the actual binding runs.
// With a binding the result has exactly one line, even when the input has none, as FirstInputLine
// then gives an empty text.
template <typename Conversion>
TStrings PostalLine(const TMacroCall& call, Conversion conversion)
{
    if (!call.Binding)
        return {};
    return {(call.Binding->*conversion)(call.FirstInputLine(), call.Texts[0])};
}

TStrings Replaced(const TMacroCall& call)
{
    const AnsiString& from = call.Texts[0];
    const AnsiString& to = call.Texts[1];
    // Replacement pairs characters by position, so their counts must match; the byte lengths may
    // differ, as when a one-byte character becomes a two-byte one.
    if (SJISCharCount(from) != SJISCharCount(to))
        throw EMacroFunctionError(Sjis("変換文字列の長さが違います"));
    return EachLine(*call.Input, [&](const AnsiString& line) { return ReplaceCharacters(line, from, to); });
}

AnsiString Joined(const TStrings& input)
{
    AnsiString joined;
    for (const AnsiString& line : input)
        joined += line;
    return joined;
}

AnsiString NthLine(const TStrings& input, int32_t n)
{
    if (n < 1 || static_cast<size_t>(n) > input.size())
        return AnsiString();
    return input[static_cast<size_t>(n) - 1];
}

TStrings RunTextFunction(TMacroFunction function, const TMacroCall& call)
{
    const TStrings& input = *call.Input;
    static const AnsiString none;
    // ZEN, LT and others come without text arguments, so Texts[0] must not be touched for them;
    // the static gives the reference something lasting to bind to.
    const AnsiString& text = call.Texts.empty() ? none : call.Texts[0];
    switch (function) {
    case F::LT:
        return {LeftOfMacro(call.FirstInputLine(), call.Integers[0], call.Integers[1])};
    case F::RT:
        return {RightOfMacro(call.FirstInputLine(), call.Integers[0], call.Integers[1])};
    case F::XLD:
        return EachLine(input, [&](const AnsiString& line) { return WithoutCharacters(line, text); });
    case F::ZEN:
        return EachLine(input, [](const AnsiString& line) { return ToFullWidth(line); });
    case F::REP:
        return Replaced(call);
    case F::CAT:
        return {Joined(input)};
    case F::EXT:
        return {NthLine(input, call.Integers[0])};
    case F::AAT:
        return EachLine(input, [](const AnsiString& line) { return WithoutPrefecture(line); });
    case F::ZNUM:
        return EachLine(input, [&](const AnsiString& line) { return WithKanjiDigits(line, text); });
    default:
        return {};
    }
}

} // namespace

const TMacroFunctionInfo* FindMacroFunction(std::string_view name)
{
    for (const TMacroFunctionInfo& function : kFunctions)
        if (SameNameIgnoringAsciiCase(name, function.Name))
            return &function;
    return nullptr;
}

// The reference points into Input when that has lines, so it holds only while those lines are kept
// unchanged.
const AnsiString& TMacroCall::FirstInputLine() const
{
    static const AnsiString empty;
    return Input->empty() ? empty : Input->front();
}

TStrings RunMacroFunction(TMacroFunction function, const TMacroCall& call)
{
    const TStrings& input = *call.Input;
    switch (function) {
    case F::FLD:
        return FieldLines(call);
    case F::ZIP7:
        return PostalLine(call, &IMacroBinding::ConvertZip7);
    case F::JPC:
        return PostalLine(call, &IMacroBinding::MakeCustomerBarcodeData);
    case F::DTFMT:
        return FormatMacroDate(input, call.Texts[0]);
    case F::TMFMT:
        return FormatMacroTime(input, call.Texts[0]);
    case F::DTCALC:
        return MoveMacroDate(input, call.Texts[0], call.Texts[1], call.Texts[2]);
    case F::NUMFMT:
        return FormatMacroNumber(input, call.Texts);
    case F::NUMCALC:
        return AddMacroNumber(input, call.Texts[0]);
    default:
        return RunTextFunction(function, call);
    }
}
