/*
 * Splits a field's display format into its parts and joins them again. A format is a run of lines
 * parted by "\r" in which position alone gives the meaning: four lines for text, the first three
 * quoted, and six unquoted ones for numbers. The Build functions therefore write every separator
 * even around empty parts, so that the Read functions find each part at its place.
 */
#include "mergedata/ui/FieldDisplaySpec.h"

#include "foundation/JapaneseText.h"
#include "mergedata/ValueConversion.h"
#include "platform/Exceptions.h"

#include <charconv>
#include <initializer_list>

namespace {

const char kLineBreak[] = "\r";
const char kComma[] = "<COMMA>";

AnsiString SpecLine(const AnsiString& spec, int n)
{
    return ExtractField(spec, kLineBreak, n);
}

AnsiString QuotedLine(const AnsiString& spec, int n)
{
    const AnsiString line = SpecLine(spec, n);
    if (!line.empty() && line.front() != '"')
        throw Exception("not quoted");
    return UnquoteText(line);
}

// Empty text gives an empty line instead of a pair of quotes, which QuotedLine accepts; four empty
// parts make "\r\r\r".
AnsiString Quoted(const AnsiString& text)
{
    return text.empty() ? AnsiString() : "\"" + text + "\"";
}

// from_chars leaves value alone when it finds no number or one too large for int, so both read as
// 0. Text after the digits is ignored: "2x" reads as 2.
int NumberOfLine(const AnsiString& line)
{
    int value = 0;
    std::from_chars(line.data(), line.data() + line.size(), value);
    return value;
}

std::vector<AnsiString> SjisList(std::initializer_list<const char*> utf8)
{
    std::vector<AnsiString> list{AnsiString()};
    for (const char* item : utf8)
        list.push_back(Sjis(item));
    return list;
}

} // namespace

TTextSpecParts ReadTextSpec(const AnsiString& spec)
{
    return {QuotedLine(spec, 1), QuotedLine(spec, 2), QuotedLine(spec, 3), SpecLine(spec, 4)};
}

AnsiString BuildTextSpec(const TTextSpecParts& parts)
{
    return Quoted(parts.Before) + kLineBreak + Quoted(parts.After) + kLineBreak + Quoted(parts.Empty) + kLineBreak +
           parts.Removal;
}

AnsiString DefaultNumberSpec()
{
    // Six lines: no comma, 0 decimals, negative form 0, the zero shown, and empty texts before and
    // after.
    return "\r0\r0\r<SHOW>\r\r";
}

TNumberSpecParts ReadNumberSpec(const AnsiString& spec)
{
    const AnsiString s = spec.empty() ? DefaultNumberSpec() : spec;
    TNumberSpecParts parts;
    parts.Comma = SpecLine(s, 1) == kComma;
    parts.Decimals = NumberOfLine(SpecLine(s, 2));
    parts.NegativeForm = NumberOfLine(SpecLine(s, 3));
    parts.Zero = SpecLine(s, 4);
    parts.Before = SpecLine(s, 5);
    parts.After = SpecLine(s, 6);
    return parts;
}

AnsiString BuildNumberSpec(const TNumberSpecParts& parts)
{
    // The first operand has to be an AnsiString, as two char pointers cannot be added. Without
    // comma, with 2 decimals, form 1, "<SHOW>" and "$" before, the result is
    // "\r2\r1\r<SHOW>\r$\r".
    return AnsiString(parts.Comma ? kComma : "") + kLineBreak + std::to_string(parts.Decimals) + kLineBreak +
           std::to_string(parts.NegativeForm) + kLineBreak + parts.Zero + kLineBreak + parts.Before + kLineBreak +
           parts.After;
}

const TFieldSpecLists& FieldSpecLists()
{
    // Built once, at the first call, so the returned reference stays valid. NumberZero is written
    // out without SjisList, which would put the empty entry first; here it comes second, after the
    // text that stands for "<SHOW>".
    static const TFieldSpecLists lists{
        SjisList({"〒", "No."}),
        SjisList({"様", "殿", "御中", "　様", "　殿", "　御中"}),
        SjisList({"空", "なし", "未入力"}),
        SjisList({R"("〒")", R"("〒" "-")", R"("-")", R"("No.")", R"("様" "御中" "殿")", R"~("=T("" "")")~"}),
        // The first is the yen sign of the Japanese code page, the backslash code.
        SjisList({"\\", "￥", "$", "＄"}),
        SjisList({"円", "ﾄﾞﾙ", "m", "cm", "mm", "km", "ｸﾞﾗﾑ", "ｷﾛｸﾞﾗﾑ", "ﾘｯﾄﾙ", "ﾐﾘﾘｯﾄﾙ", "-", "－"}),
        {Sjis("0を表示"), AnsiString(), Sjis("ゼロ"), Sjis("ｾﾞﾛ")},
    };
    return lists;
}
