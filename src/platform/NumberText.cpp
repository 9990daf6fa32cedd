/*
 * Reads and writes numbers as text. Both parsers trim blanks, let the C library convert, and
 * accept the result if it used up the whole trimmed text and was in range; otherwise they raise
 * EConvertError quoting the untrimmed input.
 */
#include "platform/NumberText.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

AnsiString TrimmedAscii(const AnsiString& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == AnsiString::npos)
        return AnsiString();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

int64_t StrToInt64(const AnsiString& text)
{
    const AnsiString s = TrimmedAscii(text);
    // Cleared first because a successful strtoll leaves an older ERANGE standing.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(s.c_str(), &end, 10);
    // The end check refuses "12a", where strtoll stops after 12.
    if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE)
        throw EConvertError("'" + text + Sjis("' は正しい整数ではありません"));
    return value;
}

double StrToFloat(const AnsiString& text)
{
    const AnsiString s = TrimmedAscii(text);
    // strtod would also take hexadecimal forms, "inf" and "nan".
    const bool plain = !s.empty() && s.find_first_not_of("0123456789+-.eE") == AnsiString::npos;
    errno = 0;
    char* end = nullptr;
    const double value = plain ? std::strtod(s.c_str(), &end) : 0;
    // end is still null when plain is false, so plain has to be tested first.
    if (!plain || end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(value))
        throw EConvertError("'" + text + Sjis("' は正しい浮動小数点数ではありません"));
    return value;
}

AnsiString FloatToStr(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    AnsiString text(buffer);
    // "1.5E+20" -> "1.5E20", "1E-05" -> "1E-5"
    const size_t e = text.find('E');
    if (e != AnsiString::npos) {
        AnsiString exponent = text.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
            exponent.erase(0, 1);
        // "05" becomes "5"; the min keeps the last digit even if all of them were zeros.
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        text = text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
    }
    return text;
}
