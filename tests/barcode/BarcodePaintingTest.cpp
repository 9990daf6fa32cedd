/*
 * Draws barcodes and their parts into white images and then counts or bounds the coloured pixels
 * to see what was painted where. A TBarcodeDrawPass joins a canvas, a frame, a direction and an
 * output flag; drawing through it also grows an extent in unturned symbol coordinates, from which
 * DrawOverflowMarks tells whether the symbol passes its frame. The flag separates print from
 * screen: overflow marks and the written reasons for a refusal belong to the screen, the red cross
 * to both. The later tests compare the two by counting red pixels.
 */
#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/BarcodePainting.h"
#include "barcode/Code128Encoder.h"
#include "barcode/CustomerBarcodeEncoder.h"
#include "barcode/EanUpcEncoder.h"
#include "barcode/TwoWidthEncoder.h"
#include "support/PixelSupport.h"

#include <gtest/gtest.h>

namespace {

// ColourBox is asked for these exact values, so they have to equal the colours the marks are
// painted in.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);

// One call of SpacedTextPositions; expected holds the left edge of each character's cell.
struct TSpacedRow {
    int32_t right; // box from 10 to right
    int32_t alignment;
    int32_t count;
    int32_t cellWidth;
    std::vector<int32_t> expected;
    const char* why;
};

// The box counts its right edge as a pixel: 10 to 109 is 100 wide. Centred text starts at 10 +
// (100 - 3 * 10) / 2 = 45, and right-aligned text at 10 + 100 - 30 = 80. Spread text has a pitch
// of (width - cell) / (count - 1), so with right = 110 it is (101 - 10) / 2 = 45.5, and the cells
// stand at 10, 10 + 46 and 10 + 91. For one spread character of width 11, 10 + 50 - 5 = 55, where
// halving the difference once would give 54.
const TSpacedRow SpacedRows[] = {
    {109, 1, 3, 10, {10, 20, 30}, "left: from the box's left edge"},
    {109, 2, 3, 10, {45, 55, 65}, "centre"},
    {110, 2, 3, 10, {45, 55, 65}, "centre: half a pixel of play truncated"},
    {30, 2, 3, 10, {6, 16, 26}, "centre of text wider than its box: the start truncated towards zero"},
    {109, 3, 3, 10, {80, 90, 100}, "right: the last cell ends just past the box's right edge"},
    {109, 4, 2, 10, {10, 100}, "spread: two characters at both ends"},
    {109, 4, 3, 10, {10, 55, 100}, "spread: three characters"},
    {110, 4, 3, 10, {10, 56, 101}, "spread: a pitch of 45.5 puts the middle cell at DevRound(45.5)"},
    {109, 4, 1, 10, {55}, "spread: a single character is centred"},
    {109, 4, 1, 11, {55}, "spread of one: box and cell halved each before the difference"},
    {109, 1, 1, 10, {10}, "left, one character"},
    {109, 2, 1, 10, {55}, "centre, one character"},
    {109, 3, 1, 10, {100}, "right, one character"},
    {109, 3, 2, 10, {90, 100}, "right, two characters"},
    {109, 2, 2, 10, {50, 60}, "centre, two characters"},
    {109, 1, 2, 10, {10, 20}, "left, two characters"},
    {109, 9, 2, 10, {50, 60}, "an unknown alignment is centred"},
    {109, 4, 0, 10, {}, "no text"},
};

TEST(BarcodePainting, SpacedTextPositions)
{
    for (const auto& row : SpacedRows) {
        const TRect box = {10, 0, row.right, 20};
        EXPECT_EQ(SpacedTextPositions(box, row.alignment, row.count, row.cellWidth), row.expected) << row.why;
    }
}

// The results are the alignment numbers that SpacedTextPositions takes. A value outside the
// enumeration becomes 2, centred, which matches how an unknown alignment number is placed.
TEST(BarcodePainting, TextAlignmentOfTheRecord)
{
    EXPECT_EQ(TextAlignment(TCharShift::csLeft), 1);
    EXPECT_EQ(TextAlignment(TCharShift::csCenter), 2);
    EXPECT_EQ(TextAlignment(TCharShift::csRight), 3);
    EXPECT_EQ(TextAlignment(TCharShift::csInterval), 4);
    EXPECT_EQ(TextAlignment(static_cast<TCharShift>(7)), 2);
    EXPECT_EQ(TextAlignment(static_cast<TCharShift>(-1)), 2);
}

TEST(BarcodePainting, DrawnExtentStartsWithTheFirstRectangle)
{
    QImage image = WhiteImage(50, 50);
    TCanvas canvas(&image);
    // The arguments after the canvas are the frame, the direction and whether this is output,
    // meaning print rather than screen.
    TBarcodeDrawPass pass(canvas, {0, 0, 50, 50}, 0, false);
    EXPECT_FALSE(pass.HasDrawnExtent());
    pass.ExtendDrawnExtent({5, 5, 6, 6});
    EXPECT_EQ(pass.DrawnExtent(), (TRect{5, 5, 6, 6})) << "not grown from an empty rectangle at 0,0";
    // The union takes the outermost edge on each side: left -3 and bottom 70 come from the new
    // rectangle, top 5 and right 6 from the first.
    pass.ExtendDrawnExtent({-3, 10, 2, 70});
    EXPECT_EQ(pass.DrawnExtent(), (TRect{-3, 5, 6, 70}));
    pass.ResetDrawnExtent();
    EXPECT_FALSE(pass.HasDrawnExtent());
}

// Each character's ink lies in its cell turned with the direction, and the text reads
// along the symbol (the first character at the near end).
TEST(BarcodePainting, SpacedTextInFourDirections)
{
    // The frame is 400 by 200, so in directions 1 and 3 only 200 pixels lie along the symbol. The
    // text ends at 125 and fits either way.
    const TRect frame = {20, 20, 420, 220};
    for (int32_t direction = 0; direction < 4; ++direction) {
        QImage image = WhiteImage(440, 440);
        {
            TCanvas canvas(&image);
            TBarcodeDrawPass pass(canvas, frame, direction, true);
            // Left alignment puts the single character's cell at the box's left edge: 25 wide and
            // 50 high, from (0, 10) to (25, 60).
            DrawSpacedText(pass, {0, 10, 99, 60}, 1, DefaultFontFace(), clBlack, Sjis("1"), 50, 25);
            DrawSpacedText(pass, {100, 10, 199, 60}, 1, DefaultFontFace(), clBlack, Sjis("8"), 50, 25);
            // The extent is the union of the two cells, not of the boxes, and stays the same in
            // every direction because it is kept before turning.
            EXPECT_EQ(pass.DrawnExtent(), (TRect{0, 10, 125, 60})) << direction;
        }
        for (const int32_t x : {0, 100}) {
            // The cell is turned by the same function the geometry tests check, so this finds text
            // that is drawn in the wrong place or not turned with its cell.
            const TRect cell = RotateBarcodeRect(direction, frame, {x, 10, x + 25, 60});
            const QImage part = image.copy(cell.ToQRect());
            EXPECT_GT(InkCount(part), 20) << "direction " << direction << " cell at " << x;
        }
        // Everything drawn lies in the two cells.
        const TRect first = RotateBarcodeRect(direction, frame, {0, 10, 25, 60});
        const TRect second = RotateBarcodeRect(direction, frame, {100, 10, 125, 60});
        TRect both = first;
        ExtendRect(both, second);
        const TRect ink = InkBox(image);
        EXPECT_GE(ink.Left, both.Left) << direction;
        EXPECT_GE(ink.Top, both.Top) << direction;
        EXPECT_LE(ink.Right, both.Right) << direction;
        EXPECT_LE(ink.Bottom, both.Bottom) << direction;
    }
}

TEST(BarcodePainting, CharactersAreClippedToTheFrame)
{
    QImage image = WhiteImage(200, 100);
    {
        TCanvas canvas(&image);
        // The frame is 50 by 30 pixels, but four cells of 30 by 60 need 120 by 60. The second cell
        // is cut by the right edge, the last two lie wholly beyond it, and all are cut at the
        // bottom.
        TBarcodeDrawPass pass(canvas, {10, 10, 60, 40}, 0, true);
        DrawSpacedText(pass, {0, 0, 199, 60}, 1, DefaultFontFace(), clBlack, Sjis("8888"), 60, 30);
    }
    const TRect ink = InkBox(image);
    // Without any ink the bounds below would say nothing about clipping.
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 10);
    EXPECT_LE(ink.Right, 60);
    EXPECT_LE(ink.Bottom, 40);
}

TEST(BarcodePainting, BarOutsideTheFrameCountsButIsNotPainted)
{
    QImage image = WhiteImage(300, 200);
    {
        TCanvas canvas(&image);
        TBarcodeDrawPass pass(canvas, {50, 50, 150, 100}, 0, false);
        pass.FillElement({0, 0, 10, 50}, clBlack);
        pass.FillElement({120, 0, 130, 50}, clBlack); // beyond the frame's 100 pixels
        // The extent takes in the bar that was not painted. Its end at 130, against a frame length
        // of 100, is what calls for an overflow mark.
        EXPECT_EQ(pass.DrawnExtent(), (TRect{0, 0, 130, 50}));
        // Read before DrawOverflowMarks, whose triangle would widen the ink box.
        EXPECT_EQ(InkBox(image), (TRect{50, 50, 60, 100})) << "only the bar inside is painted";
        DrawOverflowMarks(pass);
    }
    // A red triangle at the far end, pointing out of the frame, 10 pixels across.
    const TRect red = ColourBox(image, kRed);
    // The mark starts at the frame's right edge, 50 + 100 = 150.
    EXPECT_EQ(red.Left, 150);
    EXPECT_EQ(red.Height(), 10);
    EXPECT_GE(red.Width(), 8);
    // Nothing was drawn before the near end, so no green mark is due.
    EXPECT_TRUE(ColourBox(image, kGreen).IsEmpty());
}

TEST(BarcodePainting, OverflowMarksOnEverySideTurnWithTheDirection)
{
    for (int32_t direction = 0; direction < 4; ++direction) {
        QImage image = WhiteImage(400, 400);
        const TRect frame = {100, 100, 300, 300};
        {
            TCanvas canvas(&image);
            TBarcodeDrawPass pass(canvas, frame, direction, false);
            // The frame is 200 by 200, so this extent passes it on all four sides: by 5 at the
            // near ones and by 50 at the far ones.
            pass.ExtendDrawnExtent({-5, -5, 250, 250});
            DrawOverflowMarks(pass);
        }
        // Near end and side green, far end and side red, all outside the frame.
        const TRect red = ColourBox(image, kRed);
        const TRect green = ColourBox(image, kGreen);
        ASSERT_FALSE(red.IsEmpty()) << direction;
        ASSERT_FALSE(green.IsEmpty()) << direction;
        // In direction 0 the far corner is (300, 300) and the near one (100, 100). In direction 1
        // they are (100, 300) and (300, 100), so marks that failed to turn would lie nearer the
        // wrong corner.
        const TPoint farCorner = RotateBarcodePoint(direction, frame, 200, 200);
        const TPoint nearCorner = RotateBarcodePoint(direction, frame, 0, 0);
        // Sum of the horizontal and vertical distance from the centre of the box to the point. The
        // box of one colour spans an end mark and a side mark, so its centre leans towards the
        // corner between them.
        const auto distance = [](const TRect& box, const TPoint& p) {
            const int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
            return std::abs(cx - p.X) + std::abs(cy - p.Y);
        };
        EXPECT_LT(distance(red, farCorner), distance(red, nearCorner)) << direction;
        EXPECT_LT(distance(green, nearCorner), distance(green, farCorner)) << direction;
        // The outermost pixels of the frame are left out, since a mark's base may touch the edge.
        for (int y = frame.Top + 1; y < frame.Bottom - 1; ++y)
            for (int x = frame.Left + 1; x < frame.Right - 1; ++x)
                ASSERT_FALSE(IsInk(image, x, y)) << "mark inside the frame at " << x << "," << y;
    }
}

TEST(BarcodePainting, NoOverflowMarksOnOutputOrWhenTheSymbolFits)
{
    for (const bool output : {true, false}) {
        QImage image = WhiteImage(300, 300);
        {
            TCanvas canvas(&image);
            TBarcodeDrawPass pass(canvas, {100, 100, 200, 200}, 0, output);
            // On output even a symbol far too large gets no marks. On the screen the extent equals
            // the 100 by 100 frame, which still counts as fitting.
            pass.ExtendDrawnExtent(output ? TRect{-50, -50, 500, 500} : TRect{0, 0, 100, 100});
            DrawOverflowMarks(pass);
        }
        EXPECT_EQ(InkCount(image), 0) << output;
    }
}

TEST(BarcodePainting, InvalidCrossJoinsTheCorners)
{
    QImage image = WhiteImage(120, 80);
    {
        TCanvas canvas(&image);
        DrawInvalidCross(canvas, {10, 10, 110, 70});
    }
    const TRect red = ColourBox(image, kRed);
    EXPECT_EQ(red.TopLeft(), (TPoint{10, 10}));
    // One pixel of tolerance, because the line's last pixel may or may not be painted.
    EXPECT_NEAR(red.Right, 110, 1);
    EXPECT_NEAR(red.Bottom, 70, 1);
    // Points on both diagonals (slope 0.6), give or take the rasterisation.
    for (const TPoint& p : {TPoint{60, 40}, TPoint{100, 64}, TPoint{20, 64}, TPoint{100, 16}, TPoint{20, 16}})
        EXPECT_FALSE(ColourBox(image.copy(p.X - 1, p.Y - 1, 3, 3), kRed).IsEmpty()) << p.X << "," << p.Y;
    // A point between the two upper arms stays white, so the shape is a cross and not a filled
    // area.
    EXPECT_EQ(image.pixel(60, 12), qRgb(255, 255, 255));
}

TEST(BarcodePainting, BackgroundFillsTheFrameAndUnknownTypesDrawNothingElse)
{
    // The type goes to DrawBarcodeOfType as an argument; record.BarType keeps its default in these
    // rows.
    const struct {
        uint8_t type;
        TColor back;
        const char* text;
        bool barsExpected;
        const char* why;
    } rows[] = {
        {10, clYellow, "1234567890128", false, "type 10: background only"},
        {255, clYellow, "1234567890128", false, "type 255: background only"},
        {1, clYellow, "1234567890128", true, "JAN-13 over its background"},
        {1, clNone, "", false, "no background, no data on output: nothing"},
    };
    for (const auto& row : rows) {
        QImage image = WhiteImage(1200, 800);
        TBarcodeRecord record;
        record.BackColor = row.back;
        const TRect frame = {100, 100, 1100, 700};
        {
            TCanvas canvas(&image);
            DrawBarcodeOfType(row.type, canvas, frame, record, Sjis(row.text), PixelSizeForDpi(600), true);
        }
        const QRgb yellow = qRgb(255, 255, 0);
        // With no background and no data the image must stay untouched, and there is no colour box
        // to compare.
        if (row.back == clNone) {
            EXPECT_EQ(InkCount(image), 0) << row.why;
            continue;
        }
        // The background's box equals the frame exactly, so the fill neither falls short nor
        // spills over. The ink box below holds the bars and their text to the same limits.
        EXPECT_EQ(ColourBox(image, yellow), frame) << row.why;
        const TRect black = ColourBox(image, qRgb(0, 0, 0));
        EXPECT_EQ(!black.IsEmpty(), row.barsExpected) << row.why;
        EXPECT_EQ(InkBox(image), frame) << row.why;
    }
}

TEST(BarcodeCrossReason, TheScreenShowsWhyTheDataIsRefused)
{
    // With no check method the text has to bring its own check digit, 13 digits in all; with a
    // method the encoder adds it and wants 12. The last row has the right length but the wrong
    // digit: 24 + 3 * 34 = 126 needs a 4, not a 0.
    const struct {
        const char* Text;
        TCheckDigitMethod Method;
        const char* Reason;
    } rows[] = {
        {"490123456789", TCheckDigitMethod::None, "13桁の数字が必要です"},
        {"49012345678", TCheckDigitMethod::Modulus10Weight3, "12桁の数字が必要です"},
        {"4901234567890", TCheckDigitMethod::None, "チェックデジットが違います"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        const TEanSymbol symbol = EncodeJan(row.Text, true, static_cast<int32_t>(row.Method), false);
        EXPECT_EQ(symbol.Outcome, TBarcodeOutcome::Cross);
        EXPECT_EQ(symbol.CrossReason, Sjis(row.Reason));
        TBarcodeRecord record;
        record.BarType = 1;
        record.CheckDigit = static_cast<int32_t>(row.Method);
        const TRect frame = {20, 20, 620, 420};
        int red[2] = {};
        // The flag is also the index: red[0] counts the screen and red[1] the print.
        for (bool output : {false, true}) {
            QImage image = WhiteImage(640, 440);
            {
                TCanvas canvas(&image);
                DrawBarcodeOfType(1, canvas, frame, record, Sjis(row.Text), PixelSizeForDpi(600), output);
            }
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Limits instead of an exact colour, so that the blended edges of the
                    // lettering count too. The comparison adds 1 or 0.
                    red[output] += qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100;
                }
        }
        // The cross is the same in both, so the surplus on the screen comes from the written
        // reason; the margin of 20 keeps a few stray pixels from passing for text.
        EXPECT_GT(red[0], red[1] + 20) << "the reason beside the cross on the screen";
        EXPECT_GT(red[1], 0) << "the cross alone in print";
    }
}

// Red pixels of the barcode drawn on the screen and in print.
std::pair<int, int> RedOnScreenAndInPrint(TBarcodeType type, const TBarcodeRecord& record, const char* text,
                                          const TRect& frame)
{
    int red[2] = {};
    for (bool output : {false, true}) {
        // 40 pixels more than the frame needs on the right and at the bottom leave room for marks
        // drawn outside it.
        QImage image = WhiteImage(frame.Right + 40, frame.Bottom + 40);
        {
            TCanvas canvas(&image);
            DrawBarcodeOfType(static_cast<uint8_t>(type), canvas, frame, record, Sjis(text), PixelSizeForDpi(600), output);
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                red[output] += qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100;
            }
    }
    // Screen first, then print, the order in which the callers unpack the pair.
    return {red[0], red[1]};
}

TEST(BarcodeCrossReason, EveryRedCrossSaysWhatIsWrong)
{
    // Start is the start character or start code put into the record, '\0' where the type is
    // tested without one.
    const struct {
        TBarcodeType Type;
        const char* Text;
        char Start;
        const char* Reason;
    } rows[] = {
        {TBarcodeType::Jan13, "49012345678X", '\0', "数字でない文字があります（0に置き換えて描いています）"},
        {TBarcodeType::Itf, "1234a678", '\0', "ITFに使えるのは数字だけです"},
        {TBarcodeType::Nw7, "A12345A", 'A',
         "データに使えるのは0～9と- $ : / . +です（A～Dは開始文字・終了文字で選びます）"},
        {TBarcodeType::Nw7, "12345", 'E', "開始文字と終了文字はA～Dのどれかです"},
        {TBarcodeType::Code39, "AB#C", '\0', "Code39で使えない文字があります（*に置き換えて描いています）"},
        {TBarcodeType::Code128, "Abc123", 'A', "開始コードAで表せない文字があります（開始コードをAutoにすると選ばれます）"},
        {TBarcodeType::Code128, "123", 'X', "開始コードはA、B、C、Autoのどれかです"},
        {TBarcodeType::CustomerBarcode, "123#", '\0', "使えない文字があります（使えるのは0～9、-、A～Z）"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        TBarcodeRecord record;
        record.BarType = static_cast<uint8_t>(row.Type);
        record.SetTypeDefaults();
        // Set after SetTypeDefaults, so that the row's own value is the one that stands.
        record.StChar = row.Start;
        AnsiString reason;
        // The encoders take different arguments, so each is called directly for its reason; the
        // drawing below then goes through the dispatcher with the same record. Code 128 is the
        // default branch.
        switch (row.Type) {
        case TBarcodeType::Jan13:
            reason = EncodeJan(row.Text, true, 1, false).CrossReason;
            // The encoder was given method 1 as an argument. The record needs the same, or the
            // drawing would judge the data by another rule.
            record.CheckDigit = 1;
            break;
        case TBarcodeType::Itf:
            reason = EncodeItf(row.Text, record, false).CrossReason;
            break;
        case TBarcodeType::Nw7:
            reason = EncodeNw7(row.Text, record, false).CrossReason;
            break;
        case TBarcodeType::Code39:
            reason = EncodeCode39(row.Text, record, false).CrossReason;
            break;
        case TBarcodeType::CustomerBarcode:
            reason = EncodeCustomerBarcode(row.Text, false).CrossReason;
            break;
        default:
            reason = EncodeCode128(row.Text, record, false, false).CrossReason;
            break;
        }
        EXPECT_EQ(SjisToUtf8(reason), row.Reason);
        // A frame that holds the symbols at a module of a tenth of a millimetre.
        record.NarrowSize.Value = 10;
        // 1000 is 10 mm, about 236 pixels at 600 dpi in a frame 400 high. The symbol has to fit,
        // because overflow marks are red as well and shown only on the screen, and would pass for
        // the written reason.
        record.BarLength.Value = 1000;
        const auto [screen, print] = RedOnScreenAndInPrint(row.Type, record, row.Text, {20, 20, 3020, 420});
        EXPECT_GT(screen, print + 20) << "the reason is written beside the cross on the screen";
        EXPECT_GT(print, 0) << "the cross alone in print";
    }
}

TEST(BarcodeCrossReason, ASymbolPassingItsFrameSaysSoOnTheScreenOnly)
{
    TBarcodeRecord record;
    record.BarType = static_cast<uint8_t>(TBarcodeType::Jan13);
    record.SetTypeDefaults();
    const TRect small = {20, 20, 320, 220};
    // The check digit 4 is right, so there is no cross. Any red on the screen comes from the
    // overflow, and print must have none at all.
    const auto [screen, print] = RedOnScreenAndInPrint(TBarcodeType::Jan13, record, "4901234567894", small);
    EXPECT_GT(screen, 60) << "the overflow marks and their words";
    EXPECT_EQ(print, 0);
}

} // namespace

