/*
 * Checks how ITF, NW-7 and Code 39 values become encoded characters, printed text and element
 * strings. A table drives each row through a record built from its columns, the encoder of its
 * symbology and a comparison of the result. The table takes its expected elements from the element
 * builders, so these need checks of their own: a few strings written out by hand, and the
 * alphabets compared with zint's patterns. The tests share dispatchers that choose the encoder or
 * builder from the symbology, and they keep no state between rows.
 */
#include "BarcodeTestSupport.h"
#include "barcode/TwoWidthEncoder.h"

#include <gtest/gtest.h>

namespace {

using O = TBarcodeOutcome;
// The numeric values index the type array in RecordOf, so both orders must match. Encode and
// Elements treat whatever is neither Itf nor Nw7 as Code 39.
enum class S { Itf, Nw7, Code39 };

// One case: the columns up to output are the input, those after it the expected result. Unless the
// outcome is Symbol, the columns from encoded to invalid are not compared.
struct TTwoWidthRow {
    S symbology;
    const char* value; // UTF-8, converted to Shift-JIS
    // The same number selects different checks: in the rows 1 is modulus 10 for all three, 2 is
    // modulus 16 for NW-7, and 3 is modulus 43 for Code 39. For ITF and Code 39 a stored 2 adds no
    // check.
    int32_t method;
    const char* startStop; // NW-7 start and stop characters
    bool shows;            // ITF: CheckDigitPrint; NW-7 and Code 39: DrawStEdChar
    // Decides what missing data leads to: false gives the sample symbol, whatever the row's
    // method, and true gives Nothing.
    bool output;
    O outcome;
    // The characters that are drawn, including start and stop, the check character and ITF's
    // leading zero. The text can differ from them: it may keep parentheses or leave out the check
    // digit.
    const char* encoded;
    const char* text; // UTF-8
    bool sample;
    bool invalid;
    const char* why;
};

// Modulus 10 weights the values 3, 1, 3 from the right and takes what is missing to the next ten:
// 12345 gives 15+4+9+2+3 = 33, so 7. Modulus 16 adds the plain values with start and stop: A
// counts 16, so 32+15 = 47, and 1 is missing to 48. Modulus 43 takes the remainder itself: ABC
// CODE-39 adds up to 182, and 182-172 = 10 is A. ITF appends its check digit before the length is
// made even, so 1234567 gets a leading zero only when no check digit is added.
const TTwoWidthRow Rows[] = {
    // ITF.
    {S::Itf, "1234567", 1, "", false, false, O::Symbol, "12345670", "1234567", false, false,
     "check digit 0 makes the length even: no leading zero"},
    {S::Itf, "1234567", 1, "", true, false, O::Symbol, "12345670", "12345670", false, false, "the check digit shown"},
    {S::Itf, "1234567890123", 1, "", false, false, O::Symbol, "12345678901231", "1234567890123", false, false,
     "ITF-14 from 13 digits"},
    {S::Itf, "123456", 0, "", false, false, O::Symbol, "123456", "123456", false, false, "even length stays"},
    {S::Itf, "12345", 0, "", false, false, O::Symbol, "012345", "12345", false, false, "odd length: leading zero"},
    {S::Itf, "1234567", 0, "", true, false, O::Symbol, "01234567", "1234567", false, false,
     "no computed check digit to show"},
    {S::Itf, "1234567", 2, "", true, false, O::Symbol, "01234567", "1234567", false, false,
     "method 2 is not offered for ITF: none"},
    {S::Itf, "(49)123456789012", 0, "", false, false, O::Symbol, "49123456789012", "(49)123456789012", false, false,
     "parentheses are shown, not encoded"},
    {S::Itf, "12a4", 0, "", false, false, O::Symbol, "1204", "12a4", false, true,
     "a letter becomes 0; the text as given"},
    {S::Itf, "1２3", 0, "", false, false, O::Symbol, "0103", "1２3", false, true,
     "a double-byte character is one replacement"},
    {S::Itf, "ｱ12", 0, "", false, false, O::Symbol, "0012", "ｱ12", false, true, "half-width kana: one byte"},
    {S::Itf, "", 0, "", false, false, O::Symbol, "0123456789012312", "", true, false,
     "sample with method 1: 16 digits, the text holds nothing"},
    {S::Itf, "", 0, "", true, false, O::Symbol, "0123456789012312", "2", true, false,
     "sample: the text holds only the check digit"},
    {S::Itf, "", 1, "", false, true, O::Nothing, "", "", false, false, "no data on output"},
    {S::Itf, "()", 1, "", false, true, O::Nothing, "", "", false, false, "parentheses alone are no data"},
    // NW-7.
    {S::Nw7, "12345", 2, "AA", true, false, O::Symbol, "A123451A", "a123451a", false, false,
     "modulus 16, start and stop shown in lower case"},
    {S::Nw7, "12345", 2, "AA", false, false, O::Symbol, "A123451A", "123451", false, false, "data and check only"},
    {S::Nw7, "12345", 1, "AA", false, false, O::Symbol, "A123457A", "123457", false, false, "modulus 10"},
    {S::Nw7, "12345", 0, "AA", false, false, O::Symbol, "A12345A", "12345", false, false, "no check"},
    {S::Nw7, "12345", 3, "AA", false, false, O::Symbol, "A123450A", "123450", false, false, "stored method 3 adds 0"},
    {S::Nw7, "12345", 4, "AA", false, false, O::Symbol, "A123450A", "123450", false, false, "stored method 4 adds 0"},
    {S::Nw7, "12345", 7, "AA", false, false, O::Symbol, "A12345A", "12345", false, false, "unknown method: none"},
    {S::Nw7, "12345", 2, "DB", true, false, O::Symbol, "D12345/B", "d12345/b", false, false,
     "D and B count 19 and 17 in the sum"},
    {S::Nw7, "12345", 2, "db", true, false, O::Symbol, "D12345/B", "d12345/b", false, false,
     "lower-case start and stop are upper-cased"},
    {S::Nw7, "-$:/.+", 1, "CC", false, false, O::Symbol, "C-$:/.+7C", "-$:/.+7", false, false,
     "modulus 10 over values 10 to 15"},
    {S::Nw7, "12345", 2, "EA", false, false, O::Cross, "", "", false, false, "start E: the cross alone"},
    {S::Nw7, "12345", 2, "AE", false, false, O::Cross, "", "", false, false, "stop E"},
    {S::Nw7, "12345", 2, "A", false, false, O::Cross, "", "", false, false, "no stop character"},
    {S::Nw7, "1A2", 0, "AA", false, false, O::Symbol, "A102A", "102", false, true, "A inside the data becomes 0"},
    {S::Nw7, "1a2", 0, "AA", false, false, O::Symbol, "A102A", "102", false, true, "so does a"},
    {S::Nw7, "１", 0, "AA", false, false, O::Symbol, "A0A", "0", false, true, "a double-byte character"},
    {S::Nw7, "", 0, "AA", false, false, O::Symbol, "A123451A", "123451", true, false, "sample with method 2"},
    {S::Nw7, "", 0, "AA", false, true, O::Nothing, "", "", false, false, "no data on output"},
    // Code 39.
    {S::Code39, "ABC CODE-39", 3, "", true, false, O::Symbol, "*ABC CODE-39A*", "*ABC CODE-39A*", false, false,
     "modulus 43"},
    {S::Code39, "ABC CODE-39", 3, "", false, false, O::Symbol, "*ABC CODE-39A*", "ABC CODE-39A", false, false,
     "without the stars"},
    {S::Code39, "%$/+.- ", 3, "", false, false, O::Symbol, "*%$/+.- F*", "%$/+.- F", false, false,
     "the signs count 36 to 42"},
    {S::Code39, "123", 1, "", false, false, O::Symbol, "*1236*", "1236", false, false, "modulus 10 over digits"},
    {S::Code39, "ABC", 1, "", false, false, O::Symbol, "*ABC3*", "ABC3", false, false, "modulus 10 over letters"},
    {S::Code39, "abc", 0, "", false, false, O::Symbol, "*ABC*", "ABC", false, false, "upper-cased"},
    {S::Code39, "AB#C", 0, "", false, false, O::Symbol, "*AB0C*", "AB0C", false, true, "a bad character becomes 0"},
    {S::Code39, "A*B", 0, "", false, false, O::Symbol, "*A0B*", "A0B", false, true,
     "a typed star would stop a scanner: a bad character"},
    {S::Code39, "ABC", 2, "", false, false, O::Symbol, "*ABC*", "ABC", false, false,
     "stored method 2 draws no check pattern"},
    {S::Code39, "ABC", 4, "", false, false, O::Symbol, "*ABC*", "ABC", false, false, "stored method 4: none"},
    {S::Code39, "ヂ", 0, "", false, false, O::Symbol, "*0*", "0", false, true,
     "trail byte 0x61 is no letter a: one replacement"},
    {S::Code39, "", 0, "", false, false, O::Symbol, "*ABC CODE-39A*", "ABC CODE-39A", true, false, "sample, method 3"},
    {S::Code39, "", 3, "", false, true, O::Nothing, "", "", false, false, "no data on output"},
};

TBarcodeRecord RecordOf(const TTwoWidthRow& row)
{
    // Listed in the order of S; another order would pair a row with the record of a different
    // symbology.
    const TBarcodeType types[] = {TBarcodeType::Itf, TBarcodeType::Nw7, TBarcodeType::Code39};
    TBarcodeRecord record = RecordOfType(types[static_cast<int>(row.symbology)], row.method);
    if (row.symbology == S::Nw7) {
        record.StChar = row.startStop[0];
        // An empty string ends at index 0, so index 1 is read only behind a first character. For
        // "A" it is the terminator, which is how the row without a stop character gets its 0.
        record.EdChar = row.startStop[0] ? row.startStop[1] : '\0';
    }
    // Both flags take the one column, because each symbology goes by its own flag.
    record.CheckDigitPrint = row.shows;
    record.DrawStEdChar = row.shows;
    return record;
}

TTwoWidthSymbol Encode(S symbology, const AnsiString& value, const TBarcodeRecord& record, bool output)
{
    switch (symbology) {
    case S::Itf:
        return EncodeItf(value, record, output);
    case S::Nw7:
        return EncodeNw7(value, record, output);
    default:
        return EncodeCode39(value, record, output);
    }
}

// Goes straight from encoded characters to elements, past the check digit and replacement steps,
// so a test can ask for the pattern of a string the encoder would not produce.
std::string Elements(S symbology, const std::string& encoded)
{
    switch (symbology) {
    case S::Itf:
        return BuildItfElements(encoded);
    case S::Nw7:
        return BuildNw7Elements(encoded);
    default:
        return BuildCode39Elements(encoded);
    }
}

TEST(TwoWidthEncoder, AcceptanceTable)
{
    for (const auto& row : Rows) {
        const TTwoWidthSymbol s = Encode(row.symbology, Sjis(row.value), RecordOf(row), row.output);
        EXPECT_EQ(s.Outcome, row.outcome) << row.why;
        if (row.outcome != O::Symbol)
            continue;
        EXPECT_EQ(s.Encoded, row.encoded) << row.why;
        // The expected text takes the same conversion as the value, so kana and double-byte
        // characters are compared as Shift-JIS bytes.
        EXPECT_EQ(s.Text, Sjis(row.text)) << row.why;
        EXPECT_EQ(s.Sample, row.sample) << row.why;
        EXPECT_EQ(s.Invalid, row.invalid) << row.why;
        // Built from the expected characters rather than from s.Encoded, so elements that belong
        // to other characters fail here.
        EXPECT_EQ(s.Elements, Elements(row.symbology, row.encoded)) << row.why;
    }
}

TEST(TwoWidthEncoder, ElementStrings)
{
    // ITF strings alternate bar and space, 1 narrow and 2 wide, with 0 for a unit of quiet zone.
    // The pair 12 interleaves 21112 in the bars with 12112 in the spaces, which gives 2112111122.
    // In the other two the digit also names the kind: 0 and 2 are narrow and wide spaces, 1 and 3
    // narrow and wide bars, and 4 is the gap that closes a character.
    const struct {
        S symbology;
        const char* encoded;
        std::string elements;
    } rows[] = {
        {S::Itf, "12", std::string(20, '0') + "1111" + "2112111122" + "211" + std::string(20, '0')},
        {S::Itf, "", std::string(20, '0') + "1111211" + std::string(20, '0')},
        {S::Nw7, "A0A", "10321214" "10101234" "10321214"},
        {S::Code39, "*0*", "1210303014" "1012303014" "1210303014"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Elements(row.symbology, row.encoded), row.elements) << row.encoded;
}

// The element string as narrow and wide runs from the first bar to the last: ITF without
// its quiet zones, NW-7 and Code 39 with the gaps (one narrow width in both) but without
// the one after the stop character.
std::string ElementClasses(S symbology, const std::string& elements)
{
    std::string classes;
    for (const char c : elements) {
        if (symbology == S::Itf && c == '0')
            continue;
        // The 4 of a gap falls through to narrow: 10101234 becomes nnnnnwwn, and nnnnnww once the
        // last gap is dropped.
        const bool wide = symbology == S::Itf ? c == '2' : c == '2' || c == '3';
        classes += wide ? 'w' : 'n';
    }
    // Relies on the string ending in a gap; without one, the last bar would be lost. The test for
    // empty is needed because pop_back on an empty string is undefined.
    if (symbology != S::Itf && !classes.empty())
        classes.pop_back();
    return classes;
}

// Every character of each alphabet, against zint's patterns: narrow and wide runs agree.
TEST(TwoWidthEncoder, PatternsAreThoseOfZint)
{
    // ITF draws the first digit of a pair in bars and the second in spaces. The ascending string
    // puts the even digits in bars and the descending one the odd digits, so each digit is tested
    // in both roles. C1D adds the start and stop characters the row before it lacks. zint adds the
    // stars of Code 39 itself, so its data comes without them.
    const struct {
        S symbology;
        const char* encoded;
        const char* zintSymbology;
        const char* zintData;
    } rows[] = {
        {S::Itf, "0123456789", "C25INTER", "0123456789"},
        {S::Itf, "9876543210", "C25INTER", "9876543210"},
        {S::Nw7, "A0123456789-$:/.+B", "CODABAR", "A0123456789-$:/.+B"},
        {S::Nw7, "C1D", "CODABAR", "C1D"},
        {S::Code39, "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*", "CODE39",
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> zint = ZintRows(QLatin1String(row.zintSymbology), QLatin1String(row.zintData));
        ASSERT_EQ(zint.size(), 1u) << row.zintData;
        // Classes are compared instead of widths, so zint's ratio of wide to narrow does not
        // matter.
        EXPECT_EQ(ElementClasses(row.symbology, Elements(row.symbology, row.encoded)), RunClasses(ModuleRuns(zint[0])))
            << row.encoded;
    }
}

} // namespace
