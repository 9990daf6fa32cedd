/*
 * Rewrites a statement in one pass over its tokens. The text is cut into words, bracketed names,
 * quoted texts and single characters; a leading PARAMETERS clause is read for its declared names
 * and left out of the result, and the remaining tokens are written in order. Bracketed names
 * become placeholders or quoted names, and what follows LIKE also goes through the pattern
 * conversion. Blanks are tokens too, so the spacing of the statement is kept.
 */
#include "mergedata/JetSqlText.h"

#include <cctype>
#include <set>

namespace {

enum class TTokenKind { Word, Bracketed, Text, Other };

struct TToken {
    TTokenKind Kind;
    AnsiString Text; // a name or text without its quotes, a word or character as written
};

// A lead byte at the very end of the text counts as one byte, so that callers do not copy or step
// past the end.
size_t CharLength(const AnsiString& s, size_t i)
{
    return IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Bytes from 0x80 up count as part of a word, so that double-byte names can stand bare. The reader
// then takes the trail byte together with its lead byte, even when it equals an ASCII character
// such as "]".
bool IsWordByte(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

// Up to the closing character, a doubled one standing for itself.
size_t ReadQuoted(const AnsiString& s, size_t i, char close, AnsiString& out)
{
    // The caller has already passed the opening character. With "]" as the closing one, a]]b]c
    // gives a]b and returns the position of c; with no closing character the rest of the text is
    // taken.
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                out += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        const size_t n = CharLength(s, i);
        out.append(s, i, n);
        i += n;
    }
    return i;
}

std::vector<TToken> Tokens(const AnsiString& s)
{
    std::vector<TToken> tokens;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        TToken token{TTokenKind::Other, AnsiString()};
        if (c == '[') {
            token.Kind = TTokenKind::Bracketed;
            i = ReadQuoted(s, i + 1, ']', token.Text);
        } else if (c == '\'' || c == '"') {
            token.Kind = TTokenKind::Text;
            i = ReadQuoted(s, i + 1, c, token.Text);
        } else if (IsWordByte(static_cast<unsigned char>(c))) {
            token.Kind = TTokenKind::Word;
            while (i < s.size() && IsWordByte(static_cast<unsigned char>(s[i]))) {
                const size_t n = CharLength(s, i);
                token.Text.append(s, i, n);
                i += n;
            }
        } else {
            token.Text = AnsiString(1, c);
            ++i;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool IsWord(const TToken& token, const char* word)
{
    return token.Kind == TTokenKind::Word && SameTextIgnoringCase(token.Text, word);
}

bool IsBlank(const TToken& token)
{
    // An Other token holds exactly one byte, so Text[0] exists.
    return token.Kind == TTokenKind::Other && std::isspace(static_cast<unsigned char>(token.Text[0]));
}

// The names a PARAMETERS clause declares (the first name of each item), and the position
// after its ";".
size_t ReadDeclarations(const std::vector<TToken>& tokens, std::set<AnsiString>& declared)
{
    size_t i = 0;
    while (i < tokens.size() && IsBlank(tokens[i]))
        ++i;
    if (i == tokens.size() || !IsWord(tokens[i], "PARAMETERS"))
        return 0;
    // Set at the start and after each comma, cleared by the first name: in "PARAMETERS [a] Text,
    // [b] Long;" a and b are declared and the type words are passed over.
    bool expectName = true;
    for (++i; i < tokens.size(); ++i) {
        const TToken& token = tokens[i];
        if (token.Kind == TTokenKind::Other && token.Text == ";")
            return i + 1;
        if (token.Kind == TTokenKind::Other && token.Text == ",")
            expectName = true;
        else if (expectName && (token.Kind == TTokenKind::Bracketed || token.Kind == TTokenKind::Word)) {
            declared.insert(token.Text);
            expectName = false;
        }
    }
    return 0; // no ";": not a declaration the engine would take; the local engine reports it
}

AnsiString Quoted(const AnsiString& text, char quote)
{
    AnsiString out(1, quote);
    for (size_t i = 0; i < text.size(); ++i) {
        // The quote is added once here and copied once below, which doubles it: it's becomes
        // 'it''s'.
        if (text[i] == quote)
            out += quote;
        const size_t n = CharLength(text, i);
        out.append(text, i, n);
        i += n - 1;
    }
    return out + quote;
}

// The parameter a bracketed or bare name stands for.
const TParam* FindParam(const TParams& params, const AnsiString& name)
{
    const TParam* param = params.FindParam("[" + name + "]");
    return param ? param : params.FindParam(name);
}

// The previous token that is not blank is LIKE.
bool FollowsLike(const std::vector<TToken>& tokens, size_t i)
{
    while (i > 0) {
        --i;
        if (!IsBlank(tokens[i]))
            return IsWord(tokens[i], "LIKE");
    }
    return false;
}

} // namespace

// Characters the local engine would read as wildcards or as the escape get "!" in front, so
// A*_[*]?[%] becomes A%!_*_!%.
AnsiString LocalLikePattern(const AnsiString& jet)
{
    AnsiString out;
    for (size_t i = 0; i < jet.size();) {
        const size_t n = CharLength(jet, i);
        const char c = jet[i];
        if (n == 2) {
            out.append(jet, i, 2);
        } else if (c == '*') {
            out += '%';
        } else if (c == '?') {
            out += '_';
        } else if (c == '[' && i + 2 < jet.size() && jet[i + CharLength(jet, i + 1) + 1] == ']') {
            // Only brackets around one whole character, single or double-byte, get here. A longer
            // group such as [abc] falls through to the last branch and is copied as it stands.
            const size_t m = CharLength(jet, i + 1);
            const char literal = jet[i + 1];
            if (m == 1 && (literal == '%' || literal == '_' || literal == '!'))
                out += '!';
            out.append(jet, i + 1, m);
            i += m + 2;
            continue;
        } else if (c == '%' || c == '_' || c == '!') {
            out += '!';
            out += c;
        } else {
            out += c;
        }
        i += n;
    }
    return out;
}

TLocalStatement TranslateJetStatement(const AnsiString& jet, const TParams& params)
{
    const std::vector<TToken> tokens = Tokens(jet);
    std::set<AnsiString> declared;
    TLocalStatement local;
    int bound = 0;
    // Starts after the clause's ";", or at 0 when there is no clause to leave out.
    for (size_t i = ReadDeclarations(tokens, declared); i < tokens.size(); ++i) {
        const TToken& token = tokens[i];
        const bool like = FollowsLike(tokens, i);
        switch (token.Kind) {
        case TTokenKind::Bracketed: {
            const TParam* param = FindParam(params, token.Text);
            // A name neither declared nor listed is taken for a table or column. With only Code
            // declared, [Name] LIKE [Code] becomes "Name" LIKE :P0 ESCAPE '!'.
            if (!declared.count(token.Text) && !param) {
                local.Text += Quoted(token.Text, '"');
                break;
            }
            // Each use gets its own number and its own copy of the value, because one parameter
            // may need the pattern form after LIKE and its plain value elsewhere.
            const AnsiString name = ":P" + std::to_string(bound++);
            local.Text += name;
            if (param) {
                TParam& copy = local.Params.CreateParam(param->DataType, name);
                copy.Value = param->Value;
                if (const auto* text = std::get_if<AnsiString>(&param->Value); text && like)
                    copy.Value = LocalLikePattern(*text);
            }
            if (like)
                local.Text += " ESCAPE '!'";
            break;
        }
        case TTokenKind::Text:
            // The pattern is converted before quoting, so "A*" after LIKE becomes 'A%' ESCAPE '!'.
            local.Text += Quoted(like ? LocalLikePattern(token.Text) : token.Text, '\'');
            if (like)
                local.Text += " ESCAPE '!'";
            break;
        default:
            local.Text += token.Text;
            break;
        }
    }
    return local;
}
