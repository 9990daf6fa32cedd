/*
 * Turns a macro's evaluation into one UTF-8 text, either its lines or its error message, so tables
 * can compare whole outcomes.
 */
#include "MacroTestSupport.h"

#include "mergefields/macro/StrFilter.h"

std::string DescribeLines(const TStrings& lines)
{
    std::string text = "[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += ",";
        text += "\"" + SjisToDisplayText(lines[i]).toStdString() + "\"";
    }
    return text + "]";
}

std::string MacroOutcome(IMacroBinding* binding, const std::vector<std::string>& macroLines)
{
    TStrings macro;
    for (const std::string& line : macroLines)
        macro.push_back(Sjis(line));
    TStrings result;
    try {
        EvaluateMacroWithBinding(binding, macro, result);
    } catch (const EStrFilterException& e) {
        // Other exceptions pass through and fail the test; lines already written to the result are
        // not shown.
        return SjisToDisplayText(e.Message()).toStdString();
    }
    return DescribeLines(result);
}
