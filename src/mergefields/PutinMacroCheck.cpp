/*
 * Finds errors in a macro by evaluating it without a binding, then by scanning its text for
 * literal field names and looking them up in the binding's field list. The scans join the lines
 * with newlines and pass over each literal as a whole through ReadLiteral. Outside literals they
 * step over Shift-JIS characters two bytes at a time, because a second byte can have the value of
 * an ASCII character such as "|".
 */
#include "mergefields/PutinMacroCheck.h"

#include "foundation/JapaneseText.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/PutinProperty.h"

#include <cctype>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipBlanks(const AnsiString& text, size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// The literal starting at the quote at i, its doubled quotes made single; end is set past it.
AnsiString ReadLiteral(const AnsiString& text, size_t i, size_t& end)
{
    AnsiString value;
    for (++i; i < text.size(); ++i) {
        // Both bytes of a double-byte character are copied together; a lead byte that ends the
        // text is copied alone.
        if (IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            value.append(text, i++, 2);
            continue;
        }
        if (text[i] == '"') {
            // A doubled quote continues the literal: "a""b" yields a"b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                value += '"';
                ++i;
                continue;
            }
            end = i + 1;
            return value;
        }
        value += text[i];
    }
    // An unclosed literal takes the rest of the text, and end at the text's size stops the
    // callers' loops.
    end = text.size();
    return value;
}

bool IsFldAt(const AnsiString& text, size_t i)
{
    // A letter or digit just before means the three letters end a longer name, as in XFLD.
    if (i + 3 > text.size() || (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))))
        return false;
    return std::toupper(static_cast<unsigned char>(text[i])) == 'F' &&
           std::toupper(static_cast<unsigned char>(text[i + 1])) == 'L' &&
           std::toupper(static_cast<unsigned char>(text[i + 2])) == 'D';
}

// A literal FLD argument at i (just after "FLD"): its name, and end past the closing ")".
bool ReadFldArgument(const AnsiString& text, size_t i, AnsiString& name, size_t& end)
{
    i = SkipBlanks(text, i);
    if (i >= text.size() || text[i] != '(')
        return false;
    i = SkipBlanks(text, i + 1);
    if (i >= text.size() || text[i] != '"')
        return false;
    // The start is passed by value, so i can also receive the end.
    name = ReadLiteral(text, i, i);
    i = SkipBlanks(text, i);
    // An argument such as "A" & "B" is refused here, since more than one literal stands between
    // the parentheses; the caller then scans on from the F and skips those literals.
    if (i >= text.size() || text[i] != ')')
        return false;
    end = i + 1;
    return true;
}

} // namespace

TStrings MacroLiteralFieldNames(const TStrings& macroLines)
{
    AnsiString text;
    for (const AnsiString& line : macroLines)
        text += line + "\n";
    TStrings names;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            ReadLiteral(text, i, i);
            continue;
        }
        AnsiString name;
        size_t end = 0;
        if (IsFldAt(text, i) && ReadFldArgument(text, i + 3, name, end)) {
            names.push_back(name);
            i = end;
            continue;
        }
        i += IsSJISLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return names;
}

AnsiString MacroLastFunction(const TStrings& macroLines)
{
    AnsiString text;
    for (const AnsiString& line : macroLines)
        text += line + "\n";
    size_t lastStage = AnsiString::npos;
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            ReadLiteral(text, i, i);
            continue;
        }
        // In FLD("A")|JPC(1|2) the first bar is at depth 0 and marks the stage, the second is at
        // depth 1 and is ignored, so the answer is JPC.
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == '|' && depth == 0)
            lastStage = i + 1;
        i += IsSJISLeadByte(static_cast<unsigned char>(c)) ? 2 : 1;
    }
    if (lastStage == AnsiString::npos)
        return {};
    AnsiString name;
    for (size_t i = SkipBlanks(text, lastStage); i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])); ++i)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return name;
}

AnsiString CheckPutinMacro(const TStrings& macroLines, TPutinInfo* binding)
{
    TStrings scratch;
    try {
        // Only an exception matters here; the result lines are discarded. With no evaluator
        // installed this also throws, and that message becomes the answer.
        EvaluatePutinMacro(nullptr, macroLines, scratch);
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return Utf8ToSjis(error.what());
    }
    if (!binding || !binding->SQLSetting)
        return AnsiString();
    const auto& fields = binding->SQLSetting->GetFieldList();
    // The first unknown name ends the check. Names the macro computes are not in this list and so
    // go unchecked.
    for (const AnsiString& name : MacroLiteralFieldNames(macroLines)) {
        if (fields.IndexOfName(name) < 0)
            return Sjis("「") + name + Sjis("」というフィールドがないかデータがありません");
    }
    return AnsiString();
}
