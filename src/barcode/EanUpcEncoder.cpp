/*
 * Turns a JAN or UPC value into its full digits and a string of 0 and 1 modules. Both entry points
 * run the same steps: PrepareValue picks the form, checks the length and replaces non-digits, the
 * check digit is computed from DataDigits, CompleteDigits appends or compares it, and a builder
 * looks up the patterns. A step that settles on Cross or Nothing ends the path, so the modules
 * stay empty. The table lookups index by digit value and depend on the earlier replacement of
 * other characters.
 */
#include "barcode/EanUpcEncoder.h"

#include "barcode/BarcodeCharacters.h"
#include "barcode/BarcodeTables.h"

#include <array>

namespace {

using TPatterns = std::array<const char*, 10>;

// The standard's character sets: odd (L) and even (G) parity of the left half, and the
// right half (R).
constexpr TPatterns kSetL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr TPatterns kSetG = {"0100111", "0110011", "0011011", "0100001", "0011101",
                             "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr TPatterns kSetR = {"1110010", "1100110", "1101100", "1000010", "1011100",
                             "1001110", "1010000", "1000100", "1001000", "1110100"};
// Sets of JAN-13 digits 2 to 7, by digit 1.
constexpr TPatterns kJan13Parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// Sets of the six UPC-E digits of number system 0, by check digit; number system 1 takes
// the other set everywhere.
constexpr TPatterns kUpcEParity = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                                   "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};

constexpr char kGuard[] = "101";
constexpr char kCentre[] = "01010";
constexpr char kUpcEEnd[] = "010101";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int DigitValue(char c)
{
    return c - '0';
}

void AppendDigit(std::string& modules, char set, char digit)
{
    // Any set letter other than G or R reads the L table.
    const TPatterns& table = set == 'G' ? kSetG : set == 'R' ? kSetR : kSetL;
    modules += table[static_cast<size_t>(DigitValue(digit))];
}

void AppendHalf(std::string& modules, std::string_view digits, std::string_view sets)
{
    // Empty sets mean L for the whole half; otherwise sets needs a letter for each digit.
    for (size_t i = 0; i < digits.size(); ++i)
        AppendDigit(modules, sets.empty() ? 'L' : sets[i], digits[i]);
}

void AppendRight(std::string& modules, std::string_view digits)
{
    for (char d : digits)
        AppendDigit(modules, 'R', d);
}

bool ReplaceNonDigits(std::string& chars)
{
    bool replaced = false;
    for (char& c : chars) {
        if (!IsDigit(c)) {
            c = '0';
            replaced = true;
        }
    }
    return replaced;
}

// The two forms of one family and their full lengths (check digit included).
struct TEanFamily {
    TEanForm LongForm;
    TEanForm ShortForm;
    size_t LongLength;
    size_t ShortLength;
    const char* LongSample;
    const char* ShortSample;
};

// The samples carry no check digit, so each is one digit shorter than its form's full length.
constexpr TEanFamily kJanFamily = {TEanForm::Jan13, TEanForm::Jan8, 13, 8, "123456789012", "1234567"};
constexpr TEanFamily kUpcFamily = {TEanForm::UpcA, TEanForm::UpcE, 12, 8, "01234567890", "0123456"};

// The value checked for its length, completed by the sample and cleaned of non-digits.
struct TPreparedValue {
    TEanSymbol Symbol;
    bool Computed = false; // the program computes the check digit
    std::string Chars;     // digits only; without the check digit when Computed
};

// The length can overrule the requested form. With a computed check digit, JAN takes 12 or 13
// characters as long and 7 or 8 as short; with a supplied one, only 13 or 8. A length that fits
// neither form, zero included, keeps the requested form, and PrepareValue then judges it.
bool DrawnInLongForm(size_t n, bool longForm, bool computed, const TEanFamily& family)
{
    const auto fits = [&](size_t full) { return computed ? n == full - 1 || n == full : n == full; };
    if (longForm && fits(family.ShortLength))
        return false;
    if (!longForm && fits(family.LongLength))
        return true;
    return longForm;
}

TPreparedValue PrepareValue(std::string_view value, bool longForm, int32_t checkDigit, bool output,
                            const TEanFamily& family)
{
    TPreparedValue p;
    p.Computed = checkDigit == static_cast<int32_t>(TCheckDigitMethod::Modulus10Weight3);
    p.Chars = OneBytePerCharacter(value);
    longForm = DrawnInLongForm(p.Chars.size(), longForm, p.Computed, family);
    p.Symbol.Form = longForm ? family.LongForm : family.ShortForm;
    const size_t full = longForm ? family.LongLength : family.ShortLength;
    if (p.Computed && p.Chars.size() == full)
        p.Chars.pop_back(); // the supplied check digit is computed again
    // After the removal above, one length is right: for JAN-13, 12 characters when the check digit
    // is computed and 13 when it is supplied. Empty text is let through to the sample handling
    // below.
    if (!p.Chars.empty() && p.Chars.size() != (p.Computed ? full - 1 : full)) {
        p.Symbol.Outcome = TBarcodeOutcome::Cross;
        p.Symbol.CrossReason = Sjis(std::to_string(p.Computed ? full - 1 : full) + "桁の数字が必要です");
        return p;
    }
    if (p.Chars.empty()) {
        if (output) {
            p.Symbol.Outcome = TBarcodeOutcome::Nothing;
            return p;
        }
        p.Chars = longForm ? family.LongSample : family.ShortSample;
        // The sample needs its check digit computed even when the record's method expects a
        // supplied one.
        p.Computed = true;
        p.Symbol.Sample = true;
    }
    p.Symbol.Invalid = ReplaceNonDigits(p.Chars);
    if (p.Symbol.Invalid)
        p.Symbol.CrossReason = Sjis("数字でない文字があります（0に置き換えて描いています）");
    return p;
}

// Completes the digits with the check digit, or refuses a supplied one that is wrong
// (unless replaced characters already put the symbol under the cross).
bool CompleteDigits(TPreparedValue& p, char check)
{
    if (p.Computed) {
        p.Symbol.Digits = p.Chars + check;
        return true;
    }
    // With replaced characters the comparison is skipped, since a check over substituted zeros
    // says nothing about the supplied digit; the symbol keeps that digit and is drawn under the
    // cross.
    if (!p.Symbol.Invalid && p.Chars.back() != check) {
        p.Symbol.Outcome = TBarcodeOutcome::Cross;
        p.Symbol.CrossReason = Sjis("チェックデジットが違います");
        return false;
    }
    p.Symbol.Digits = p.Chars;
    return true;
}

// The digits the check is computed over. The result is a view into p.Chars, so it holds only while
// p lives and Chars is unchanged. Chars must not be empty when the check digit was supplied.
std::string_view DataDigits(const TPreparedValue& p)
{
    const std::string_view chars(p.Chars);
    return p.Computed ? chars : chars.substr(0, chars.size() - 1);
}

} // namespace

char EanCheckDigit(std::string_view digits)
{
    int sum = 0;
    int weight = 3;
    // Weights run 3, 1, 3, 1 from the right, so the rule works for any length. For 123456789012
    // the sum is 66 + 26 = 92, which gives 8.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += DigitValue(*it) * weight;
        weight = 4 - weight;
    }
    // The outer mod turns 10 into 0: 1234567 sums to 60 and gets the check digit 0.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Restores the eleven UPC-A digits that a number system digit and six UPC-E digits stand for,
// because the check digit is computed over the long number. The last of the six tells where the
// dropped zeros belong. Input of another length than seven gives an empty string.
std::string ExpandUpcE(std::string_view s)
{
    if (s.size() != 7)
        return {};
    const char ns = s[0];
    const std::string_view x = s.substr(1);
    std::string a;
    a.reserve(11);
    a += ns;
    switch (x[5]) {
    case '0':
    case '1':
    case '2':
        // 0123450 becomes 01200000345: the last digit moves up behind the first two.
        a.append(x.substr(0, 2)).append(1, x[5]).append("0000").append(x.substr(2, 3));
        break;
    case '3':
        // 0123453 becomes 01230000045; the 3 is only a selector and is not copied.
        a.append(x.substr(0, 3)).append("00000").append(x.substr(3, 2));
        break;
    case '4':
        // 0123454 becomes 01234000005; the 4 is dropped in the same way.
        a.append(x.substr(0, 4)).append("00000").append(1, x[4]);
        break;
    default:
        // 0123456 becomes 01234500006, whose sum of 45 gives the check digit 5.
        a.append(x.substr(0, 5)).append("0000").append(1, x[5]);
        break;
    }
    return a;
}

std::string BuildJanModules(std::string_view d)
{
    std::string m;
    if (d.size() != 13 && d.size() != 8)
        return m;
    m.reserve(95);
    m += kGuard;
    if (d.size() == 13) {
        // The first of the 13 digits gets no pattern of its own; it shows only in the choice of
        // sets for the next six. The modules add up to 3 + 42 + 5 + 42 + 3 = 95.
        AppendHalf(m, d.substr(1, 6), kJan13Parity[static_cast<size_t>(DigitValue(d[0]))]);
        m += kCentre;
        AppendRight(m, d.substr(7, 6));
    } else {
        AppendHalf(m, d.substr(0, 4), {});
        m += kCentre;
        AppendRight(m, d.substr(4, 4));
    }
    m += kGuard;
    return m;
}

std::string BuildUpcModules(TEanForm form, std::string_view d)
{
    std::string m;
    if (form == TEanForm::UpcA && d.size() == 12) {
        m.reserve(95);
        m += kGuard;
        AppendHalf(m, d.substr(0, 6), {});
        m += kCentre;
        AppendRight(m, d.substr(6, 6));
        m += kGuard;
    } else if (form == TEanForm::UpcE && d.size() == 8) {
        // Only the middle six digits are drawn. The check digit picks the sets and the number
        // system may swap them: check digit 5 gives GLLGGL for system 0 and LGGLLG for system 1.
        std::string sets = kUpcEParity[static_cast<size_t>(DigitValue(d[7]))];
        if (d[0] == '1')
            for (char& set : sets)
                set = set == 'L' ? 'G' : 'L';
        m.reserve(51);
        m += kGuard;
        AppendHalf(m, d.substr(1, 6), sets);
        m += kUpcEEnd;
    }
    return m;
}

// These counts have to match the strings the builders make: JAN-8 has 3 + 28 + 5 + 28 + 3 = 67
// modules and UPC-E has 3 + 42 + 6 = 51.
int32_t EanModuleCount(TEanForm form)
{
    switch (form) {
    case TEanForm::Jan8:
        return 67;
    case TEanForm::UpcE:
        return 51;
    default:
        return 95;
    }
}

TEanSymbol EncodeJan(std::string_view value, bool longForm, int32_t checkDigit, bool output)
{
    TPreparedValue p = PrepareValue(value, longForm, checkDigit, output, kJanFamily);
    if (p.Symbol.Outcome != TBarcodeOutcome::Symbol)
        return p.Symbol;
    // A computed 123456789012 becomes 1234567890128 here; a refused check digit leaves Modules
    // empty.
    if (CompleteDigits(p, EanCheckDigit(DataDigits(p))))
        p.Symbol.Modules = BuildJanModules(p.Symbol.Digits);
    return p.Symbol;
}

TEanSymbol EncodeUpc(std::string_view value, bool upcA, int32_t checkDigit, bool output)
{
    TPreparedValue p = PrepareValue(value, upcA, checkDigit, output, kUpcFamily);
    if (p.Symbol.Outcome != TBarcodeOutcome::Symbol)
        return p.Symbol;
    const bool formE = p.Symbol.Form == TEanForm::UpcE;
    // Replacement has already run, so a non-digit in first place counts as number system 0 here.
    if (formE && p.Chars[0] != '0' && p.Chars[0] != '1') {
        p.Symbol.Outcome = TBarcodeOutcome::Cross; // no UPC-E of another number system
        return p.Symbol;
    }
    const std::string_view data = DataDigits(p);
    // PrepareValue's length check guarantees the seven data digits that ExpandUpcE needs.
    const char check = formE ? EanCheckDigit(ExpandUpcE(data)) : EanCheckDigit(data);
    if (CompleteDigits(p, check))
        p.Symbol.Modules = BuildUpcModules(p.Symbol.Form, p.Symbol.Digits);
    return p.Symbol;
}
