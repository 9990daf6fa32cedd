/*
 * Evaluates a macro while reading it, without building a tree: each level of the grammar is a
 * method that reads its part from the shared scanner and returns its lines. Evaluate starts Pipe,
 * which runs Concatenation for each stage, which runs Term for each item; parentheses and text
 * arguments lead from Term back to Pipe. So "|" binds loosest, while "+" and "&" have equal rank
 * and run from left to right. The input handed down is what the previous stage produced. The
 * scanner never goes back, so a filter can evaluate only once.
 */
#include "mergefields/macro/StrFilter.h"

#include "mergefields/macro/MacroFunctions.h"
#include "mergefields/macro/MacroLimits.h"

#include <string>

namespace {

// The input of the outermost first stage, which has nothing piped into it.
const TStrings kNoLines;

// "+": line by line, the longer value's extra lines kept.
void JoinLineByLine(TStrings& accumulated, TStrings&& term)
{
    // Taken before the value grows, so the second loop starts at the first line without a partner:
    // A, B joined with 1, 2, 3 gives A1, B2, 3.
    const size_t common = std::min(accumulated.size(), term.size());
    for (size_t i = 0; i < common; ++i)
        accumulated[i] += term[i];
    for (size_t i = common; i < term.size(); ++i)
        accumulated.push_back(std::move(term[i]));
}

// "&": every line of the term after the accumulated ones.
void AppendLines(TStrings& accumulated, TStrings&& term)
{
    for (AnsiString& line : term)
        accumulated.push_back(std::move(line));
}

// The characters that may follow a term. Whether the one found fits is decided further up: a stray
// "," at the top level passes here and is refused by Evaluate.
bool EndsTerm(char c)
{
    return c == '&' || c == ')' || c == '+' || c == ',' || c == '|';
}

// One level deeper for the lifetime of a parenthesis or an argument list.
class TNestingLevel {
public:
    TNestingLevel(int& nesting, const TMacroScanner& in) : m_nesting(nesting)
    {
        // The 200th level is still accepted and the 201st raises.
        if (++m_nesting > kMaxMacroNesting)
            in.Fail(Sjis("式が複雑すぎます"));
    }
    ~TNestingLevel() { --m_nesting; }
    // A copy would lower the shared count a second time.
    TNestingLevel(const TNestingLevel&) = delete;
    TNestingLevel& operator=(const TNestingLevel&) = delete;

private:
    int& m_nesting;
};

} // namespace

AnsiString MacroErrorMessage(int32_t line, const AnsiString& text)
{
    return std::to_string(line) + Sjis("行目: ") + text;
}

TStrFilter::TStrFilter(IMacroBinding* binding, const TStrings& macroLines) : m_binding(binding), m_in(macroLines)
{
}

TStrings TStrFilter::Evaluate()
{
    m_in.SkipBlanks();
    if (m_in.AtEnd())
        m_in.Fail(Sjis("マクロが定義されていません"));
    TStrings value = Pipe(kNoLines);
    // Pipe stops at the first character it has no use for, such as an unmatched ")", so anything
    // left over is an error.
    if (!m_in.AtEnd())
        m_in.Fail(Sjis("「") + m_in.Peek() + Sjis("」は不要です"));
    return value;
}

// Looks at the character where a stage must begin, without passing blanks: an empty
// parenthesis "()" has no stage, "( )" a stage without a term.
void TStrFilter::CheckStageStart() const
{
    if (m_in.AtEnd() || m_in.Peek() == ')' || m_in.Peek() == ',')
        m_in.Fail(Sjis("|の後に項目がありません"));
    if (m_in.Peek() == '|')
        m_in.Fail(Sjis("|の前に項目がありません"));
}

void TStrFilter::CheckValueSize(const TStrings& value) const
{
    if (MacroValueBytes(value) > kMaxMacroValueBytes)
        m_in.Fail(Sjis("結果の文字列が長すぎます"));
}

TStrings TStrFilter::Pipe(const TStrings& input)
{
    CheckStageStart();
    TStrings value = Concatenation(input);
    while (!m_in.AtEnd() && m_in.Peek() == '|') {
        m_in.Advance();
        m_in.SkipBlanks();
        CheckStageStart();
        // The old value is the input while the stage runs and is replaced only after the stage has
        // returned, so all of its terms read the same lines.
        value = Concatenation(value);
    }
    return value;
}

// Every term gets the stage's input, not the result of the term before it: "ABC" | LT(1,1) +
// RT(1,1) gives "AC".
TStrings TStrFilter::Concatenation(const TStrings& input)
{
    TStrings value = Term(input);
    while (!m_in.AtEnd() && (m_in.Peek() == '+' || m_in.Peek() == '&')) {
        const bool lineByLine = m_in.Peek() == '+';
        m_in.Advance();
        m_in.SkipBlanks();
        if (m_in.AtEnd() || m_in.Peek() == ')' || m_in.Peek() == ',' || m_in.Peek() == '|')
            m_in.Fail(Sjis("+の後に項目がありません"));
        if (lineByLine)
            JoinLineByLine(value, Term(input));
        else
            AppendLines(value, Term(input));
        // Two values within the limit can exceed it together, so the check follows each join and a
        // long chain cannot keep growing.
        CheckValueSize(value);
    }
    return value;
}

TStrings TStrFilter::Term(const TStrings& input)
{
    m_in.SkipBlanks();
    if (m_in.AtEnd())
        m_in.Fail(Sjis("項目がありません"));
    TStrings value;
    // The first character alone decides the form of the term. A number becomes its decimal text,
    // so 007 gives the line "7".
    const char c = m_in.Peek();
    if (c == '"')
        value.push_back(m_in.ReadStringLiteral());
    else if (c == '(')
        value = Parenthesised(input);
    else if (c == '-' || IsMacroDigit(c))
        value.push_back(std::to_string(m_in.ReadNumber()));
    else if (IsMacroLetter(c))
        value = FunctionCall(input);
    else if (c == '+' || c == '&')
        m_in.Fail(Sjis("+あるいは&の前に項目がありません"));
    else
        m_in.Fail(Sjis("項目がありません"));
    // Passing the blanks here lets the callers test the next character directly for an operator, a
    // comma or a parenthesis.
    m_in.SkipBlanks();
    if (!m_in.AtEnd() && !EndsTerm(m_in.Peek()))
        m_in.Fail(Sjis("項目が連続しています"));
    return value;
}

// The contents are a full pipe whose first stage reads the input of the surrounding stage. The
// level is held until the closing parenthesis has been passed.
TStrings TStrFilter::Parenthesised(const TStrings& input)
{
    const TNestingLevel level(m_nesting, m_in);
    m_in.Advance();
    TStrings value = Pipe(input);
    if (m_in.AtEnd() || m_in.Peek() != ')')
        m_in.Fail(Sjis("「)」が必要です"));
    m_in.Advance();
    return value;
}

TStrings TStrFilter::FunctionCall(const TStrings& input)
{
    const std::string_view name = m_in.ReadName();
    const TMacroFunctionInfo* function = FindMacroFunction(name);
    if (!function)
        m_in.Fail(AnsiString(name) + Sjis("という関数はありません"));
    m_in.SkipBlanks();
    if (m_in.AtEnd() || m_in.Peek() != '(')
        m_in.Fail(Sjis("「(」が必要です"));
    m_in.Advance();
    // The argument readers test for ")" at once, so without this "ZEN( )" would be refused.
    m_in.SkipBlanks();

    TMacroCall call;
    call.Binding = m_binding;
    // Only a pointer is kept; the caller's lines outlive the call, which is local to this method.
    call.Input = &input;
    ReadArguments(*function, call);
    m_in.Advance(); // the closing parenthesis
    TStrings output;
    try {
        output = RunMacroFunction(function->Function, call);
    } catch (const EMacroFunctionError& e) {
        // Turns the function's error into one with a line number, that of the closing parenthesis,
        // which has just been passed.
        m_in.Fail(e.Message());
    }
    CheckValueSize(output);
    return output;
}

int32_t TStrFilter::IntegerArgument()
{
    m_in.SkipBlanks();
    // ReadNumber looks at the next character without testing for the end, so that is ruled out
    // here.
    if (m_in.AtEnd() || !(m_in.Peek() == '-' || IsMacroDigit(m_in.Peek())))
        m_in.Fail(Sjis("数値がありません"));
    const int32_t value = m_in.ReadNumber();
    m_in.SkipBlanks();
    return value;
}

// Reads up to the closing parenthesis, which is left for the caller.
void TStrFilter::ReadArguments(const TMacroFunctionInfo& function, TMacroCall& call)
{
    switch (function.Form) {
    case TMacroArgumentForm::None:
        break;
    case TMacroArgumentForm::OneInteger:
        call.Integers[0] = IntegerArgument();
        break;
    case TMacroArgumentForm::TwoIntegers:
        call.Integers[0] = IntegerArgument();
        if (m_in.AtEnd() || m_in.Peek() != ',')
            m_in.Fail(Sjis("「,」が必要です"));
        m_in.Advance();
        call.Integers[1] = IntegerArgument();
        break;
    case TMacroArgumentForm::Texts:
        ReadTextArguments(call);
        // Functions index Texts without checking, so this test must come before the call is run.
        // Skipped places do not count: REP("a",,"b") has two arguments, and an empty one has to be
        // written as "".
        if (static_cast<int>(call.Texts.size()) != function.TextCount)
            m_in.Fail(Sjis("パラメータの数が違います"));
        // The reader has already stopped at the closing parenthesis, so the test below is not
        // needed.
        return;
    }
    if (m_in.AtEnd() || m_in.Peek() != ')')
        m_in.Fail(Sjis("「)」が必要です"));
}

// Commas only separate: empty places between them are skipped.
void TStrFilter::ReadTextArguments(TMacroCall& call)
{
    for (;;) {
        if (m_in.AtEnd())
            m_in.Fail(Sjis("関数引数が終了していません"));
        if (m_in.Peek() == ')')
            return;
        if (m_in.Peek() == ',') {
            m_in.Advance();
            continue;
        }
        // The argument is evaluated on the same input as the call itself. It ends at a comma, a
        // parenthesis or the end of the text, which the next round handles.
        call.Texts.push_back(TextArgument(*call.Input));
    }
}

// Arguments count as a nesting level because calls inside calls recurse through here:
// FLD(FLD("A")) goes two deep. Later lines of the value are dropped, and a value without lines
// still counts as one empty argument.
AnsiString TStrFilter::TextArgument(const TStrings& input)
{
    const TNestingLevel level(m_nesting, m_in);
    TStrings value = Pipe(input);
    return value.empty() ? AnsiString() : std::move(value.front());
}

// Looks for the name without evaluating, so no binding is needed. Literals are read as a whole, so
// NUMFMT inside quotes does not count, while the bare name does even without a parenthesis after
// it. Every branch passes at least one character, so the loop ends.
bool MacroFormatsNumber(const TStrings& macroLines)
{
    TMacroScanner in(macroLines);
    try {
        while (!in.AtEnd()) {
            if (in.Peek() == '"') {
                in.ReadStringLiteral();
            } else if (IsMacroLetter(in.Peek())) {
                const TMacroFunctionInfo* function = FindMacroFunction(in.ReadName());
                if (function && function->Function == TMacroFunction::NUMFMT)
                    return true;
            } else {
                in.Advance();
            }
        }
    } catch (const EStrFilterException&) {
        // An unclosed literal: nothing after it is a call.
    }
    return false;
}

void EvaluateMacroWithBinding(IMacroBinding* binding, const TStrings& macroLines, TStrings& result)
{
    // Cleared before evaluation, so an error leaves the result empty. For the same reason result
    // must not be the same object as macroLines.
    result.clear();
    TStrFilter filter(binding, macroLines);
    result = filter.Evaluate();
}

void EvaluateMacro(TPutinInfo* binding, const TStrings& macroLines, TStrings& result)
{
    // The adapter holds a reference and cannot stand for a missing binding, so null is passed on;
    // FLD, ZIP7 and JPC then give no lines.
    if (!binding) {
        EvaluateMacroWithBinding(nullptr, macroLines, result);
        return;
    }
    TPutinInfoMacroBinding putin(*binding);
    EvaluateMacroWithBinding(&putin, macroLines, result);
}
