/*
 * Turns a data text into a symbol record holding the encoded characters, their element string and
 * the readable text. The three Encode functions share one path: TakeValue settles empty input,
 * CleanData replaces refused characters, a check character is computed, and a Build function looks
 * up the patterns. A character's position in its alphabet serves both as its value in the check
 * sums and as its index into the pattern table. The check sums therefore rely on data that has
 * already been cleaned.
 */
#include "barcode/TwoWidthEncoder.h"

#include "barcode/BarcodeCharacters.h"
#include "barcode/BarcodeTables.h"

#include <algorithm>
#include <array>

const std::string_view kNw7Alphabet = "0123456789-$:/.+ABCD";
const std::string_view kCode39Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

namespace {

constexpr std::string_view kDigits = "0123456789";

// The standard's patterns, in alphabet order. ITF: the five widths of a digit, "1" narrow
// and "2" wide; NW-7 and Code 39 in the element notation, without the closing gap.
constexpr std::array<const char*, 10> kItfPatterns = {"11221", "21112", "12112", "22111", "11212",
                                                      "21211", "12211", "11122", "21121", "12121"};
// Indexed by position in kNw7Alphabet, so the two must change together.
constexpr std::array<const char*, 20> kNw7Patterns = {
    "1010123", "1010321", "1012103", "3210101", "1030121", "3010121", "1210103", "1210301", "1230101", "3012101",
    "1012301", "1032101", "3010303", "3030103", "3030301", "1030303", "1032121", "1212103", "1012123", "1012321"};
// Indexed by position in kCode39Alphabet; the last pattern is that of "*".
constexpr std::array<const char*, 44> kCode39Patterns = {
    "101230301", "301210103", "103210103", "303210101", "101230103", "301230101", "103230101", "101210303",
    "301210301", "103210301", "301012103", "103012103", "303012101", "101032103", "301032101", "103032101",
    "101012303", "301012301", "103012301", "101032301", "301010123", "103010123", "303010121", "101030123",
    "301030121", "103030121", "101010323", "301010321", "103010321", "101030321", "321010103", "123010103",
    "323010101", "121030103", "321030101", "123030101", "121010303", "321010301", "123010301", "121212101",
    "121210121", "121012121", "101212121", "121030301"};

// Must stay even: ItfWidths tells bars from spaces by the position in the whole string, so an odd
// count here would swap them.
constexpr size_t kItfQuietElements = 20;
constexpr char kReplacement = '0';
constexpr char kGap = '4';
constexpr char kCode39StartStop = '*';

int ValueIn(std::string_view alphabet, char c)
{
    const size_t at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Modulus 10 with weight 3 on the last value and 3, 1 alternating to the left.
char Modulus10Weight3(std::string_view chars, std::string_view alphabet)
{
    // For "123" the sum is 3*3 + 2*1 + 1*3 = 14, which gives the check digit 6. Characters have to
    // be in the alphabet, as an unknown one would count as -1.
    int sum = 0;
    int weight = 3;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        sum += ValueIn(alphabet, *it) * weight;
        weight = 4 - weight;
    }
    // The outer remainder turns a 10 into 0 when the sum is already a multiple of 10.
    return kDigits[static_cast<size_t>((10 - sum % 10) % 10)];
}

int ValueSum(std::string_view chars, std::string_view alphabet)
{
    int sum = 0;
    for (char c : chars)
        sum += ValueIn(alphabet, c);
    return sum;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// NW-7 data: the alphabet without its start and stop letters.
bool IsNw7Data(char c)
{
    const int value = ValueIn(kNw7Alphabet, c);
    // Positions 16 to 19 are the letters A to D.
    return value >= 0 && value < 16;
}

bool IsNw7StartStop(char c)
{
    return c >= 'A' && c <= 'D';
}

// "*" opens and closes the symbol: inside the data a scanner would stop there.
bool IsCode39Data(char c)
{
    return c != kCode39StartStop && ValueIn(kCode39Alphabet, c) >= 0;
}

char UpperAsciiChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The data one byte per character, upper-cased, with refused characters replaced.
std::string CleanData(std::string_view value, bool (*accepted)(char), bool& invalid)
{
    // Upper-casing comes before the test because the alphabets hold capitals only. The replacement
    // "0" is accepted by all three symbologies, so the result can be looked up without gaps.
    std::string chars = UpperAscii(OneBytePerCharacter(value));
    for (char& c : chars) {
        if (!accepted(c)) {
            c = kReplacement;
            // Set on a refusal but not cleared otherwise, so the caller passes in a flag that
            // starts as false.
            invalid = true;
        }
    }
    return chars;
}

// An empty value draws nothing on an output canvas and the sample with its method
// elsewhere; false when nothing is drawn.
bool TakeValue(TTwoWidthSymbol& symbol, std::string_view& value, int32_t& method, bool output,
               std::string_view sample, TCheckDigitMethod sampleMethod)
{
    if (!value.empty())
        return true;
    if (output) {
        symbol.Outcome = TBarcodeOutcome::Nothing;
        return false;
    }
    // The sample brings its own check method, which replaces the one in the record; value then
    // points at the sample, whose text must outlive the call.
    value = sample;
    method = static_cast<int32_t>(sampleMethod);
    symbol.Sample = true;
    return true;
}

bool IsMethod(int32_t method, TCheckDigitMethod which)
{
    return method == static_cast<int32_t>(which);
}

std::string Nw7Check(int32_t method, char start, std::string_view data, char stop)
{
    if (IsMethod(method, TCheckDigitMethod::Modulus10Weight3))
        return std::string(1, Modulus10Weight3(data, kNw7Alphabet));
    if (IsMethod(method, TCheckDigitMethod::Modulus16)) {
        // Start and stop letters count too: "12345" between A and A sums to 16 + 15 + 16 = 47, and
        // 16 - 47 % 16 = 1 gives the check character "1". The last remainder keeps the index below
        // 16, so the check is never one of the letters A to D.
        const int sum = ValueIn(kNw7Alphabet, start) + ValueSum(data, kNw7Alphabet) + ValueIn(kNw7Alphabet, stop);
        return std::string(1, kNw7Alphabet[static_cast<size_t>((16 - sum % 16) % 16)]);
    }
    if (IsMethod(method, TCheckDigitMethod::Modulus43) || IsMethod(method, TCheckDigitMethod::Modulus103))
        return "0"; // not offered for NW-7; stored designs draw what they always drew
    return {};
}

std::string Code39Check(int32_t method, std::string_view data)
{
    if (IsMethod(method, TCheckDigitMethod::Modulus10Weight3))
        return std::string(1, Modulus10Weight3(data, kCode39Alphabet));
    // The remainder is at most 42, the position of "%", so the check character cannot be "*" at
    // 43. The sample "ABC CODE-39" sums to 182, and 182 % 43 = 10 gives "A".
    if (IsMethod(method, TCheckDigitMethod::Modulus43))
        return std::string(1, kCode39Alphabet[static_cast<size_t>(ValueSum(data, kCode39Alphabet) % 43)]);
    return {};
}

template <size_t N>
std::string BuildPatternElements(std::string_view characters, std::string_view alphabet,
                                 const std::array<const char*, N>& patterns)
{
    std::string elements;
    for (char c : characters) {
        const int value = ValueIn(alphabet, c);
        if (value < 0)
            continue;
        // In NW-7, "A" has the value 16 and adds "1032121", then the gap "4". The last character
        // gets its gap as well.
        elements += patterns[static_cast<size_t>(value)];
        elements += kGap;
    }
    return elements;
}

} // namespace

std::string BuildItfElements(std::string_view digits)
{
    std::string elements(kItfQuietElements, '0');
    // The start pattern: narrow bar, space, bar, space. With it and ten elements for each pair of
    // digits, the stop pattern below begins on a bar again.
    elements += "1111";
    const auto pattern = [](char digit) {
        return kItfPatterns[static_cast<size_t>(std::max(ValueIn(kDigits, digit), 0))];
    };
    // Two digits are woven into one group, the first as bars and the second as spaces: "12" takes
    // "21112" and "12112" and gives "2112111122". An unpaired last digit is left out, so EncodeItf
    // pads beforehand.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = pattern(digits[i]);
        const char* spaces = pattern(digits[i + 1]);
        for (size_t k = 0; k < 5; ++k) {
            elements += bars[k];
            elements += spaces[k];
        }
    }
    elements += "211";
    elements.append(kItfQuietElements, '0');
    return elements;
}

std::string BuildNw7Elements(std::string_view characters)
{
    return BuildPatternElements(characters, kNw7Alphabet, kNw7Patterns);
}

std::string BuildCode39Elements(std::string_view characters)
{
    return BuildPatternElements(characters, kCode39Alphabet, kCode39Patterns);
}

TTwoWidthSymbol EncodeItf(std::string_view value, const TBarcodeRecord& record, bool output)
{
    TTwoWidthSymbol symbol;
    const std::string given = WithoutParentheses(value);
    // A view into given, which has to live until CleanData has copied the characters.
    std::string_view data = given;
    int32_t method = record.CheckDigit;
    if (!TakeValue(symbol, data, method, output, "12345678901231", TCheckDigitMethod::Modulus10Weight3))
        return symbol;
    std::string digits = CleanData(data, IsDigit, symbol.Invalid);
    if (symbol.Invalid)
        symbol.CrossReason = Sjis("ITFに使えるのは数字だけです");
    std::string check;
    if (IsMethod(method, TCheckDigitMethod::Modulus10Weight3)) {
        check = std::string(1, Modulus10Weight3(digits, kDigits));
        digits += check;
    }
    // Digits are drawn in pairs. The zero goes in front, after the check digit is added: the
    // 14-digit sample gets the check digit 2, becomes 15 long and is padded to "0123456789012312".
    if (digits.size() % 2 != 0)
        digits.insert(digits.begin(), '0');
    symbol.Encoded = digits;
    symbol.Elements = BuildItfElements(digits);
    // Built from the value as passed in, so replacements and the padding zero do not show in the
    // readable text.
    symbol.Text = AnsiString(value) + (record.CheckDigitPrint ? check : std::string());
    return symbol;
}

TTwoWidthSymbol EncodeNw7(std::string_view value, const TBarcodeRecord& record, bool output)
{
    TTwoWidthSymbol symbol;
    int32_t method = record.CheckDigit;
    if (!TakeValue(symbol, value, method, output, "12345", TCheckDigitMethod::Modulus16))
        return symbol;
    const char start = UpperAsciiChar(record.StChar);
    const char stop = UpperAsciiChar(record.EdChar);
    // A wrong start or stop letter gives a cross instead of a replacement character, and the
    // elements stay empty.
    if (!IsNw7StartStop(start) || !IsNw7StartStop(stop)) {
        symbol.Outcome = TBarcodeOutcome::Cross;
        symbol.CrossReason = Sjis("開始文字と終了文字はA～Dのどれかです");
        return symbol;
    }
    const std::string data = CleanData(value, IsNw7Data, symbol.Invalid);
    if (symbol.Invalid)
        symbol.CrossReason = Sjis("データに使えるのは0～9と- $ : / . +です（A～Dは開始文字・終了文字で選びます）");
    const std::string check = Nw7Check(method, start, data, stop);
    // With start and stop A and Modulus16, "12345" becomes "A123451A"; the text is "a123451a" with
    // DrawStEdChar and "123451" without.
    symbol.Encoded = start + data + check + stop;
    symbol.Elements = BuildNw7Elements(symbol.Encoded);
    symbol.Text = record.DrawStEdChar ? LowerAsciiChar(start) + data + check + LowerAsciiChar(stop) : data + check;
    return symbol;
}

TTwoWidthSymbol EncodeCode39(std::string_view value, const TBarcodeRecord& record, bool output)
{
    TTwoWidthSymbol symbol;
    int32_t method = record.CheckDigit;
    if (!TakeValue(symbol, value, method, output, "ABC CODE-39", TCheckDigitMethod::Modulus43))
        return symbol;
    const std::string data = CleanData(value, IsCode39Data, symbol.Invalid);
    if (symbol.Invalid)
        symbol.CrossReason = Sjis("Code39で使えない文字があります（*に置き換えて描いています）");
    const std::string check = Code39Check(method, data);
    // CleanData has refused any "*" in the data, so the two added here are the only ones in the
    // symbol.
    symbol.Encoded = kCode39StartStop + data + check + kCode39StartStop;
    symbol.Elements = BuildCode39Elements(symbol.Encoded);
    symbol.Text = record.DrawStEdChar ? symbol.Encoded : data + check;
    return symbol;
}
