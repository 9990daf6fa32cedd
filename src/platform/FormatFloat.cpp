#include "platform/FormatFloat.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Splits at ';' outside quotes; quotes stay in the sections.
std::vector<AnsiString> SplitSections(const AnsiString& format)
{
    std::vector<AnsiString> sections(1);
    char quote = 0;
    for (char ch : format) {
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += ch;
    }
    return sections;
}

struct Picture {
    AnsiString prefix;
    AnsiString suffix;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

Picture ParsePicture(const AnsiString& section)
{
    Picture p;
    bool afterPoint = false;
    AnsiString literal;
    char quote = 0;
    for (char ch : section) {
        if (quote) {
            if (ch == quote)
                quote = 0;
            else
                literal += ch;
            continue;
        }
        if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '0' || ch == '#') {
            if (!p.hasDigits)
                p.prefix += literal;
            literal.clear();
            p.hasDigits = true;
            if (afterPoint) {
                ++p.maxDecimals;
                if (ch == '0')
                    p.minDecimals = p.maxDecimals;
            } else if (ch == '0') {
                ++p.minIntDigits;
            }
        } else if (ch == '.' && !afterPoint) {
            afterPoint = true;
        } else if (ch == ',') {
            p.grouping = true;
        } else {
            literal += ch;
        }
    }
    if (p.hasDigits)
        p.suffix = literal;
    else
        p.prefix = literal;
    return p;
}

AnsiString Digits(long double whole)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf", whole);
    return buf;
}

AnsiString Group(const AnsiString& digits)
{
    AnsiString out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

long double RoundAway(double value, int decimals)
{
    return std::roundl(std::fabs(static_cast<long double>(value)) * std::pow(10.0L, decimals));
}

AnsiString Render(const Picture& p, long double scaled)
{
    if (!p.hasDigits)
        return p.prefix;
    AnsiString all = Digits(scaled);
    if (static_cast<int>(all.size()) <= p.maxDecimals)
        all.insert(0, p.maxDecimals + 1 - all.size(), '0');
    AnsiString intPart = all.substr(0, all.size() - p.maxDecimals);
    AnsiString frac = all.substr(all.size() - p.maxDecimals);
    while (static_cast<int>(frac.size()) > p.minDecimals && frac.back() == '0')
        frac.pop_back();
    size_t lead = intPart.find_first_not_of('0');
    intPart = lead == AnsiString::npos ? AnsiString() : intPart.substr(lead);
    if (static_cast<int>(intPart.size()) < p.minIntDigits)
        intPart.insert(0, p.minIntDigits - intPart.size(), '0');
    if (p.grouping)
        intPart = Group(intPart);
    AnsiString out = p.prefix + intPart;
    if (!frac.empty())
        out += "." + frac;
    return out + p.suffix;
}

} // namespace

AnsiString FormatFloat(const AnsiString& format, double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    const std::vector<AnsiString> sections = SplitSections(format);
    if (format.empty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        return buf;
    }
    Picture positive = ParsePicture(sections[0]);
    long double scaled = RoundAway(value, positive.maxDecimals);
    if (scaled == 0 && sections.size() >= 3 && !sections[2].empty())
        return Render(ParsePicture(sections[2]), 0);
    if (value < 0 && scaled != 0) {
        if (sections.size() >= 2 && !sections[1].empty()) {
            Picture negative = ParsePicture(sections[1]);
            return Render(negative, RoundAway(value, negative.maxDecimals));
        }
        return "-" + Render(positive, scaled);
    }
    return Render(positive, scaled);
}
