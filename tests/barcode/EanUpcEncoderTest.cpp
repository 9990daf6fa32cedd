/*
 * Drives the JAN and UPC encoder with plain values and checks its results at several stages. A
 * table sends a value, a check-digit method and an output flag through EncodeJan or EncodeUpc, and
 * compares the outcome, the form drawn, the digits and the flags. The other tests mostly call the
 * building blocks directly: EanCheckDigit, ExpandUpcE and the two module builders, whose strings
 * of 0 and 1 are held against reference patterns. The tests share constant tables and no changing
 * state, so their order does not matter.
 */
#include "BarcodeTestSupport.h"
#include "barcode/EanUpcEncoder.h"

#include <gtest/gtest.h>

namespace {

using O = TBarcodeOutcome;
using F = TEanForm;

// One call of the encoder and the result expected from it. The first four fields are the input,
// the rest the expectation; drawn, digits, sample and invalid count only when the outcome is
// Symbol.
struct TEncodeRow {
    F record;          // the record's symbology
    const char* value; // UTF-8, converted to Shift-JIS
    // 1 computes the check digit, also in place of one supplied at full length. 0 needs it in the
    // value and verifies it.
    int32_t method;
    // Decides what an empty value becomes: the form's sample symbol when false, nothing when true.
    // A wrong check digit gives the cross either way.
    bool output;
    O outcome;
    // Differs from record where the length fits the sister form: a JAN-13 record with 7 characters
    // and method 1 draws JAN-8.
    F drawn;
    const char* digits; // shown text with the check digit
    bool sample;
    // True when a character other than an ASCII digit was replaced by 0; the check digit is then
    // computed over the replaced text.
    bool invalid;
    const char* why;
};

// Check digits can be followed by hand. For 123456789012 the odd places add up to 26 and the even
// ones to 22, so 26 + 3 * 22 = 92 and 8 fills up to 100. UPC-E takes its check digit from the
// expanded number: 0123456 becomes 01234500006, 3 * 12 + 9 = 45, which gives 5.
const TEncodeRow EncodeRows[] = {
    // The vectors of the published examples.
    {F::Jan13, "123456789012", 1, false, O::Symbol, F::Jan13, "1234567890128", false, false, "JAN-13 computed"},
    {F::Jan8, "1234567", 1, false, O::Symbol, F::Jan8, "12345670", false, false, "JAN-8 computed"},
    {F::UpcA, "01234567890", 1, false, O::Symbol, F::UpcA, "012345678905", false, false, "UPC-A computed"},
    {F::UpcE, "0123456", 1, false, O::Symbol, F::UpcE, "01234565", false, false, "UPC-E over 01234500006"},
    {F::UpcE, "0123458", 1, false, O::Symbol, F::UpcE, "01234589", false, false, "UPC-E sixth digit 8"},
    {F::UpcE, "0123450", 1, false, O::Symbol, F::UpcE, "01234505", false, false, "UPC-E sixth digit 0"},
    {F::UpcE, "0123453", 1, false, O::Symbol, F::UpcE, "01234531", false, false, "UPC-E sixth digit 3"},
    {F::UpcE, "0123454", 1, false, O::Symbol, F::UpcE, "01234543", false, false, "UPC-E sixth digit 4"},
    {F::Jan13, "1234567890123", 0, false, O::Cross, F::Jan13, "", false, false, "JAN-13 wrong check: cross alone"},
    {F::Jan13, "1234567890123", 0, true, O::Cross, F::Jan13, "", false, false, "wrong check prints the cross"},
    {F::Jan13, "1234567890128", 0, false, O::Symbol, F::Jan13, "1234567890128", false, false, "JAN-13 verified"},
    {F::Jan13, "12345678901X", 1, false, O::Symbol, F::Jan13, "1234567890104", false, true, "X becomes 0"},
    {F::Jan13, "123456789012X", 0, false, O::Symbol, F::Jan13, "1234567890120", false, true,
     "replaced characters: no verification, under the cross"},
    // Length switching and dropping the supplied check digit.
    {F::Jan13, "1234567", 1, false, O::Symbol, F::Jan8, "12345670", false, false, "7 characters: JAN-8"},
    {F::Jan13, "12345678", 1, false, O::Symbol, F::Jan8, "12345670", false, false, "8 with method 1: JAN-8, 8 recomputed"},
    {F::Jan13, "12345670", 0, false, O::Symbol, F::Jan8, "12345670", false, false, "8 with method 0: JAN-8"},
    {F::Jan13, "1234567", 0, false, O::Cross, F::Jan13, "", false, false, "7 with method 0: no form takes it"},
    {F::Jan8, "123456789012", 1, false, O::Symbol, F::Jan13, "1234567890128", false, false, "12 characters: JAN-13"},
    {F::Jan8, "1234567890128", 0, false, O::Symbol, F::Jan13, "1234567890128", false, false, "13 with method 0"},
    {F::Jan8, "123456789012", 0, false, O::Cross, F::Jan8, "", false, false, "12 with method 0"},
    {F::Jan13, "1234567890120", 1, false, O::Symbol, F::Jan13, "1234567890128", false, false,
     "full length with method 1: the last character is computed again"},
    {F::Jan13, "12345678901", 1, false, O::Cross, F::Jan13, "", false, false, "11 characters"},
    {F::Jan13, "12345678901234", 1, false, O::Cross, F::Jan13, "", false, false, "14 characters"},
    {F::UpcE, "01234500006", 1, false, O::Symbol, F::UpcA, "012345000065", false, false, "11 characters: UPC-A"},
    {F::UpcE, "012345000065", 0, false, O::Symbol, F::UpcA, "012345000065", false, false, "12 with method 0: UPC-A"},
    {F::UpcA, "01234565", 0, false, O::Symbol, F::UpcE, "01234565", false, false, "8 with method 0: UPC-E"},
    {F::UpcA, "0123456", 1, false, O::Symbol, F::UpcE, "01234565", false, false, "7 with method 1: UPC-E"},
    {F::UpcE, "01234560", 1, false, O::Symbol, F::UpcE, "01234565", false, false, "UPC-E check recomputed"},
    // Methods other than 0 and 1 are read as 0.
    {F::Jan13, "1234567890128", 2, false, O::Symbol, F::Jan13, "1234567890128", false, false, "method 2 as 0"},
    {F::Jan13, "123456789012", 4, false, O::Cross, F::Jan13, "", false, false, "method 4 as 0: 12 is too short"},
    {F::UpcA, "012345678905", -1, false, O::Symbol, F::UpcA, "012345678905", false, false, "method -1 as 0"},
    // Mended: UPC verifies a supplied check digit as JAN does.
    {F::UpcA, "012345678904", 0, false, O::Cross, F::UpcA, "", false, false, "UPC-A wrong check"},
    {F::UpcA, "012345678905", 0, false, O::Symbol, F::UpcA, "012345678905", false, false, "UPC-A right check"},
    {F::UpcE, "01234564", 0, false, O::Cross, F::UpcE, "", false, false, "UPC-E wrong check"},
    {F::UpcE, "01234565", 0, false, O::Symbol, F::UpcE, "01234565", false, false, "UPC-E right check"},
    // Mended: number system 1 has its own check; other number systems are refused.
    {F::UpcE, "1123456", 1, false, O::Symbol, F::UpcE, "11234562", false, false, "number system 1 over 11234500006"},
    {F::UpcE, "11234565", 0, false, O::Cross, F::UpcE, "", false, false, "the number-system-0 check is wrong for 1"},
    {F::UpcE, "2123456", 1, false, O::Cross, F::UpcE, "", false, false, "number system 2"},
    {F::UpcE, "91234565", 0, false, O::Cross, F::UpcE, "", false, false, "number system 9"},
    {F::UpcE, "X123456", 1, false, O::Symbol, F::UpcE, "01234565", false, true, "a bad first character becomes 0"},
    // No data.
    {F::Jan13, "", 0, false, O::Symbol, F::Jan13, "1234567890128", true, false, "sample, method 1 forced"},
    {F::Jan8, "", 0, false, O::Symbol, F::Jan8, "12345670", true, false, "JAN-8 sample"},
    {F::UpcA, "", 0, false, O::Symbol, F::UpcA, "012345678905", true, false, "UPC-A sample"},
    {F::UpcE, "", 0, false, O::Symbol, F::UpcE, "01234565", true, false, "UPC-E sample"},
    {F::Jan13, "", 1, true, O::Nothing, F::Jan13, "", false, false, "no data on output: nothing"},
    {F::UpcE, "", 1, true, O::Nothing, F::UpcE, "", false, false, "no UPC-E data on output"},
    // Shift-JIS: characters are counted, a double-byte one is one bad character.
    {F::Jan8, "１２３４５６７", 1, false, O::Symbol, F::Jan8, "00000000", false, true, "full-width digits are no digits"},
    {F::Jan13, "1234567890１２", 1, false, O::Symbol, F::Jan13, "1234567890005", false, true,
     "12 characters of 14 bytes"},
    {F::Jan13, "１２３４５６７８９０１２３", 0, false, O::Symbol, F::Jan13, "0000000000000", false, true,
     "13 full-width characters are JAN-13, not 26 bytes"},
    {F::Jan8, "123456ｱ", 1, false, O::Symbol, F::Jan8, "12345601", false, true, "half-width kana: one byte, one character"},
    {F::UpcE, "０１２３４５６", 1, false, O::Symbol, F::UpcE, "00000000", false, true, "full-width UPC-E"},
};

// Uses non-fatal checks with the row's why as message, so one run reports the failures of several
// rows.
TEST(EanUpcEncoder, AcceptanceTable)
{
    for (const auto& row : EncodeRows) {
        // The encoder works on Shift-JIS bytes, so the conversion must come first: a full-width
        // digit is three bytes in the UTF-8 table but two in the value passed on.
        const AnsiString value = Sjis(row.value);
        const bool jan = row.record == F::Jan13 || row.record == F::Jan8;
        // The third argument's boolean picks the longer form of the pair, JAN-13 or UPC-A; false
        // means JAN-8 or UPC-E.
        const TEanSymbol s = jan ? EncodeJan(value, row.record == F::Jan13, row.method, row.output)
                                 : EncodeUpc(value, row.record == F::UpcA, row.method, row.output);
        EXPECT_EQ(s.Outcome, row.outcome) << row.why;
        // Rows with the cross or nothing stop here, so their drawn form and empty digits are
        // placeholders and state no expectation.
        if (row.outcome != O::Symbol)
            continue;
        EXPECT_EQ(s.Form, row.drawn) << row.why;
        EXPECT_EQ(s.Digits, row.digits) << row.why;
        EXPECT_EQ(s.Sample, row.sample) << row.why;
        EXPECT_EQ(s.Invalid, row.invalid) << row.why;
        // The count is taken from the form returned, not from the record, because a length switch
        // changes it: 7 characters in a JAN-13 record give 67 modules, not 95.
        EXPECT_EQ(s.Modules.size(), static_cast<size_t>(EanModuleCount(s.Form))) << row.why;
    }
}

TEST(EanUpcEncoder, TrailingLeadByteIsOneBadCharacter)
{
    // The length is given explicitly: six digits and the byte 0x82, which opens a double-byte
    // character that never ends. It must count as the seventh character and become 0; the check
    // digit over 1234560 is then 1, as 3 * 9 + 12 = 39.
    const TEanSymbol s = EncodeJan(std::string("123456\x82", 7), false, 1, false);
    EXPECT_EQ(s.Outcome, O::Symbol);
    EXPECT_EQ(s.Digits, "12345601");
    EXPECT_TRUE(s.Invalid);
}

// Module rows as zint 2.11.1 dumps them (--dump), for symbols of the examples.
struct TModulesRow {
    F form;
    // Complete digits with the check digit, since the module builders get a finished number and
    // not a value to encode.
    const char* digits;
    // Four modules per hex digit, first module in the highest bit. The last digit can carry
    // padding: 95 modules take 24 hex digits, which is 96 bits.
    const char* zintHex;
};

// The UPC-E rows cover several check digits and both number systems, because neither digit has
// bars of its own: they show only in the choice of patterns for the six digits between the guards.
const TModulesRow ModulesRows[] = {
    {F::Jan13, "1234567890128", "A4 DE 9D 62 14 8A A4 74 E5 9B 64 8A"},
    {F::Jan8, "12345670", "A6 49 BD 46 A9 D4 22 72 A"},
    {F::UpcA, "012345678905", "A3 4C 93 7A 8D 8A A8 44 91 D3 94 EA"},
    {F::UpcE, "01234565", "AC C9 BD 3A E5 7A A"},
    {F::UpcE, "01234505", "AC C9 BD 3A E4 6A A"},
    {F::UpcE, "01234531", "AC CD BD 3A C5 EA A"},
    {F::UpcE, "01234543", "AC CD BD 46 C4 EA A"},
    {F::UpcE, "11234562", "A6 49 A1 3A C4 2A A"},
};

TEST(EanUpcEncoder, ModulesOfTheStandard)
{
    for (const auto& row : ModulesRows) {
        // Cuts the padding bits off the dump; without it the strings would differ in length.
        const size_t count = static_cast<size_t>(EanModuleCount(row.form));
        // The JAN builder gets no form and has just the digits to tell 13 from 8, while the UPC
        // builder is told which form to draw.
        const std::string modules =
            row.form == F::Jan13 || row.form == F::Jan8 ? BuildJanModules(row.digits) : BuildUpcModules(row.form, row.digits);
        EXPECT_EQ(modules, ModulesFromHex(row.zintHex, count)) << row.digits;
    }
}

// The first digit of a JAN-13 has no bars. It is carried by the mix of L and G patterns in the six
// digits after it, so a wrong entry here would make a scanner read another first digit.
TEST(EanUpcEncoder, EveryLeadingDigitHasItsParity)
{
    // Digits 2 to 7 of "d00000000000" are 0, whose L and G patterns tell the set apart.
    const char* parities[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                              "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    for (int d = 0; d < 10; ++d) {
        std::string data = std::to_string(d) + "00000000000";
        // Completes the 12 digits to 13 before the modules are built. The check digit lands in the
        // right half, outside the part examined below.
        data += EanCheckDigit(data);
        const std::string modules = BuildJanModules(data);
        std::string parity;
        // The left guard takes modules 0 to 2, so digit i starts at 3 + 7 * i. A pattern that is
        // neither the L nor the G form of 0 yields a question mark and fails the comparison.
        for (int i = 0; i < 6; ++i)
            parity += modules.substr(3 + 7 * i, 7) == "0001101" ? 'L' : modules.substr(3 + 7 * i, 7) == "0100111" ? 'G' : '?';
        EXPECT_EQ(parity, parities[d]) << d;
    }
}

// The weight 3 falls on the last data digit and alternates from there, so one function serves 7,
// 11 and 12 digits. A sum that is already a multiple of ten, such as 60 for 1234567 or 0 for
// twelve zeros, must give 0 and not 10.
TEST(EanUpcEncoder, CheckDigitAndExpansion)
{
    EXPECT_EQ(EanCheckDigit("123456789012"), '8');
    EXPECT_EQ(EanCheckDigit("1234567"), '0');
    EXPECT_EQ(EanCheckDigit("01234567890"), '5');
    EXPECT_EQ(EanCheckDigit("000000000000"), '0');
    // The last digit of the UPC-E says where the zeros go. With 0 to 2 it moves behind the first
    // two digits: 0123451 becomes 0 12 1 0000 345. With 3 or 4 zeros follow the third or fourth
    // digit, and from 5 on the digit itself ends the number. The results have 11 digits, without a
    // check digit.
    const struct {
        const char* upcE;
        const char* upcA;
    } rows[] = {
        {"0123450", "01200000345"}, {"0123451", "01210000345"}, {"0123452", "01220000345"},
        {"0123453", "01230000045"}, {"0123454", "01234000005"}, {"0123455", "01234500005"},
        {"0123459", "01234500009"}, {"1123456", "11234500006"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExpandUpcE(row.upcE), row.upcA) << row.upcE;
}

} // namespace
