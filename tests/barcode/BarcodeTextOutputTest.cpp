// The human-readable text of every symbology as printed: each run of characters goes to the
// printer as one piece of text, and every character lands pixel for pixel where it lands
// drawn on its own at its cell.

#include "BarcodeTestSupport.h"
#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/Code128Encoder.h"
#include "barcode/Code128Painter.h"
#include "barcode/EanUpcPainter.h"
#include "barcode/TwoWidthEncoder.h"
#include "barcode/TwoWidthPainter.h"
#include "platform/Font.h"
#include "support/PixelSupport.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TLayOut = TBarcodeLayout (*)(const TBarcodeRecord& record, const AnsiString& text, long double pixelSize);

// The stored type chooses the encoder: the two JAN types go to EncodeJan, and the UPC types to
// EncodeUpc, each with a flag that tells its long form from its short one. The tests compare this
// layout with what DrawBarcodeOfType draws from the same record, so the two have to agree on text
// boxes and cells.
TBarcodeLayout EanLayout(const TBarcodeRecord& record, const AnsiString& text, long double pixelSize)
{
    const auto type = static_cast<TBarcodeType>(record.BarType);
    const TEanSymbol symbol = type == TBarcodeType::Jan13 || type == TBarcodeType::Jan8
                                  ? EncodeJan(text, type == TBarcodeType::Jan13, record.CheckDigit, true)
                                  : EncodeUpc(text, type == TBarcodeType::UpcA, record.CheckDigit, true);
    return LayOutEanSymbol(symbol, EanGeometry(record, pixelSize));
}

// ITF alone hands its bearer to LayOutWidthSymbol as well, so its layout is made with the bearer
// as well as the bars.
TBarcodeLayout ItfLayout(const TBarcodeRecord& record, const AnsiString& text, long double pixelSize)
{
    const TWidthGeometry g = WidthGeometry(record, pixelSize);
    const TTwoWidthSymbol symbol = EncodeItf(text, record, true);
    return LayOutWidthSymbol(ItfWidths(symbol.Elements, g), g, symbol.Text, ItfBearer(record, pixelSize));
}

// Serves both NW-7 and Code 39: any type other than Nw7 is encoded as Code 39, so a new row for
// another symbology needs its own function.
TBarcodeLayout PatternLayout(const TBarcodeRecord& record, const AnsiString& text, long double pixelSize)
{
    const TWidthGeometry g = WidthGeometry(record, pixelSize);
    const TTwoWidthSymbol symbol = static_cast<TBarcodeType>(record.BarType) == TBarcodeType::Nw7
                                       ? EncodeNw7(text, record, true)
                                       : EncodeCode39(text, record, true);
    return LayOutWidthSymbol(PatternWidths(symbol.Elements, g), g, symbol.Text);
}

// The widths need only g.Narrow, because e.Widths already gives each bar and space as a count of
// modules.
TBarcodeLayout Code128Layout(const TBarcodeRecord& record, const AnsiString& text, long double pixelSize)
{
    const TWidthGeometry g = WidthGeometry(record, pixelSize);
    const TCode128Encoding e =
        EncodeCode128(text, record, static_cast<TBarcodeType>(record.BarType) == TBarcodeType::UccEan128, true);
    return LayOutWidthSymbol(Code128Widths(e.Widths, g.Narrow), g, e.Text);
}

// One symbol to print. layOut is not derived from type, so a row has to name the function that
// belongs to its type.
struct TKindRow {
    TBarcodeType type;
    int32_t checkDigit;
    int32_t vPoint;
    const char* value;
    TLayOut layOut;
    int pieces; // runs of text the symbol prints
    const char* name;
};

// With vPoint 2 the EAN and UPC digits stand in groups between the guards, which is why JAN-13
// counts three pieces (4, 901234, 567894) and UPC-A four (0, 36000, 29145, 2); in the other
// positions the text is one piece. Rows with checkDigit 1 give the number without its last digit:
// UPC-A has the 11 digits 03600029145 and the encoder adds the 2.
const TKindRow KindRows[] = {
    {TBarcodeType::Jan13, 0, 2, "4901234567894", EanLayout, 3, "JAN-13 with guards"},
    {TBarcodeType::Jan13, 0, 1, "4901234567894", EanLayout, 1, "JAN-13, text below"},
    {TBarcodeType::Jan13, 0, 0, "4901234567894", EanLayout, 1, "JAN-13, text above"},
    {TBarcodeType::Jan8, 1, 2, "4901234", EanLayout, 2, "JAN-8 with guards"},
    {TBarcodeType::UpcA, 1, 2, "03600029145", EanLayout, 4, "UPC-A with guards"},
    {TBarcodeType::UpcA, 1, 1, "03600029145", EanLayout, 1, "UPC-A, text below"},
    {TBarcodeType::UpcE, 1, 2, "0123456", EanLayout, 3, "UPC-E with guards"},
    {TBarcodeType::Itf, 0, 1, "12345678", ItfLayout, 1, "ITF"},
    {TBarcodeType::Nw7, 0, 1, "A1234-5678B", PatternLayout, 1, "NW-7"},
    {TBarcodeType::Code39, 0, 0, "CODE-39 $/+%", PatternLayout, 1, "Code 39, text above"},
    {TBarcodeType::Code128, 0, 1, "Abc-1234567890", Code128Layout, 1, "Code 128"},
    {TBarcodeType::UccEan128, 0, 1, "(01)04912345123459(10)ABC", Code128Layout, 1, "UCC/EAN-128"},
};

// Sets only the text position and the direction; fonts, colours and sizes stay as RecordOfType
// gives them.
TBarcodeRecord RecordOf(const TKindRow& row, int32_t direction)
{
    TBarcodeRecord record = RecordOfType(row.type, row.checkDigit);
    record.VPoint = row.vPoint;
    record.Rotate = direction;
    return record;
}

// A frame holding the laid-out symbol and its text in any direction, 10 pixels in.
TRect FrameFor(const TBarcodeLayout& layout, int32_t direction)
{
    // Both sizes are measured on the unrotated symbol, along the reading direction and across it,
    // and are turned only when the frame is made.
    int32_t along = layout.Elements.Right;
    int32_t across = layout.Elements.Bottom;
    // Text can reach past the bars, so the frame also takes in each text's lower edge and one cell
    // beyond the right of its box.
    for (const TBarcodeText& text : layout.Texts) {
        along = std::max(along, text.Box.Right + text.CellWidth);
        across = std::max(across, text.Box.Top + text.CellHeight);
    }
    along += 20;
    across += 20;
    // An odd direction is a quarter turn, which swaps the sides. A symbol of 500 by 200 pixels
    // grows to 520 by 220 and gets the frame {10, 10, 530, 230} in direction 0 and {10, 10, 230,
    // 530} in direction 1.
    return direction % 2 == 0 ? TRect{10, 10, 10 + along, 10 + across} : TRect{10, 10, 10 + across, 10 + along};
}

// Every character of the layout's texts drawn on its own at its cell, in the font the
// barcode's text is specified with.
void DrawCharactersAlone(TCanvas& canvas, const TBarcodeLayout& layout, const TBarcodeRecord& record,
                         const TRect& frame, int32_t direction)
{
    // Tenths of a degree, indexed by the direction, which therefore has to be 0 to 3: one quarter
    // turn is 2700 and three are 900.
    constexpr int32_t escapements[] = {0, 2700, 1800, 900};
    for (const TBarcodeText& text : layout.Texts) {
        TFont font;
        font.Name = record.FontName;
        font.Height = text.CellHeight;
        font.Width = text.CellWidth;
        font.Escapement = escapements[direction];
        // The characters turn by the same angle as their line, so they stay upright relative to
        // the symbol.
        font.Orientation = font.Escapement;
        font.Color = record.FontColor;
        canvas.Font = font;
        // Without a clear brush the background of one character could cover its neighbours or the
        // bars.
        canvas.Brush.Style = bsClear;
        // One position for each byte of the text, matching the one-byte substr below. This holds
        // because the values in KindRows are plain ASCII; a double-byte character would be cut in
        // two.
        const std::vector<int32_t> cells =
            SpacedTextPositions(text.Box, text.Alignment, static_cast<int32_t>(text.Text.size()), text.CellWidth);
        for (size_t i = 0; i < cells.size(); ++i) {
            // The cells are laid out for the unrotated symbol, so each point is turned into the
            // frame before drawing.
            const TPoint at = RotateBarcodePoint(direction, frame, cells[i], text.Box.Top);
            canvas.TextRect(frame, at.X, at.Y, text.Text.substr(i, 1));
        }
    }
}

// Draws the symbol in one of two ways on equal images. Normally DrawBarcodeOfType prints bars and
// text together; with charactersAlone it prints the bars without text, and the characters of
// layout are then added one by one. An empty layout in that mode leaves just the bars.
QImage Printed(const TBarcodeRecord& record, const AnsiString& value, const TRect& frame, int dpi,
               bool charactersAlone, const TBarcodeLayout& layout)
{
    QImage image = WhiteImage(frame.Right + 10, frame.Bottom + 10, dpi);
    TCanvas canvas(&image);
    canvas.SetOutputCanvas(true);
    // The colour is changed in a copy because DrawCharactersAlone still needs the font colour of
    // the record itself.
    TBarcodeRecord drawn = record;
    if (charactersAlone)
        drawn.FontColor = clNone; // the bars alone
    DrawBarcodeOfType(record.BarType, canvas, frame, drawn, value, PixelSizeForDpi(dpi), true);
    if (charactersAlone)
        DrawCharactersAlone(canvas, layout, record, frame, record.Rotate);
    return image;
}

// Counts what a painter hands its device as text: each call is one piece of text output.
class TTextCountingEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter has no reason to emulate one, which could bring text
    // here as paths instead of text items.
    TTextCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter refuses to paint on an engine whose begin fails, and nothing would be counted.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Shapes such as the bars are accepted and dropped, as only text matters to the count.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override { ++TextItems; }
    Type type() const override { return QPaintEngine::User; }
    int TextItems = 0;
};

// A device without pixels: it answers Qt's questions about size and resolution, so that fonts and
// layout come out as on a real one, and passes the painting to the counting engine.
class TTextCountingDevice : public QPaintDevice {
public:
    TTextCountingDevice(int dpi, QSize size) : m_dpi(dpi), m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int TextItems() const { return m_engine.TextItems; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        // Qt expects this ratio multiplied by devicePixelRatioFScale, so the scale itself stands
        // for a ratio of 1.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return m_size.width() * 254 / (m_dpi * 10);
        }
    }

private:
    int m_dpi;
    QSize m_size;
    // Mutable because paintEngine is const in QPaintDevice and yet has to return a pointer through
    // which the engine can be changed.
    mutable TTextCountingEngine m_engine;
};

} // namespace

TEST(BarcodeTextOutput, EachRunOfTextIsOnePieceOfOutput)
{
    TNoPrinterScope noPrinter;
    for (const TKindRow& row : KindRows)
        for (int32_t direction = 0; direction < 4; ++direction) {
            const TBarcodeRecord record = RecordOf(row, direction);
            const TBarcodeLayout layout = row.layOut(record, Sjis(row.value), PixelSizeForDpi(600));
            // Checks the table against the layout first, so that a wrong count here is told apart
            // from a symbol that is laid out well but printed in more pieces.
            ASSERT_EQ(static_cast<int>(layout.Texts.size()), row.pieces) << row.name;
            const TRect frame = FrameFor(layout, direction);
            TTextCountingDevice device(600, QSize(frame.Right + 10, frame.Bottom + 10));
            {
                // The canvas lives in its own block, so it is gone before the text items are
                // counted.
                TCanvas canvas(&device);
                canvas.SetOutputCanvas(true);
                DrawBarcodeOfType(record.BarType, canvas, frame, record, Sjis(row.value), PixelSizeForDpi(600), true);
            }
            EXPECT_EQ(device.TextItems(), row.pieces) << row.name << ", direction " << direction;
        }
}

TEST(BarcodeTextOutput, CharactersPrintAsEachDrawnAloneAtItsCell)
{
    TNoPrinterScope noPrinter;
    // The default size at 600 dpi runs in all four directions and the other sizes in one or two,
    // which makes nine comparisons for each row of KindRows.
    const struct {
        int dpi;
        int32_t magnification; // 0: the type's default
        std::vector<int32_t> directions;
    } sizes[] = {
        {600, 0, {0, 1, 2, 3}},
        {300, 0, {0}},
        {1200, 0, {0, 1}},
        {600, 1500, {0}},
        {600, 600, {2}},
    };
    for (const TKindRow& row : KindRows)
        for (const auto& size : sizes)
            for (const int32_t direction : size.directions) {
                TBarcodeRecord record = RecordOf(row, direction);
                if (size.magnification > 0)
                    record.SetMagnification(size.magnification);
                const AnsiString value = Sjis(row.value);
                // Laid out after the magnification is set, so that the layout, the frame and both
                // drawings start from the same record.
                const TBarcodeLayout layout = row.layOut(record, value, PixelSizeForDpi(size.dpi));
                const TRect frame = FrameFor(layout, direction);
                const QImage together = Printed(record, value, frame, size.dpi, false, layout);
                const QImage alone = Printed(record, value, frame, size.dpi, true, layout);
                const std::string where = std::string(row.name) + ", " + std::to_string(size.dpi) + " dpi, magnification " +
                                          std::to_string(size.magnification) + ", direction " + std::to_string(direction);
                // Guards the comparison below, which would also hold if neither picture had any
                // text. The empty layout gives the bars alone, and the text has to add more than
                // 100 pixels of ink to them.
                EXPECT_GT(InkCount(together), InkCount(Printed(record, value, frame, size.dpi, true, {})) + 100)
                    << "the text is drawn: " << where;
                // No tolerance: a character that is off by a single pixel within its run fails.
                EXPECT_EQ(DifferingPixels(together, alone), 0) << where;
            }
}

// A PDF file keeps the text readable: the digits come out of it in their groups.
TEST(BarcodeTextOutput, PdfTextReadsTheDigits)
{
    // The spaces in the expected text come from the gaps between the groups, not from the value.
    // Code 128 prints one run and reads back unbroken.
    const struct {
        TBarcodeType type;
        int32_t vPoint;
        const char* value;
        const char* read;
    } rows[] = {
        {TBarcodeType::Jan13, 2, "4901234567894", "4 901234 567894"},
        {TBarcodeType::UpcA, 2, "036000291452", "0 36000 29145 2"},
        {TBarcodeType::Code128, 1, "Abc-1234567890", "Abc-1234567890"},
    };
    QTemporaryDir folder;
    for (const auto& row : rows) {
        const QString pdf = folder.filePath(QStringLiteral("symbol.pdf"));
        {
            // The block ends the canvas first and then the writer, in reverse order of
            // declaration, so the file is complete before pdftotext opens it.
            QPdfWriter writer(pdf);
            writer.setResolution(600);
            TCanvas canvas(&writer);
            canvas.SetOutputCanvas(true);
            TBarcodeRecord record = RecordOfType(row.type);
            record.VPoint = row.vPoint;
            DrawBarcodeOfType(record.BarType, canvas, {100, 100, 2500, 1500}, record, Sjis(row.value),
                              PixelSizeForDpi(600), true);
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Also fails when pdftotext cannot be started, so the program has to be installed where
        // the test runs.
        ASSERT_TRUE(text.waitForFinished(60000));
        // The -layout option shows gaps as several spaces, and the output ends in line breaks;
        // simplified turns each such stretch into one space, so the groups can be compared.
        const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        EXPECT_TRUE(read.contains(QLatin1String(row.read))) << row.value << " read as " << read.toStdString();
    }
}
