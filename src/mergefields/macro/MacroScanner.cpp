/*
 * Holds the macro as one text and reads it forward only, leaving the position just after whatever
 * was read. Callers look at the next character to choose a reader. SkipBlanks is the one place
 * that counts lines, so line feeds have to be passed through it for errors to name the right line.
 */
#include "mergefields/macro/MacroScanner.h"

#include "mergefields/macro/MacroLimits.h"
#include "mergefields/macro/StrFilter.h"

#include <string>

TMacroScanner::TMacroScanner(const TStrings& macroLines)
{
    size_t size = 0;
    for (const AnsiString& line : macroLines)
        size += line.size() + 1;
    // Checked before anything is copied; the line number is already 1 here, so Fail can be used.
    if (size > kMaxMacroTextBytes)
        Fail(Sjis("式が複雑すぎます"));
    m_text.reserve(size);
    for (const AnsiString& line : macroLines) {
        m_text += line;
        m_text += '\n';
    }
}

void TMacroScanner::SkipBlanks()
{
    while (!AtEnd() && IsMacroBlank(Peek())) {
        if (Peek() == '\n')
            ++m_line;
        Advance();
    }
}

AnsiString TMacroScanner::ReadStringLiteral()
{
    Advance();
    AnsiString literal;
    for (;;) {
        // The text ends with a line feed, so an open literal always meets one first.
        if (AtEnd() || Peek() == '\n')
            Fail(Sjis("文字列の途中に改行があります"));
        const char c = Peek();
        Advance();
        // A quote followed by another adds one quote and goes on: "a""b" reads as a"b.
        if (c == '"') {
            if (AtEnd() || Peek() != '"')
                return literal;
            Advance();
        }
        literal += c;
    }
}

int32_t TMacroScanner::ReadNumber()
{
    const bool negative = Peek() == '-';
    if (negative)
        Advance();
    if (AtEnd() || !IsMacroDigit(Peek()))
        Fail(Sjis("数値がありません"));
    // Unsigned arithmetic makes overflow wrap in a defined way: 4294967297 reads as 1.
    uint32_t value = 0;
    while (!AtEnd() && IsMacroDigit(Peek())) {
        value = value * 10u + static_cast<uint32_t>(Peek() - '0');
        Advance();
    }
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

// The view points into the scanner's own text, which stays unchanged after construction.
std::string_view TMacroScanner::ReadName()
{
    const size_t start = m_current;
    while (!AtEnd() && !IsMacroBlank(Peek()) && Peek() != '(')
        Advance();
    return std::string_view(m_text).substr(start, m_current - start);
}

void TMacroScanner::Fail(const AnsiString& text) const
{
    throw EStrFilterException(MacroErrorMessage(m_line, text));
}
