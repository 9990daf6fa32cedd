// ITF, NW-7, Code 39, Code 128 and UCC/EAN-128 as printed: rendered at 600 dpi in every
// direction, decoded by zbarimg, their bar and space widths read back from the picture and
// compared with the encoding and with zint's, and their geometry measured.

#include "BarcodeTestSupport.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/Code128Encoder.h"
#include "barcode/Code128Painter.h"
#include "barcode/TwoWidthEncoder.h"
#include "barcode/TwoWidthPainter.h"
#include "support/PixelSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

using T = TBarcodeType;

constexpr int kMargin = 60; // quiet margin of the pictures: zbar needs less than 10 modules

// One symbol to print and read back. The value must not be changed into what the scanner reports:
// check characters, for instance, appear only in data.
struct TRenderRow {
    T type;
    const char* value; // UTF-8
    int32_t method;
    const char* startStop; // StChar and EdChar; nullptr keeps the type's
    bool compact; // modules of 4 pixels, bars of 5 mm and no text, for long values
    const char* zbarType;
    // A string of bytes, since it can hold the separator 0x1D. In the rows the literal is split
    // after that escape, because a following c, d or digit would otherwise be taken as part of the
    // hexadecimal number.
    std::string data; // what a scanner reads
    bool gs1;
    const char* zintSymbology; // nullptr: zint chooses other sets
    std::string zintData;
    const char* name;
};

// The 95 characters from space to tilde. The run "<=>" in the middle has to come back unchanged,
// although angle brackets also enclose markers such as <FNC1>.
std::string AllPrintable()
{
    std::string s;
    for (char c = ' '; c <= '~'; ++c)
        s += c;
    return s;
}

// Gives 000102 up to 99, 200 digits. Taking tens and units separately keeps the leading zero, so
// in set C each number from 0 to 99 is one pair.
std::string AllDigitPairs()
{
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += std::to_string(i / 10) + std::to_string(i % 10);
    return s;
}

// Spells the control characters 1 to 31 as markers in ASCII order; the scan must return exactly
// ControlBytes. The value begins with a lower-case letter, <CODEA> changes the set for the
// controls, and <SHIFT> lets one more lower-case letter follow.
std::string ControlMarkers()
{
    static const char* names[] = {"SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT",
                                  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN",
                                  "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string s = "a<CODEA>";
    for (const char* name : names)
        s += std::string("<") + name + ">";
    return s + "<SHIFT>a";
}

std::string ControlBytes()
{
    // The marker names are not data, so the result is 33 bytes: the 31 controls between two
    // letters. NUL is left out here as it is in the marker list.
    std::string s = "a";
    for (char c = 1; c < 32; ++c)
        s += c;
    return s + "a";
}

// These strings must be defined before WidthRenderRows, in this order: the table stores their
// c_str() pointers, and globals in one source file are initialised from top to bottom. They must
// also stay unmodified, or the pointers could dangle.
const std::string kPrintable = AllPrintable();
const std::string kDigitPairs = AllDigitPairs();
const std::string kControls = ControlMarkers();

// In 12345678901231 the check digit 2 makes 15 digits, so a leading zero brings the count to 16.
// Code 39 data comes back without its stars, while NW-7 data keeps its start and stop characters.
const TRenderRow WidthRenderRows[] = {
    {T::Itf, "1234567", 1, nullptr, false, "I2/5", "12345670", false, "C25INTER", "12345670", "itf-8"},
    {T::Itf, "12345678901231", 1, nullptr, false, "I2/5", "0123456789012312", false, "C25INTER", "0123456789012312",
     "itf-16"},
    {T::Itf, "1234", 0, nullptr, false, "I2/5", "1234", false, "C25INTER", "1234", "itf-short"},
    {T::Nw7, "12345", 2, "AA", false, "Codabar", "A123451A", false, "CODABAR", "A123451A", "nw7-mod16"},
    {T::Nw7, "12345", 1, "DB", false, "Codabar", "D123457B", false, "CODABAR", "D123457B", "nw7-mod10"},
    {T::Nw7, "1", 0, "CC", false, "Codabar", "C1C", false, "CODABAR", "C1C", "nw7-short"},
    {T::Code39, "ABC CODE-39", 3, nullptr, false, "CODE-39", "ABC CODE-39A", false, "CODE39", "ABC CODE-39A",
     "code39-mod43"},
    {T::Code39, "abc", 1, nullptr, false, "CODE-39", "ABC3", false, "CODE39", "ABC3", "code39-mod10"},
    {T::Code128, "123456", 4, "*", false, "CODE-128", "123456", false, "CODE128", "123456", "code128-c"},
    {T::Code128, "AB12345", 4, "*", false, "CODE-128", "AB12345", false, "CODE128", "AB12345", "code128-bc"},
    {T::Code128, "ab<FNC1>cd", 4, "*", false, "CODE-128", "ab\x1D" "cd", false, nullptr, "", "code128-fnc1"},
    {T::Code128, "0123456789 CODE-128", 4, "A", false, "CODE-128", "0123456789 CODE-128", false, nullptr, "",
     "code128-a"},
    {T::Code128, "a(1)b", 0, "*", false, "CODE-128", "a(1)b", false, nullptr, "", "code128-parentheses"},
    {T::Code128, kPrintable.c_str(), 4, "B", true, "CODE-128", kPrintable, false, nullptr, "", "code128-values-b"},
    {T::Code128, kDigitPairs.c_str(), 4, "C", true, "CODE-128", kDigitPairs, false, nullptr, "", "code128-values-c"},
    {T::Code128, kControls.c_str(), 4, "B", true, "CODE-128", ControlBytes(), false, nullptr, "", "code128-values-a"},
    {T::UccEan128, "(01)04912345678904", 4, nullptr, false, "CODE-128", "0104912345678904", true, "GS1_128",
     "[01]04912345678904", "ucc-gtin"},
    {T::UccEan128, "(10)ABC(21)123", 4, nullptr, false, "CODE-128", "10ABC\x1D" "21123", true, nullptr, "",
     "ucc-separator"},
};

// Indexed by the direction stored in Rotate, so 1 is the symbol that zbar reports as RIGHT.
const char* const kOrientations[] = {"UP", "RIGHT", "DOWN", "LEFT"};

TBarcodeRecord WidthRecordOf(const TRenderRow& row, int32_t direction)
{
    TBarcodeRecord record = RecordOfType(row.type, row.method);
    // Index 1 is read without a check, so the string must not be empty. For the one-character Code
    // 128 entries it is the terminator, and EdChar becomes 0.
    if (row.startStop) {
        record.StChar = row.startStop[0];
        record.EdChar = row.startStop[1];
    }
    if (row.compact) {
        // 0.17 mm is 4.02 pixels, so a module is 4 wide. The 95 symbols of the printable row, at
        // 11 modules each, then need about 4200 pixels instead of about 14600 at 14 per module.
        record.NarrowSize.Value = 17;
        record.BarLength.Value = 500;
        record.DrawOCR = false;
    }
    record.Rotate = direction;
    return record;
}

bool IsCode128(T type)
{
    return type == T::Code128 || type == T::UccEan128;
}

// The bars and spaces the painter lays out, from the first bar to the last.
std::vector<int> EncodedRuns(const TBarcodeRecord& record, const AnsiString& value)
{
    const TWidthGeometry g = WidthGeometry(record, PixelSizeForDpi(600));
    const auto type = static_cast<T>(record.BarType);
    std::vector<TWidthElement> elements;
    if (type == T::Itf)
        elements = ItfWidths(EncodeItf(value, record, true).Elements, g);
    else if (IsCode128(type))
        elements = Code128Widths(EncodeCode128(value, record, type == T::UccEan128, true).Widths, g.Narrow);
    else
        elements = PatternWidths(
            (type == T::Nw7 ? EncodeNw7(value, record, true) : EncodeCode39(value, record, true)).Elements, g);
    // Drops the gap after the last character or the closing quiet zone; in the picture these merge
    // with the white margin and form no run of their own.
    while (!elements.empty() && !elements.back().Bar)
        elements.pop_back();
    std::vector<int> runs;
    // Spaces before the first bar are skipped. Since bars and spaces alternate from there on, even
    // positions are bars, which ModulesOfRuns depends on.
    for (const TWidthElement& e : elements)
        if (e.Bar || !runs.empty())
            runs.push_back(e.Width);
    return runs;
}

// Code 128 runs in the picture as modules: spaces are one pixel wider.
std::string ModulesOfRuns(const std::vector<int>& runs, int module)
{
    std::string modules;
    for (size_t i = 0; i < runs.size(); ++i) {
        const bool bar = i % 2 == 0;
        // The extra pixel is taken off a space before dividing. With a module of 14, the runs 28,
        // 15, 14, 29, 42, 29 become 11010011100.
        modules.append(static_cast<size_t>((runs[i] - (bar ? 0 : 1)) / module), bar ? '1' : '0');
    }
    return modules;
}

// A failed ASSERT leaves only this function, which therefore has to return void; the calling test
// goes on with the next picture.
void CompareWithZint(const TRenderRow& row, const std::vector<int>& runs, int module, const std::string& where)
{
    if (!row.zintSymbology)
        return;
    const std::vector<std::string> zint =
        ZintRows(QLatin1String(row.zintSymbology), QString::fromStdString(row.zintData));
    ASSERT_EQ(zint.size(), 1u) << where;
    if (IsCode128(row.type)) {
        const std::string modules = ModulesOfRuns(runs, module);
        // zint's row may go on behind the last bar, so the modules are compared as a prefix, and
        // the next line makes sure that no further bar follows.
        EXPECT_EQ(modules, zint[0].substr(0, modules.size())) << where;
        EXPECT_EQ(zint[0].find('1', modules.size()), std::string::npos) << where;
    } else {
        EXPECT_EQ(RunClasses(runs), RunClasses(ModuleRuns(zint[0]))) << where;
    }
}

// Every row in every direction: the widths in the picture are the encoding's (spaces one
// pixel wider), zint's patterns, and zbar reads the data the right way up.
TEST(WidthRender, DecodedAndEqualToTheEncodingInEveryDirection)
{
    // Holds pointers into the static table, which stay valid. Absolute paths are the keys because
    // zbar's results are matched to their pictures by file name.
    std::map<QString, std::pair<const TRenderRow*, int>> expected; // picture path -> row, direction
    QStringList files;
    for (const auto& row : WidthRenderRows) {
        const AnsiString value = Sjis(row.value);
        // Worked out once for direction 0 and used for all four, since turning a symbol must not
        // change its widths.
        const std::vector<int> runs = EncodedRuns(WidthRecordOf(row, 0), value);
        const TWidthGeometry g = WidthGeometry(WidthRecordOf(row, 0), PixelSizeForDpi(600));
        for (int32_t direction = 0; direction < 4; ++direction) {
            const QString name = QStringLiteral("%1-r%2").arg(QLatin1String(row.name)).arg(direction);
            const QImage image = RenderBarcode(WidthRecordOf(row, direction), value, name, 600, kMargin);
            // The picture is turned back first, so one horizontal line through the middle of the
            // bars serves every direction.
            const std::vector<int> read = RunWidths(Upright(image, direction), kMargin + g.BarHeight / 2);
            EXPECT_EQ(read, runs) << name.toStdString();
            // One comparison is enough: the other directions have just been checked against the
            // same runs.
            if (direction == 0)
                CompareWithZint(row, read, g.Narrow, name.toStdString());
            const QString path = QFileInfo(PicturePath(name)).absoluteFilePath();
            expected[path] = {&row, direction};
            files << path;
        }
    }
    // The lowered minimum lengths let zbar report the short rows, four digits in ITF and a single
    // data character in NW-7.
    const std::vector<TDecodedSymbol> decoded =
        DecodeWithZbar(files, {QStringLiteral("i25.min-length=2"), QStringLiteral("codabar.min-length=1")});
    std::map<QString, int> seen;
    for (const TDecodedSymbol& symbol : decoded) {
        const QString path = QFileInfo(symbol.File).absoluteFilePath();
        // Must come before the lookup below: operator[] would insert an entry with a null row for
        // an unknown path, and that pointer is dereferenced.
        ASSERT_TRUE(expected.count(path)) << symbol.File.toStdString();
        const auto& [row, direction] = expected[path];
        EXPECT_EQ(symbol.Type.toStdString(), row->zbarType) << path.toStdString();
        EXPECT_EQ(symbol.Data, row->data) << path.toStdString();
        EXPECT_EQ(symbol.Modifiers.toStdString(), row->gs1 ? "GS1" : "") << path.toStdString();
        EXPECT_EQ(symbol.Orientation.toStdString(), kOrientations[direction]) << path.toStdString();
        ++seen[path];
    }
    // Looking up a file that was never reported inserts 0, so a missed symbol fails here just as
    // one reported twice does.
    for (const QString& file : files)
        EXPECT_EQ(seen[file], 1) << "decoded once: " << file.toStdString();
}

// Widths in the picture at 600 dpi against the printed sizes: bars nominal, spaces one
// pixel wider, the gaps of NW-7 and Code 39 not.
TEST(WidthRender, MeasuredWidths)
{
    const std::vector<int> itfPair12 = {60, 25, 24, 61, 24, 25, 24, 25, 60, 61};
    // 3 is 22111 in the bars and 4 is 11212 in the spaces; widened by one pixel, the spaces are 25
    // or 61.
    const std::vector<int> itfPair34 = {60, 25, 60, 25, 24, 61, 24, 25, 24, 61};
    // From the left: frame 24, quiet zone 20 x 24 + 1 = 481, then the four narrow elements of the
    // start. The stop, the other quiet zone and the frame close the list, 31 runs in all.
    std::vector<int> itf = {24, 481, 24, 25, 24, 25};
    itf.insert(itf.end(), itfPair12.begin(), itfPair12.end());
    itf.insert(itf.end(), itfPair34.begin(), itfPair34.end());
    for (const int run : {60, 25, 24, 481, 24})
        itf.push_back(run);
    const struct {
        T type;
        const char* value;
        std::vector<int> first; // runs from the first dark pixel
        std::vector<int> last;  // runs up to the last one
        const char* why;
    } rows[] = {
        {T::Itf, "1234", itf, {}, "a bearer frame of 24, quiet zones of 20 narrow widths and a pixel"},
        {T::Code128, "123456", {28, 15, 14, 29, 42, 29}, {28, 43, 42, 15, 14, 15, 28}, "modules of 14 pixels"},
        {T::Nw7, "12345", {12, 13, 30, 31, 12, 31, 12, 12, 12}, {}, "the gap after A is 12, a narrow space 13"},
        {T::Code39, "A", {14, 36, 14, 15, 35, 15, 35, 15, 14, 14, 35}, {}, "the gap after * is 14, a narrow space 15"},
    };
    for (const auto& row : rows) {
        TBarcodeRecord record = RecordOfType(row.type, 0);
        record.BearerWidth.Value = row.type == T::Itf ? 50 : 0;
        record.StChar = row.type == T::Code128 ? '*' : record.StChar;
        const QImage image =
            DrawElement(record, Sjis(row.value), FloatRect(0, 0, 100, 50), 600, true, QSize(2400, 1200));
        // For ITF the line lies halfway down the bars, below the 24 pixels of the frame's top, and
        // so also crosses both sides of the frame.
        const std::vector<int> runs = RunWidths(image, row.type == T::Itf ? 24 + 375 : 100);
        // Stops the test before the iterators below could reach outside a list that is too short.
        ASSERT_GE(runs.size(), row.first.size() + row.last.size()) << row.why;
        EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + static_cast<long>(row.first.size())), row.first)
            << row.why;
        EXPECT_EQ(std::vector<int>(runs.end() - static_cast<long>(row.last.size()), runs.end()), row.last) << row.why;
        if (row.type == T::Itf) {
            EXPECT_EQ(runs.size(), itf.size()) << "nothing but the frame after the quiet zone";
        }
    }
}

// Height of the dark run of column x starting at y.
int DarkRun(const QImage& image, int x, int y)
{
    // Gives 0 when the first pixel is already light, and ends at the bottom edge of the image. The
    // caller must pass a column and a start inside the image.
    int end = y;
    while (end < image.height() && qGray(image.pixel(x, end)) < 128)
        ++end;
    return end - y;
}

// The bearer frame encloses the bars with the text below and, moved down with them, with
// the text above.
TEST(WidthRender, BearerFrameEnclosesTheBars)
{
    for (const int32_t vPoint : {1, 0}) {
        TBarcodeRecord record = RecordOfType(T::Itf, 0);
        record.BearerWidth.Value = 50;
        record.VPoint = vPoint;
        const QImage image = DrawElement(record, Sjis("1234"), FloatRect(0, 0, 100, 50), 600, true, QSize(2400, 1200));
        SavePicture(image, vPoint == 0 ? QStringLiteral("itf-bearer-above") : QStringLiteral("itf-bearer-below"));
        const int top = vPoint == 0 ? 83 : 0;
        // Column 100 lies in the quiet zone, where only the frame is dark; column 505 is the first
        // of the start bar, behind frame and quiet zone.
        const int quiet = 100, bar = 24 + 481;
        EXPECT_EQ(DarkRun(image, quiet, 0), top == 0 ? 24 : 0) << vPoint;
        EXPECT_EQ(DarkRun(image, quiet, top), 24) << "frame top, text " << vPoint;
        EXPECT_EQ(DarkRun(image, quiet, top + 24), 0) << vPoint;
        EXPECT_EQ(DarkRun(image, quiet, top + 24 + 751), 24) << "frame bottom, text " << vPoint;
        // Frame, bar and frame must join without a light pixel between them, 799 in total.
        EXPECT_EQ(DarkRun(image, bar, top), 24 + 751 + 24) << "frame, start bar, frame: text " << vPoint;
        EXPECT_EQ(DarkRun(image, 10, top), 24 + 751 + 24) << "the frame's left side";
        // The symbol is 1995 wide, and 24 come off on each side to leave out the columns of the
        // frame. The strip of 83 rows begins at 0 for text above, or right under the frame at 799.
        const TRect text = InkBox(image.copy(24, vPoint == 0 ? 0 : top + 799, 1995 - 48, 83));
        EXPECT_FALSE(text.IsEmpty()) << "the text outside the frame, text " << vPoint;
    }
}

// Structural errors print the red cross alone; replaced characters print the symbol under
// it.
TEST(WidthRender, CrossesOverBadData)
{
    const struct {
        T type;
        std::string value;
        // '\0' keeps the start character the record already has.
        char start;
        bool bars;
        const char* why;
    } rows[] = {
        {T::Nw7, "12345", 'E', false, "NW-7 start E"},
        {T::Code128, "123", 'D', false, "Code 128 start D"},
        {T::Code128, std::string(600, 'a'), 'B', false, "more than 512 symbols"},
        {T::Nw7, "1A2", 'A', true, "A inside NW-7 data"},
        {T::Code39, "AB#C", '\0', true, "# in Code 39"},
        {T::Code39, "A*B", '\0', true, "a typed star"},
        {T::Code128, "abc", 'A', true, "lower case in set A"},
        {T::Itf, "12a4", '\0', true, "a letter in ITF"},
        {T::CustomerBarcode, "#", '\0', true, "# in the customer barcode"},
    };
    for (const auto& row : rows) {
        TBarcodeRecord record = RecordOfType(row.type, 0);
        if (row.start)
            record.StChar = row.start;
        // The rectangle of 40 by 30 mm is 945 by 709 pixels, so it ends inside the picture and the
        // right edge of the cross can be measured.
        const QImage image = DrawElement(record, row.value, FloatRect(0, 0, 40, 30), 600, true, QSize(1000, 760));
        const TRect red = ColourBox(image, qRgb(255, 0, 0));
        // The cross spans the rectangle given to the element, not the symbol, so its box is the
        // same with and without bars.
        EXPECT_EQ(red.TopLeft(), (TPoint{0, 0})) << row.why;
        EXPECT_NEAR(red.Right, 945, 2) << row.why;
        // Black pixels must be present exactly when the row expects bars, so a structural error
        // may leave neither bars nor text under the cross.
        EXPECT_EQ(!ColourBox(image, qRgb(0, 0, 0)).IsEmpty(), row.bars) << row.why;
    }
}

} // namespace
