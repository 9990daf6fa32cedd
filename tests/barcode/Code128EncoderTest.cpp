/*
 * Checks the Code 128 encoder first on whole symbols and then step by step. One table drives the
 * main test: each value is converted to Shift-JIS, encoded for a Code 128 or UCC/EAN-128 record,
 * and compared by outcome, symbol values, check, shown text and widths. Several other tests take
 * rows of that table by index, so its order matters. The remaining tests call the start choice,
 * marker, separator and pattern functions directly, and three symbols are compared with the
 * modules zint draws.
 */
#include "BarcodeTestSupport.h"
#include "barcode/Code128Encoder.h"

#include <gtest/gtest.h>

namespace {

using O = TBarcodeOutcome;
using Set = TCode128Set;

// One value to encode and the symbol expected from it. Where outcome is not Symbol, the fields
// after it are not compared.
struct TCode128Row {
    const char* value; // UTF-8, converted to Shift-JIS
    char start;        // the record's start character; ignored for UCC/EAN-128
    bool ucc;
    bool output;
    O outcome;
    std::vector<int> values; // the start symbol first, without the check
    // The start value plus each later value times its position, modulo 103. For 123456 that is 105
    // + 1*12 + 2*34 + 3*56 = 353, and 353 - 3*103 = 44.
    int check;
    const char* text; // UTF-8
    bool invalid;
    const char* why;
};

// Add new rows at the end: other tests use rows 0, 1, 2 and 10 by index, and a row put in before
// them would silently change what those tests check.
const TCode128Row Rows[] = {
    // The published vectors.
    {"123456", '*', false, false, O::Symbol, {105, 12, 34, 56}, 44, "123456", false, "automatic: set C"},
    {"AB12345", '*', false, false, O::Symbol, {104, 33, 34, 17, 99, 23, 45}, 7, "AB12345", false,
     "set B, then C for the last four digits"},
    {"(01)04912345678904", '*', true, false, O::Symbol, {105, 102, 1, 4, 91, 23, 45, 67, 89, 4}, 24,
     "(01)04912345678904", false, "UCC/EAN-128: start C, FNC1, the parentheses shown only"},
    // The automatic choice.
    {"ab<FNC1>cd", '*', false, false, O::Symbol, {104, 65, 66, 102, 67, 68}, 82, "abcd", false,
     "FNC1 is known in set B: no switch"},
    {"`", '*', false, false, O::Symbol, {104, 64}, 65, "`", false, "a grave accent chooses set B"},
    {"<NUL>x", '*', false, false, O::Symbol, {103, 64, 100, 88}, 13, "x", false, "a control marker first: set A"},
    {"<", '*', false, false, O::Symbol, {104, 28}, 29, "<", false, "a lone <"},
    {"ab<CODEC>12", '*', false, false, O::Symbol, {104, 65, 66, 99, 12}, 28, "ab12", false,
     "a switch typed in the text is followed"},
    {"(12)", '*', false, false, O::Symbol, {104, 8, 99, 12, 100, 9}, 70, "(12)", false,
     "plain Code 128 encodes parentheses"},
    {"Ａ", '*', false, false, O::Symbol, {104, 101, 0}, 102, "Ａ", true,
     "a double-byte character: set A, which cannot encode it"},
    // Explicit sets.
    {"abc", 'A', false, false, O::Symbol, {103, 0, 0, 0}, 0, "abc", true, "lower case in set A: value 0, text kept"},
    {"A<", 'A', false, false, O::Symbol, {103, 33, 28}, 89, "A<", false, "a < without > is a character"},
    {"<XYZ>", 'B', false, false, O::Symbol, {104, 28, 56, 57, 58, 30}, 76, "<XYZ>", false,
     "an unknown name: its characters one by one"},
    {"<FNC1<X>", 'B', false, false, O::Symbol, {104, 28, 38, 46, 35, 17, 28, 56, 30}, 32, "<FNC1<X>", false,
     "a name ends only at a > before any other <"},
    {"<FNC1<X>", '*', false, false, O::Symbol, {104, 28, 38, 46, 35, 17, 28, 56, 30}, 32, "<FNC1<X>", false,
     "the same characters in automatic mode"},
    {"<DEL>", 'B', false, false, O::Symbol, {104, 95}, 96, "", false, "DEL in set B"},
    {"<DEL>", 'A', false, false, O::Symbol, {103, 28, 36, 37, 44, 30}, 22, "", false,
     "set A does not know DEL; the text leaves out markers of any set"},
    {"<codeb>x", 'A', false, false, O::Symbol, {103, 100, 88}, 70, "x", false, "names in any case"},
    {"<FNC4>A", 'A', false, false, O::Symbol, {103, 101, 33}, 64, "A", false, "FNC4 keeps set A"},
    {"<FNC4>a", 'B', false, false, O::Symbol, {104, 100, 65}, 25, "a", false, "FNC4 keeps set B"},
    {"A<SHIFT>a", 'A', false, false, O::Symbol, {103, 33, 98, 65}, 12, "Aa", false, "SHIFT reads one character in B"},
    {"b<SHIFT><NUL>b", 'B', false, false, O::Symbol, {104, 66, 98, 64, 66}, 101, "bb", false,
     "SHIFT reads a marker of set A, then B again"},
    {"1234", 'C', false, false, O::Symbol, {105, 12, 34}, 82, "1234", false, "digit pairs"},
    {"123", 'C', false, false, O::Symbol, {105, 12, 0}, 14, "123", true, "a single digit in set C"},
    {"<CODEB>a", 'C', false, false, O::Symbol, {105, 100, 65}, 26, "a", false, "switch from C to B"},
    {"<FNC1>12", 'C', false, false, O::Symbol, {105, 102, 12}, 25, "12", false, "FNC1 in set C"},
    // UCC/EAN-128 elements.
    {"(10)ABC(21)123", '*', true, false, O::Symbol, {105, 102, 10, 100, 33, 34, 35, 102, 18, 99, 11, 23}, 61,
     "(10)ABC(21)123", false, "a lot number runs to FNC1"},
    {"(10)ABC<FNC1>(21)123", '*', true, false, O::Symbol, {105, 102, 10, 100, 33, 34, 35, 102, 18, 99, 11, 23}, 61,
     "(10)ABC(21)123", false, "a typed FNC1 is not doubled"},
    {"(01)04912345678904(10)AB", '*', true, false, O::Symbol,
     {105, 102, 1, 4, 91, 23, 45, 67, 89, 4, 10, 100, 33, 34}, 2, "(01)04912345678904(10)AB", false,
     "GTIN has a predefined length: no FNC1"},
    {"(10)ABC", 'D', true, false, O::Symbol, {105, 102, 10, 100, 33, 34, 35}, 9, "(10)ABC", false,
     "UCC/EAN-128 ignores the start character"},
    // No data and structural errors.
    {"", 'A', false, false, O::Symbol, {103, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0, 35, 47, 36, 37, 13, 17, 18, 24},
     45, "0123456789 CODE-128", false, "the sample, in the record's set A"},
    {"", '*', true, false, O::Symbol, {105, 102, 1, 23, 45, 67, 89, 100, 0, 53, 35, 35, 15, 37, 33, 46, 17, 99, 28}, 95,
     "0123456789 UCC/EAN128", false, "the UCC/EAN-128 sample"},
    {"", '*', false, true, O::Nothing, {}, 0, "", false, "no data on output"},
    {"123", 'D', false, false, O::Cross, {}, 0, "", false, "start D: the cross alone"},
    {"123", '\0', false, false, O::Cross, {}, 0, "", false, "no start character"},
    {"123", 'a', false, false, O::Cross, {}, 0, "", false, "start a is no start character"},
};

std::vector<int> ValuesOf(const std::vector<TCode128Symbol>& symbols)
{
    std::vector<int> values;
    for (const TCode128Symbol& symbol : symbols)
        values.push_back(symbol.Value);
    return values;
}

// The start character is set for UCC/EAN-128 too, so the row with start D shows that it is ignored
// there. Method 4 is modulus 103, the one Code 128 offers.
TCode128Encoding Encode(const TCode128Row& row, int32_t method = 4)
{
    TBarcodeRecord record = RecordOfType(row.ucc ? TBarcodeType::UccEan128 : TBarcodeType::Code128, method);
    record.StChar = row.start;
    return EncodeCode128(Sjis(row.value), record, row.ucc, row.output);
}

TEST(Code128Encoder, SymbolTable)
{
    for (const auto& row : Rows) {
        const TCode128Encoding e = Encode(row);
        EXPECT_EQ(e.Outcome, row.outcome) << row.why;
        // A cross or an empty result has no symbol to compare.
        if (row.outcome != O::Symbol)
            continue;
        EXPECT_EQ(ValuesOf(e.Symbols), row.values) << row.why;
        EXPECT_EQ(e.Check, row.check) << row.why;
        EXPECT_EQ(e.Text, Sjis(row.text)) << row.why;
        EXPECT_EQ(e.Invalid, row.invalid) << row.why;
        // The sample stands in for an empty value only. On output an empty value gives Nothing and
        // does not get this far.
        EXPECT_EQ(e.Sample, *row.value == '\0') << row.why;
        // The widths are rebuilt with the check from the table, not the one in e, so they also
        // prove that the right check was drawn.
        EXPECT_EQ(e.Widths, BuildCode128Modules(e.Symbols, row.check)) << row.why;
    }
}

// Every stored check method gives the symbol its readers require: modulus 103.
TEST(Code128Encoder, StoredMethodsAllCarryTheModulus103Check)
{
    // One plain Code 128 row and one UCC/EAN-128 row, as both kinds have to ignore the stored
    // method.
    for (const auto& row : {Rows[0], Rows[2]}) {
        const TCode128Encoding expected = Encode(row, 4);
        // 5 and -1 belong to no offered method, so a damaged or foreign record is covered too.
        for (const int32_t method : {0, 1, 2, 3, 5, -1}) {
            const TCode128Encoding e = Encode(row, method);
            EXPECT_EQ(e.Check, expected.Check) << row.why << " method " << method;
            EXPECT_EQ(e.Widths, expected.Widths) << row.why << " method " << method;
        }
    }
}

// The question mark is in the single symbol's Text; the text of the whole encoding keeps "abc", as
// its row in the table expects.
TEST(Code128Encoder, InvalidSymbolsShowAsQuestionMarks)
{
    const TCode128Encoding e = Encode(Rows[10]); // "abc" in set A
    // The start symbol and three letters. This has to stop the test on failure, because the loop
    // below indexes up to 3 and skips the start at 0.
    ASSERT_EQ(e.Symbols.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(e.Symbols[i].Text, "?");
        EXPECT_TRUE(e.Symbols[i].Invalid);
        EXPECT_EQ(e.Symbols[i].Set, Set::A);
    }
}

TEST(Code128Encoder, LongestSymbolList)
{
    TBarcodeRecord record = RecordOfType(TBarcodeType::Code128, 4);
    record.StChar = 'B';
    // The start symbol counts towards the limit, so one letter fewer than kMaxCode128Symbols just
    // fits and the next line, with one more, gives a cross.
    const TCode128Encoding longest = EncodeCode128(std::string(kMaxCode128Symbols - 1, 'a'), record, false, true);
    EXPECT_EQ(longest.Outcome, O::Symbol);
    EXPECT_EQ(longest.Symbols.size(), kMaxCode128Symbols);
    EXPECT_EQ(EncodeCode128(std::string(kMaxCode128Symbols, 'a'), record, false, true).Outcome, O::Cross);
    record.StChar = '*';
    // The limit counts symbols, not characters: in set C 600 digits take 300 symbols and the
    // start, 301 in all, while 1100 digits would take 551.
    EXPECT_EQ(EncodeCode128(std::string(600, '1'), record, false, true).Outcome, O::Symbol) << "300 digit pairs";
    EXPECT_EQ(EncodeCode128(std::string(1100, '1'), record, false, true).Outcome, O::Cross);
}

TEST(Code128Encoder, AutomaticStartSet)
{
    // The beginning of the text weighs most: <FNC1>ab starts in A, though ab<FNC1>cd starts in B.
    // An unknown name such as <XYZ> counts as ordinary characters and gives B. Both UCC/EAN-128
    // rows give C, even for letters.
    const struct {
        const char* text;
        bool ucc;
        Set expected;
    } rows[] = {
        {"123456", false, Set::C}, {"12", false, Set::C},     {"1A", false, Set::B},       {"AB12345", false, Set::B},
        {"ab<FNC1>cd", false, Set::B}, {"`", false, Set::B}, {"A~", false, Set::B},        {"<NUL>x", false, Set::A},
        {"<FNC1>ab", false, Set::A}, {"<XYZ>a", false, Set::B}, {"", false, Set::B},       {"", true, Set::C},
        {"AB", true, Set::C},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AutomaticCode128Start(row.text, row.ucc), row.expected) << row.text;
}

TEST(Code128Encoder, RewriteIntoExplicitMarkers)
{
    // Set C takes digits in pairs, so of the five digits in AB12345 the first stays in set B and
    // the last four follow <CODEC>. Starting in C, 12345 leaves its odd digit to the end, after
    // <CODEB>. A lone digit as in a1b causes no switch, and a raw control character asks for set A
    // just as a marker such as <NUL> does.
    const struct {
        const char* text;
        Set start;
        bool ucc;
        const char* expected;
    } rows[] = {
        {"AB12345", Set::B, false, "AB1<CODEC>2345"},
        {"123456", Set::C, false, "123456"},
        {"12345", Set::C, false, "1234<CODEB>5"},
        {"<NUL>x", Set::A, false, "<NUL><CODEB>x"},
        {"a<NUL>", Set::B, false, "a<CODEA><NUL>"},
        {"12<DEL>", Set::C, false, "12<CODEB><DEL>"},
        {"a1b", Set::B, false, "a1b"},
        {"A\x01", Set::B, false, "A<CODEA>\x01"},
        {"ab<CODEC>12", Set::B, false, "ab<CODEC>12"},
        {"0104912345678904", Set::C, true, "<FNC1>0104912345678904"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RewriteCode128Markers(row.text, row.start, row.ucc), row.expected) << row.text;
}

TEST(Code128Encoder, FindMarker)
{
    // A marker has to begin exactly at the given position: a<CR> has one at 1 but none at 0. The
    // length includes both angle brackets, so <CR> is 4, and the name comes back in capitals. A
    // second < before the > means there is no marker.
    const struct {
        const char* text;
        size_t at;
        size_t length; // 0: none
        const char* name;
    } rows[] = {
        {"<FNC1>", 0, 6, "FNC1"}, {"<fnc1>x", 0, 6, "FNC1"}, {"a<CR>", 1, 4, "CR"}, {"<DEL>", 0, 5, "DEL"},
        {"<FNC1<X>", 0, 0, ""},   {"<XYZ>", 0, 0, ""},       {"<NUL", 0, 0, ""},   {"<>", 0, 0, ""},
        {"a<CR>", 0, 0, ""},
    };
    for (const auto& row : rows) {
        const std::optional<TCode128Marker> marker = FindCode128Marker(row.text, row.at);
        EXPECT_EQ(marker.has_value(), row.length > 0) << row.text;
        if (marker) {
            EXPECT_EQ(marker->Length, row.length) << row.text;
            EXPECT_EQ(marker->Name, row.name) << row.text;
        }
    }
}

TEST(Code128Encoder, MarkerValuesPerSet)
{
    // The same number means different things by set: 100 is CODEB in A and C but FNC4 in B, and
    // 101 is FNC4 in A but CODEA in B and C. Control characters in set A are 64 plus their code,
    // so ESC (27) is 91 and US (31) is 95. No set knows a switch to itself.
    const struct {
        Set set;
        const char* name;
        int value; // -1: unknown in the set
    } rows[] = {
        {Set::A, "NUL", 64},   {Set::A, "US", 95},     {Set::A, "ESC", 91},    {Set::A, "FNC3", 96},
        {Set::A, "FNC2", 97},  {Set::A, "SHIFT", 98},  {Set::A, "CODEC", 99},  {Set::A, "CODEB", 100},
        {Set::A, "FNC4", 101}, {Set::A, "FNC1", 102},  {Set::A, "DEL", -1},    {Set::A, "CODEA", -1},
        {Set::B, "DEL", 95},   {Set::B, "FNC3", 96},   {Set::B, "FNC2", 97},   {Set::B, "SHIFT", 98},
        {Set::B, "CODEC", 99}, {Set::B, "FNC4", 100},  {Set::B, "CODEA", 101}, {Set::B, "FNC1", 102},
        {Set::B, "NUL", -1},   {Set::B, "CODEB", -1},  {Set::C, "CODEB", 100}, {Set::C, "CODEA", 101},
        {Set::C, "FNC1", 102}, {Set::C, "CODEC", -1},  {Set::C, "SHIFT", -1},  {Set::C, "FNC2", -1},
    };
    for (const auto& row : rows) {
        // Symbol values start at 0, so -1 can stand for an unknown name without hiding a real
        // value.
        const std::optional<int> value = Code128MarkerValue(row.set, row.name);
        EXPECT_EQ(value.value_or(-1), row.value) << row.name;
    }
}

TEST(Code128Encoder, Gs1Separators)
{
    // An element of variable length needs FNC1 to end it when another follows, so (10)A gets one
    // before (11), but the last element gets none. Elements of predefined length, such as (01),
    // (11) and (3103), need none. A separator already typed is kept in its own case and not
    // doubled, and data without parentheses is left alone.
    const struct {
        const char* value;
        const char* expected;
    } rows[] = {
        {"(10)ABC(21)123", "(10)ABC<FNC1>(21)123"},
        {"(10)ABC<FNC1>(21)123", "(10)ABC<FNC1>(21)123"},
        {"(10)ABC<fnc1>(21)123", "(10)ABC<fnc1>(21)123"},
        {"(01)04912345678904(10)AB", "(01)04912345678904(10)AB"},
        {"(10)A(11)990101(21)X", "(10)A<FNC1>(11)990101(21)X"},
        {"(3103)000123(10)L", "(3103)000123(10)L"},
        {"(41)0(17)1", "(41)0(17)1"},
        {"(240)X(10)Y", "(240)X<FNC1>(10)Y"},
        {"(21)X", "(21)X"},
        {"0104912345678904", "0104912345678904"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AddGs1Separators(row.value), row.expected) << row.value;
}

// Every pattern is 11 modules wide with an even number of bar modules.
TEST(Code128Encoder, PatternsOfTheStandard)
{
    // Values 0 to 105 include the three start symbols, 103 to 105. Each is built as the only
    // symbol, so the first six digits are its own pattern, and those of the check and the stop
    // follow.
    for (int value = 0; value < 106; ++value) {
        const std::string widths = BuildCode128Modules({{"", value, Set::A, false}}, 0).substr(0, 6);
        int total = 0, bars = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            total += widths[i] - '0';
            // The digits alternate between bar and space, beginning with a bar, so the even places
            // are bars.
            bars += i % 2 == 0 ? widths[i] - '0' : 0;
        }
        EXPECT_EQ(total, 11) << value;
        EXPECT_EQ(bars % 2, 0) << value;
    }
    // Without symbols only the check's six digits come first, and what remains is the stop: seven
    // elements, 13 modules wide, ending in a bar.
    EXPECT_EQ(BuildCode128Modules({}, 0).substr(6), "2331112");
}

// Writes each width digit out as that many modules, bars as 1 and spaces as 0, the form zint's
// rows are read in: 2331112 becomes 1100011101011.
std::string ModulesOfWidths(const std::string& widths)
{
    std::string modules;
    for (size_t i = 0; i < widths.size(); ++i)
        modules.append(static_cast<size_t>(widths[i] - '0'), i % 2 == 0 ? '1' : '0');
    return modules;
}

// Where zint chooses the same sets, the modules are its modules.
TEST(Code128Encoder, ModulesOfZint)
{
    // The row numbers point into Rows, and zintData has to name the same data. For GS1 data zint
    // takes the application identifier in square brackets instead of parentheses.
    const struct {
        size_t row;
        const char* zintSymbology;
        const char* zintData;
    } rows[] = {
        {0, "CODE128", "123456"},
        {1, "CODE128", "AB12345"},
        {2, "GS1_128", "[01]04912345678904"},
    };
    for (const auto& row : rows) {
        const std::string modules = ModulesOfWidths(Encode(Rows[row.row]).Widths);
        // Asking for only as many modules as the symbol has cuts off zint's padding to whole
        // nibbles: AB12345 has 8 symbols of 11 modules and a stop of 13, 101 in all, which zint
        // pads to 104.
        EXPECT_EQ(ZintModules(QLatin1String(row.zintSymbology), QLatin1String(row.zintData), modules.size()), modules)
            << row.zintData;
    }
}

} // namespace
