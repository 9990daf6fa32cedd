/*
 * Splits SQL text into coarse tokens, enough to judge or rewrite a statement without parsing its
 * grammar. A scanner steps over blanks, comments and quoted text and hands out one token per call,
 * keeping where it began and ended. One function reads the tokens to accept a lone SELECT; the
 * other uses the positions to copy the text between parameters unchanged.
 */
#include "platform/SqlText.h"

#include <cctype>

namespace {

class TSqlScanner {
public:
    explicit TSqlScanner(const AnsiString& sql) : m_sql(sql) {}

    enum class TKind { End, Word, Semicolon, Parameter, Other };

    // The next token outside blanks and comments; a word's text is upper-cased ASCII, a
    // parameter's its name as written.
    TKind Next(AnsiString& word)
    {
        SkipBlanksAndComments();
        // Stays empty for quoted text, so a column quoted as "INTO" is not taken for the keyword.
        word.clear();
        m_start = m_pos;
        if (AtEnd())
            return TKind::End;
        const unsigned char c = Byte(0);
        if (c == ';') {
            ++m_pos;
            return TKind::Semicolon;
        }
        // Tested before the parameter case, or the second colon of x::text would begin a parameter
        // named text.
        if (c == ':' && Byte(1) == ':') { // a cast, as in x::text
            m_pos += 2;
            return TKind::Other;
        }
        if (c == ':' && IsWordByte(Byte(1))) {
            ++m_pos;
            while (!AtEnd() && IsWordByte(Byte(0)))
                Take();
            word = m_sql.substr(m_start + 1, m_pos - m_start - 1);
            return TKind::Parameter;
        }
        if (IsWordByte(c)) {
            // Take returns the first byte only, so a double-byte character adds just its lead byte
            // to word. That is enough for comparing with SELECT and INTO.
            while (!AtEnd() && IsWordByte(Byte(0)))
                word += static_cast<char>(std::toupper(Take()));
            return TKind::Word;
        }
        switch (c) {
        case '\'':
        case '"':
        case '`':
            SkipQuoted(static_cast<char>(c));
            break;
        case '[':
            SkipQuoted(']');
            break;
        default:
            ++m_pos;
        }
        return TKind::Other;
    }

    // Where the last token began and where the scan stands.
    size_t Start() const { return m_start; }
    size_t Pos() const { return m_pos; }

private:
    bool AtEnd() const { return m_pos >= m_sql.size(); }
    unsigned char Byte(size_t ahead) const
    {
        // Gives 0 past the end, so callers can look ahead without a test of their own.
        return m_pos + ahead < m_sql.size() ? static_cast<unsigned char>(m_sql[m_pos + ahead]) : 0;
    }
    static bool IsWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

    // One character: a lead byte takes its trail byte with it.
    unsigned char Take()
    {
        const unsigned char c = Byte(0);
        m_pos += (IsSjisLeadByte(c) && m_pos + 1 < m_sql.size()) ? 2 : 1;
        return c;
    }

    void SkipBlanksAndComments()
    {
        while (!AtEnd()) {
            const unsigned char c = Byte(0);
            if (std::isspace(c)) {
                ++m_pos;
            } else if (c == '-' && Byte(1) == '-') {
                while (!AtEnd() && Byte(0) != '\n')
                    ++m_pos;
            } else if (c == '/' && Byte(1) == '*') {
                m_pos += 2;
                while (!AtEnd() && !(Byte(0) == '*' && Byte(1) == '/'))
                    Take();
                // An unclosed comment runs to the end of the text; the clamp keeps m_pos from
                // passing it.
                m_pos = std::min(m_pos + 2, m_sql.size());
            } else {
                return;
            }
        }
    }

    // From an opening quote to its close; a doubled close stands for itself.
    void SkipQuoted(char close)
    {
        ++m_pos;
        while (!AtEnd()) {
            if (Byte(0) == static_cast<unsigned char>(close)) {
                ++m_pos;
                // In 'it''s' the second quote of the pair is seen here and taken below as content,
                // so the scan goes on to the last one.
                if (Byte(0) != static_cast<unsigned char>(close) || AtEnd())
                    return;
            }
            Take();
        }
    }

    // Only a reference: the text must outlive the scanner.
    const AnsiString& m_sql;
    size_t m_pos = 0;
    size_t m_start = 0;
};

} // namespace

bool IsSingleSelectStatement(const AnsiString& sql)
{
    TSqlScanner scanner(sql);
    AnsiString word;
    if (scanner.Next(word) != TSqlScanner::TKind::Word || word != "SELECT")
        return false;
    bool ended = false;
    for (;;) {
        const TSqlScanner::TKind kind = scanner.Next(word);
        if (kind == TSqlScanner::TKind::End)
            return true;
        // SELECT 1;; is accepted, while the second SELECT in SELECT 1; SELECT 2 finds ended set
        // and is refused.
        if (kind == TSqlScanner::TKind::Semicolon)
            ended = true;
        else if (ended || word == "INTO")
            return false;
    }
}

AnsiString PositionalParameters(const AnsiString& sql, TStrings& names)
{
    names.clear();
    TSqlScanner scanner(sql);
    AnsiString text;
    AnsiString word;
    size_t copied = 0;
    for (;;) {
        const TSqlScanner::TKind kind = scanner.Next(word);
        if (kind == TSqlScanner::TKind::End)
            break;
        if (kind != TSqlScanner::TKind::Parameter)
            continue;
        // For a = :Id this adds "a = ?" and moves copied past the name. A name used twice gives
        // two marks and two entries in names, so marks and names stay in step.
        text += sql.substr(copied, scanner.Start() - copied) + "?";
        copied = scanner.Pos();
        names.push_back(word);
    }
    return text + sql.substr(copied);
}
