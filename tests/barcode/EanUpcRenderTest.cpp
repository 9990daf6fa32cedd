// JAN and UPC symbols as printed: rendered at 600 dpi, decoded by zbarimg, their modules
// read back from the picture and compared with zint's, and their geometry measured.

#include "BarcodeTestSupport.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/BarcodeTables.h"
#include "support/PixelSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace {

struct TSymbolRow {
    TBarcodeType type;
    const char* value;
    int32_t method;
    const char* zbarType; // nullptr: zbar does not read it
    const char* data;     // what a scanner reads
    const char* zintSymbology;
    const char* zintData; // EAN-8 goes to zint without its check digit
    size_t modules;
    const char* name;
};

const TSymbolRow SymbolRows[] = {
    {TBarcodeType::Jan13, "123456789012", 1, "EAN-13", "1234567890128", "EANX", "1234567890128", 95, "jan13"},
    {TBarcodeType::Jan13, "4901234567894", 0, "EAN-13", "4901234567894", "EANX", "4901234567894", 95, "jan13-verified"},
    {TBarcodeType::Jan13, "690123456789", 1, "EAN-13", "6901234567892", "EANX", "6901234567892", 95, "jan13-lead6"},
    {TBarcodeType::Jan8, "1234567", 1, "EAN-8", "12345670", "EANX", "1234567", 67, "jan8"},
    {TBarcodeType::Jan13, "4901234", 1, "EAN-8", "49012347", "EANX", "4901234", 67, "jan8-by-length"},
    {TBarcodeType::UpcA, "01234567890", 1, "UPC-A", "012345678905", "UPCA", "012345678905", 95, "upca"},
    {TBarcodeType::UpcA, "036000291452", 0, "UPC-A", "036000291452", "UPCA", "036000291452", 95, "upca-verified"},
    {TBarcodeType::UpcE, "0123456", 1, "UPC-E", "01234565", "UPCE", "01234565", 51, "upce"},
    {TBarcodeType::UpcE, "0123458", 1, "UPC-E", "01234589", "UPCE", "01234589", 51, "upce-x6-8"},
    {TBarcodeType::UpcE, "0123453", 1, "UPC-E", "01234531", "UPCE", "01234531", 51, "upce-x6-3"},
    {TBarcodeType::UpcE, "1123456", 1, nullptr, "11234562", "UPCE", "11234562", 51, "upce-ns1"},
};

const char* const kOrientations[] = {"UP", "RIGHT", "DOWN", "LEFT"};
const char* const kPlacements[] = {"above", "below", "guards"};

TBarcodeRecord RecordOf(const TSymbolRow& row, int32_t direction, int32_t vPoint)
{
    TBarcodeRecord record = RecordOfType(row.type, row.method);
    record.Rotate = direction;
    record.VPoint = vPoint;
    return record;
}

QString PictureName(const TSymbolRow& row, int32_t direction, int32_t vPoint)
{
    return QStringLiteral("%1-r%2-%3").arg(QLatin1String(row.name)).arg(direction).arg(QLatin1String(kPlacements[vPoint]));
}

// Every valid symbol in every direction and text position: zbar reads its data the
// right way up, and the modules in the picture are zint's.
TEST(EanUpcRender, DecodedAndEqualToTheStandardInEveryDirection)
{
    std::map<QString, const TSymbolRow*> expected; // picture path -> row
    std::map<QString, int32_t> directions;
    QStringList files;
    for (const auto& row : SymbolRows) {
        const std::string zint = ZintModules(QLatin1String(row.zintSymbology), QLatin1String(row.zintData), row.modules);
        ASSERT_EQ(zint.size(), row.modules) << "zint refused " << row.data;
        for (int32_t vPoint = 0; vPoint < 3; ++vPoint)
            for (int32_t direction = 0; direction < 4; ++direction) {
                const QString name = PictureName(row, direction, vPoint);
                const QImage image = RenderBarcode(RecordOf(row, direction, vPoint), Sjis(row.value), name);
                EXPECT_EQ(ReadModules(image, direction, 8, row.modules), zint) << name.toStdString();
                if (!row.zbarType)
                    continue;
                const QString path = QFileInfo(PicturePath(name)).absoluteFilePath();
                expected[path] = &row;
                directions[path] = direction;
                files << path;
            }
    }
    const std::vector<TDecodedSymbol> decoded = DecodeWithZbar(files);
    std::map<QString, int> seen;
    for (const TDecodedSymbol& symbol : decoded) {
        const QString path = QFileInfo(symbol.File).absoluteFilePath();
        ASSERT_TRUE(expected.count(path)) << symbol.File.toStdString();
        const TSymbolRow& row = *expected[path];
        EXPECT_EQ(symbol.Type.toStdString(), row.zbarType) << path.toStdString();
        EXPECT_EQ(symbol.Data, row.data) << path.toStdString();
        EXPECT_EQ(symbol.Orientation.toStdString(), kOrientations[directions[path]]) << path.toStdString();
        ++seen[path];
    }
    for (const QString& file : files)
        EXPECT_EQ(seen[file], 1) << "decoded once: " << file.toStdString();
}

// The stored record keeps what it holds; the drawing reads it as the painters define.
TEST(EanUpcRender, OutOfRangeSettingsDrawAsTheDefaults)
{
    const TSymbolRow& row = SymbolRows[0];
    const QImage normal = RenderBarcode(RecordOf(row, 0, 0), Sjis(row.value), QString());
    const struct {
        int32_t rotate;
        int32_t vPoint;
        int32_t shift;
        const char* why;
    } rows[] = {
        {4, 0, 1, "direction 4 as 0"},
        {-1, 0, 1, "direction -1 as 0"},
        {0, 3, 1, "text position 3 as above"},
        {0, 0, 9, "alignment 9 as centred"},
    };
    for (const auto& r : rows) {
        TBarcodeRecord record = RecordOf(row, r.rotate, r.vPoint);
        record.CharShift = static_cast<TCharShift>(r.shift);
        EXPECT_EQ(RenderBarcode(record, Sjis(row.value), QString()), normal) << r.why;
        EXPECT_EQ(record.Rotate, r.rotate);
    }
}

// Symbols under the cross are printed too, but they are not what the value says.
TEST(EanUpcRender, WrongCheckDigitsPrintTheCrossAlone)
{
    const struct {
        TBarcodeType type;
        const char* value;
    } rows[] = {
        {TBarcodeType::Jan13, "1234567890123"},
        {TBarcodeType::UpcA, "012345678904"},
        {TBarcodeType::UpcE, "01234564"},
        {TBarcodeType::UpcE, "2123456"},
    };
    for (const auto& row : rows) {
        const TBarcodeRecord record = RecordOfType(row.type);
        const QImage image = DrawElement(record, Sjis(row.value), FloatRect(0, 0, 40, 30), 600, true, QSize(1000, 760));
        const TRect red = ColourBox(image, qRgb(255, 0, 0));
        EXPECT_EQ(red.TopLeft(), (TPoint{0, 0})) << row.value;
        EXPECT_NEAR(red.Right, 945, 2) << row.value;
        EXPECT_TRUE(ColourBox(image, qRgb(0, 0, 0)).IsEmpty()) << "no bars: " << row.value;
    }
}

// Height of the dark run from the top of column x.
int DarkRunFromTop(const QImage& image, int x)
{
    int y = 0;
    while (y < image.height() && qGray(image.pixel(x, y)) < 128)
        ++y;
    return y;
}

TEST(EanUpcRender, ModulesMarginsGuardsAndTextCells)
{
    const TBarcodeRecord record = RecordOfType(TBarcodeType::Jan13);
    const QImage image = DrawElement(record, Sjis("4901234567894"), FloatRect(0, 0, 40, 30), 600, true, QSize(1000, 760));
    SavePicture(image, QStringLiteral("jan13-measured"));
    // The first bar after 11 modules of margin, 8 pixels wide; no space gain, so the
    // modules 1..3 "101" end at 88 + 24.
    EXPECT_EQ(DarkRunFromTop(image, 87), 0);
    for (int x = 88; x < 96; ++x)
        EXPECT_EQ(DarkRunFromTop(image, x), 540 + 56) << "left guard, 7 modules longer, x " << x;
    for (int x = 96; x < 104; ++x)
        EXPECT_EQ(DarkRunFromTop(image, x), 0) << x;
    EXPECT_EQ(DarkRunFromTop(image, 104), 596);
    EXPECT_EQ(DarkRunFromTop(image, 111), 596);
    EXPECT_EQ(DarkRunFromTop(image, 112), 0);
    // Digit 2 is 9 in its L form 0001011 (modules 4 to 10): bars at modules 7, 9 and 10.
    EXPECT_EQ(DarkRunFromTop(image, 88 + 6 * 8), 540) << "a data bar ends where the text starts";
    EXPECT_EQ(DarkRunFromTop(image, 88 + 7 * 8), 0);
    EXPECT_EQ(DarkRunFromTop(image, 88 + 8 * 8), 540);
    EXPECT_EQ(DarkRunFromTop(image, 88 + 94 * 8 + 7), 596) << "right guard";
    EXPECT_EQ(DarkRunFromTop(image, 88 + 95 * 8), 0) << "nothing after the last module";

    // Text cells (42 pixels) where the groups put them: digit 1 centred in the margin,
    // the others spread between the guards at a pitch of 59.
    std::vector<std::pair<int, int>> cells = {{23, 65}};
    for (int i = 0; i < 6; ++i) {
        cells.push_back({112 + 59 * i, 112 + 59 * i + 42});
        cells.push_back({488 + 59 * i, 488 + 59 * i + 42});
    }
    for (const auto& [left, right] : cells) {
        const QImage cell = image.copy(left, 597, right - left, 623 - 597);
        EXPECT_GT(InkCount(cell), 10) << "cell at " << left;
    }
    for (int y = 597; y < 623; ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!IsInk(image, x, y))
                continue;
            bool inCell = false;
            for (const auto& [left, right] : cells)
                inCell = inCell || (x >= left && x < right);
            ASSERT_TRUE(inCell) << "text ink outside the cells at " << x << "," << y;
        }
    EXPECT_TRUE(InkBox(image.copy(0, 623, 1000, 137)).IsEmpty()) << "nothing below the cells";
}

TEST(EanUpcRender, MarginsOfTheOtherForms)
{
    const struct {
        TBarcodeType type;
        const char* value;
        int firstBar;
        int lastModuleEnd;
    } rows[] = {
        {TBarcodeType::Jan8, "1234567", 0, 67 * 8},
        {TBarcodeType::UpcA, "01234567890", 88, 88 + 95 * 8},
        {TBarcodeType::UpcE, "0123456", 56, 56 + 51 * 8},
    };
    for (const auto& row : rows) {
        const TBarcodeRecord record = RecordOfType(row.type, 1);
        const QImage image = DrawElement(record, Sjis(row.value), FloatRect(0, 0, 40, 30), 600, true, QSize(1000, 800));
        const int bar = ToDevice(record.BarLength.Value, PixelSizeForDpi(600));
        if (row.firstBar > 0) {
            EXPECT_EQ(DarkRunFromTop(image, row.firstBar - 1), 0) << row.value;
        }
        EXPECT_EQ(DarkRunFromTop(image, row.firstBar), bar + 56) << row.value;
        EXPECT_EQ(DarkRunFromTop(image, row.lastModuleEnd - 1), bar + 56) << row.value;
        EXPECT_EQ(DarkRunFromTop(image, row.lastModuleEnd), 0) << row.value;
    }
}

TEST(EanUpcRender, UpcSmallDigitsSitLowerOutsideTheGuards)
{
    const TBarcodeRecord record = RecordOfType(TBarcodeType::UpcA, 1); // bars of 18.23 mm: 431 pixels
    const QImage image = DrawElement(record, Sjis("01234567890"), FloatRect(0, 0, 40, 30), 600, true, QSize(1000, 800));
    SavePicture(image, QStringLiteral("upca-measured"));
    // Digit 12, 28 x 55, starts 3 modules after module 95 and 21 pixels below the bar ends.
    const TRect last = InkBox(image.copy(88 + 95 * 8, 0, 150, 800));
    ASSERT_FALSE(last.IsEmpty());
    EXPECT_GE(last.Left, 88 + 94 * 8 + 24 - 88 - 95 * 8);
    EXPECT_LE(last.Right, 88 + 94 * 8 + 24 + 28 - 88 - 95 * 8);
    EXPECT_GE(last.Top, 431 + 21);
    EXPECT_LE(last.Bottom, 431 + 21 + 55);
    // Digit 1 in the margin, centred, no taller than a small cell.
    const TRect first = InkBox(image.copy(0, 0, 88, 800));
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_GE(first.Left, 30);
    EXPECT_LE(first.Right, 58);
    EXPECT_GE(first.Top, 431 + 21);
}

} // namespace
