#pragma once
// The macro language of merge objects: a macro computes an object's text lines from the
// current merge record. Values are lists of lines; "+" joins two values line by line, "&"
// appends one to the other, "|" feeds a value into the next stage, and functions read
// fields, cut and convert text. The text is read once, left to right, and evaluated while
// it is read, so a failing function is reported before a later syntax error.

#include "mergefields/macro/MacroBinding.h"
#include "mergefields/macro/MacroScanner.h"
#include "platform/Exceptions.h"

#include <cstdint>

struct TMacroFunctionInfo;
struct TMacroCall;

// Every syntax and function error; the message is "<line>行目: <text>".
RM_DECLARE_EXCEPTION(EStrFilterException, Exception);

AnsiString MacroErrorMessage(int32_t line, const AnsiString& text);

// One evaluation of one macro.
class TStrFilter {
public:
    // A nil binding gives FLD, ZIP7 and JPC no lines, so a macro can be checked without data.
    TStrFilter(IMacroBinding* binding, const TStrings& macroLines);

    TStrings Evaluate();

private:
    TStrings Pipe(const TStrings& input);
    TStrings Concatenation(const TStrings& input);
    TStrings Term(const TStrings& input);
    TStrings Parenthesised(const TStrings& input);
    TStrings FunctionCall(const TStrings& input);
    int32_t IntegerArgument();
    void ReadArguments(const TMacroFunctionInfo& function, TMacroCall& call);
    void ReadTextArguments(TMacroCall& call);
    // The first line of an argument's pipe, one nesting level down.
    AnsiString TextArgument(const TStrings& input);
    void CheckStageStart() const;
    void CheckValueSize(const TStrings& value) const;

    IMacroBinding* m_binding;
    TMacroScanner m_in;
    int m_nesting = 0;
};

// Clears result, evaluates the macro over the binding's current label (nil: no data) and
// leaves its lines in result. Raises EStrFilterException; after an error result is not
// to be used.
void EvaluateMacro(TPutinInfo* binding, const TStrings& macroLines, TStrings& result);
// Whether the macro calls NUMFMT, so that its text is a number format's (a name inside a
// string literal is no call). Never raises.
bool MacroFormatsNumber(const TStrings& macroLines);
// The same over any binding (a fake one in tests).
void EvaluateMacroWithBinding(IMacroBinding* binding, const TStrings& macroLines, TStrings& result);
