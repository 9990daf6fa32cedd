/*
 * Reduces the data text to accepted characters, turns them into exactly 20 codes, adds the check
 * code and writes the bars as one string. EncodeCustomerBarcode deals with empty data,
 * upper-casing and replacement, then hands the result to BuildCustomerBars, whose table lookups
 * rely on receiving accepted characters only.
 */
#include "barcode/CustomerBarcodeEncoder.h"

#include "barcode/BarcodeCharacters.h"

#include <array>

namespace {

// The published table in code order: digits, hyphen, CC1 to CC8.
constexpr std::array<const char*, 19> kCodeBars = {"144", "114", "132", "312", "123", "141", "321",
                                                   "213", "231", "411", "414", "324", "342", "234",
                                                   "432", "243", "423", "441", "111"};
constexpr int kHyphen = 10;
constexpr int kCC1 = 11;
constexpr int kCC4 = 14;

bool IsAccepted(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || (c >= 'A' && c <= 'Z');
}

// One character's codes: a letter is a control code (CC1 for A-J, CC2 for K-T, CC3 for
// U-Z) and a digit.
std::vector<int> CodesOf(char c)
{
    if (c >= '0' && c <= '9')
        return {c - '0'};
    if (c == '-')
        return {kHyphen};
    // T is letter 19, so it gives 11 + 1 = 12 and the digit 9.
    const int letter = c - 'A';
    return {kCC1 + letter / 10, letter % 10};
}

} // namespace

TCustomerBars BuildCustomerBars(std::string_view characters)
{
    TCustomerBars out;
    for (const char c : characters) {
        for (const int code : CodesOf(c))
            if (out.Codes.size() < kCustomerDataCodes)
                out.Codes.push_back(code);
        if (out.Codes.size() == kCustomerDataCodes)
            break;
    }
    out.Codes.resize(kCustomerDataCodes, kCC4);
    int sum = 0;
    for (const int code : out.Codes)
        sum += code;
    // The outer mod turns 19 into 0, which keeps the check inside the 19-entry table. The sample's
    // codes with one CC4 sum to 104; 104 mod 19 is 9, so the check is 10, the hyphen.
    out.Check = (19 - sum % 19) % 19;
    out.Bars = "013";
    for (const int code : out.Codes)
        out.Bars += kCodeBars[static_cast<size_t>(code)];
    out.Bars += kCodeBars[static_cast<size_t>(out.Check)];
    out.Bars += "310";
    return out;
}

TCustomerBarcode EncodeCustomerBarcode(std::string_view value, bool output)
{
    TCustomerBarcode symbol;
    if (value.empty()) {
        if (output) {
            symbol.Outcome = TBarcodeOutcome::Nothing;
            return symbol;
        }
        value = "12345678-9-10-A102";
        symbol.Sample = true;
    }
    // Upper-casing comes before the test, which would otherwise refuse lower-case letters.
    std::string chars = UpperAscii(OneBytePerCharacter(value));
    for (char& c : chars)
        if (!IsAccepted(c)) {
            c = '0';
            symbol.Invalid = true;
        }
    if (symbol.Invalid)
        symbol.CrossReason = Sjis("使えない文字があります（使えるのは0～9、-、A～Z）");
    symbol.Bars = BuildCustomerBars(chars);
    return symbol;
}
