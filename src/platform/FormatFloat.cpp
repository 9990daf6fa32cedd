/*
 * Formats a double by a picture string of up to three sections parted by semicolons: positive,
 * negative and zero. The format is split first, and the first section's decimals then fix how the
 * value is rounded to a plain digit string. Those rounded digits, not the raw value, decide which
 * section applies. Rendering then places the decimal point by counting digits from the right, so
 * digits must be scaled by the same section's maxDecimals that renders them.
 */
#include "platform/FormatFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Splits at ';' outside quotes; quotes stay in the sections.
std::vector<AnsiString> SplitSections(const AnsiString& format)
{
    // Starting with one section keeps sections[0] valid even for an empty format.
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
                // A '0' also makes the '#' places before it mandatory: ".#0" always shows two
                // decimals.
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

AnsiString Group(const AnsiString& digits)
{
    AnsiString out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes wherever a multiple of three digits remains: 1234567 gets them before index
        // 1 and index 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// |value| * 10^decimals as decimal digits, from the value's 15 significant digits and
// rounded with halves away from zero, so that 1.005 counts as the 1.005 it was typed as.
AnsiString ScaledDigits(double value, int decimals)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    AnsiString digits = AnsiString(1, buf[0]) + AnsiString(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // For 1.005 at 2 decimals kept is 3, the next digit is 5, and "100" rounds up to "101". For
    // 0.05 at 1 decimal kept is 0, yet the leading 5 still carries into "1". A negative kept means
    // the value is below a tenth of the last place, so it cannot round up.
    const int kept = exponent + 1 + decimals; // digits before the cut
    if (kept < 0)
        return "0";
    if (kept >= static_cast<int>(digits.size()))
        return digits.append(kept - digits.size(), '0');
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    if (up) {
        int i = kept - 1;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i < 0)
            digits.insert(0, 1, '1');
        else
            ++digits[i];
    }
    return digits.empty() ? AnsiString("0") : digits;
}

bool IsZero(const AnsiString& digits)
{
    return digits.find_first_not_of('0') == AnsiString::npos;
}

AnsiString Render(const Picture& p, AnsiString all)
{
    if (!p.hasDigits)
        return p.prefix;
    // At least one integer digit must remain for the split below: "5" with two decimals becomes
    // "005", then "0" and "05".
    if (static_cast<int>(all.size()) <= p.maxDecimals)
        all.insert(0, p.maxDecimals + 1 - all.size(), '0');
    AnsiString intPart = all.substr(0, all.size() - p.maxDecimals);
    AnsiString frac = all.substr(all.size() - p.maxDecimals);
    while (static_cast<int>(frac.size()) > p.minDecimals && frac.back() == '0')
        frac.pop_back();
    // A zero integer part vanishes unless the picture demands digits, so 0.5 under "#.##" gives
    // ".5".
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
    // Must come first: ScaledDigits looks for an exponent, which infinity and NaN do not print.
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    const std::vector<AnsiString> sections = SplitSections(format);
    if (format.empty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        return buf;
    }
    Picture positive = ParsePicture(sections[0]);
    const AnsiString scaled = ScaledDigits(value, positive.maxDecimals);
    if (IsZero(scaled) && sections.size() >= 3 && !sections[2].empty())
        return Render(ParsePicture(sections[2]), "0");
    // A negative value that rounds to zero gets no minus sign: -0.004 under "0.00" gives "0.00".
    if (value < 0 && !IsZero(scaled)) {
        if (sections.size() >= 2 && !sections[1].empty()) {
            Picture negative = ParsePicture(sections[1]);
            // The digits carry no sign, so the section's own text must show it: -5 under "0;(0)"
            // gives "(5)".
            return Render(negative, ScaledDigits(value, negative.maxDecimals));
        }
        return "-" + Render(positive, scaled);
    }
    return Render(positive, scaled);
}
