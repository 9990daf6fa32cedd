#pragma once
// The seventeen functions a macro may call: their names, the form of their arguments, and
// the step that turns a call's input and arguments into its output.

#include "mergefields/macro/MacroBinding.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <string_view>

// In table order; the order is each function's code.
enum class TMacroFunction { LT, RT, ZIP7, FLD, XLD, JPC, ZEN, REP, CAT, EXT, AAT, ZNUM, DTFMT, TMFMT, DTCALC, NUMFMT, NUMCALC };

enum class TMacroArgumentForm {
    None,        // ZEN()
    OneInteger,  // EXT(2)
    TwoIntegers, // LT(1,3)
    Texts,       // pipes, each giving its first line
};

struct TMacroFunctionInfo {
    const char* Name;
    TMacroFunction Function;
    TMacroArgumentForm Form;
    int TextCount; // the number of text arguments the function needs
};

// The function of that name, compared without ASCII case; nullptr when none.
const TMacroFunctionInfo* FindMacroFunction(std::string_view name);

struct TMacroCall {
    IMacroBinding* Binding = nullptr;
    const TStrings* Input = nullptr;
    int32_t Integers[2] = {0, 0};
    TStrings Texts;

    const AnsiString& FirstInputLine() const;
};

// A function's own error; the evaluator adds the line it was called on.
RM_DECLARE_EXCEPTION(EMacroFunctionError, Exception);

TStrings RunMacroFunction(TMacroFunction function, const TMacroCall& call);
