#pragma once
// Reads the joined macro text on demand, character by character, counting the lines it
// passes so that every error names the line it was found on.

#include "platform/AnsiString.h"

#include <cstdint>
#include <string_view>

class TMacroScanner {
public:
    // Every macro line followed by a line feed.
    explicit TMacroScanner(const TStrings& macroLines);

    bool AtEnd() const { return m_current == m_text.size(); }
    // The next character; only valid when not AtEnd.
    char Peek() const { return m_text[m_current]; }
    void Advance() { ++m_current; }
    int32_t Line() const { return m_line; }

    // Tab, line feed and space; each line feed passed adds a line.
    void SkipBlanks();
    // At the opening quote: the literal's characters, a doubled quote standing for one.
    AnsiString ReadStringLiteral();
    // At a digit or "-": the decimal digits taken modulo 2^32, negated after a "-".
    int32_t ReadNumber();
    // At an ASCII letter: the characters up to a blank, "(" or the end.
    std::string_view ReadName();

    // Raises EStrFilterException with the current line and the Shift-JIS text.
    [[noreturn]] void Fail(const AnsiString& text) const;

private:
    std::string m_text;
    size_t m_current = 0;
    int32_t m_line = 1;
};

inline bool IsMacroBlank(char c)
{
    return c == '\t' || c == '\n' || c == ' ';
}
inline bool IsMacroDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsMacroLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
