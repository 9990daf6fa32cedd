/*
 * Draws label papers into bitmaps and reads single pixels back to check outlines, guide pictures,
 * shape pictures and the printed test sheet. Most tests draw through Sheet at one fixed scale, so
 * a position in 1/100 mm times 0.05 gives the pixel to look at. The last test installs
 * TFakePrinter instead, which catches the page in a bitmap of its own. The installed printer
 * outlives a single call, so that test has to take its printer out again.
 */
#include "PaperTestSupport.h"

#include "platform/Canvas.h"
#include "support/PixelSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// 0.05 px per 1/100 mm: 5 pixels per mm.
constexpr double kScale = 0.05;

QImage Sheet(const TPaperType& paper, bool rotated = false, bool mirror = false, bool printer = false)
{
    // A turned sheet swaps its sides: 10000 x 6000 gives 500 x 300 pixels upright and 300 x 500
    // turned. The cast cuts off fractions of a pixel.
    const int w = static_cast<int>((rotated ? paper.Size.Y.Value : paper.Size.X.Value) * kScale);
    const int h = static_cast<int>((rotated ? paper.Size.X.Value : paper.Size.Y.Value) * kScale);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0)); // green sheet, so white label faces show
    TCanvas canvas(&image);
    paper.DrawLabels(canvas, Point(0, 0), kScale, kScale, rotated, mirror, printer);
    return image;
}

// Encodes a bitmap in memory, so a test can hand a paper a picture without a file on disk. PNG is
// lossless, so the encoding itself does not shift the colours the tests compare later.
TPaperPictureRef Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return TPaperPicture::FromBytes(2, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

QImage Solid(QColor colour, int w = 8, int h = 8)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Compares channel by channel, and each one may differ by the tolerance. A tolerance of 0 demands
// the exact colour; the default of 40 leaves room for the blending of scaled pictures.
bool NearColour(QRgb pixel, QColor colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// 2 x 2 labels of 40 x 20 mm at 10 / 10 mm, 10 mm apart, on a 100 x 70 mm sheet.
std::unique_ptr<TFixedPaperType> Grid()
{
    return MakeGrid(2, 2, TCoordPoint(4000, 2000), TCoordPoint(1000, 1000), TCoordPoint(1000, 1000),
                    TCoordPoint(10000, 7000));
}

TEST(PaperDrawing, OutlinesGreyOnScreenBlackOnPrinter)
{
    // In pixels the first label covers 50 to 250 across and 50 to 150 down, and the second column
    // starts at 300. The gap is therefore 250 to 300, with 275 in its middle.
    auto grid = Grid();
    const QImage screen = Sheet(*grid);
    // The mask drops the alpha byte, which QImage reports as 0xFF for this format and which would
    // spoil the comparison with a plain RGB number.
    EXPECT_EQ(screen.pixel(50, 50) & 0xFFFFFF, 0xAFAFAFu) << "outline of the first label";
    EXPECT_TRUE(NearColour(screen.pixel(150, 100), Qt::white, 0)) << "inside the label";
    EXPECT_TRUE(NearColour(screen.pixel(30, 30), QColor(0, 128, 0), 0)) << "the sheet outside";
    EXPECT_EQ(screen.pixel(300, 50) & 0xFFFFFF, 0xAFAFAFu) << "second label at 60 mm";
    EXPECT_TRUE(NearColour(screen.pixel(275, 100), QColor(0, 128, 0), 0)) << "the gap";
    const QImage printer = Sheet(*grid, false, false, true);
    int black = 0;
    // Row 100 is halfway down the first label, so this short run across x = 50 meets only its left
    // outline. With tolerance 0 a grey pixel does not count as black.
    for (int x = 46; x <= 54; ++x)
        black += NearColour(printer.pixel(x, 100), Qt::black, 0);
    // The 2-pixel pen is centred on the bitmap's edge, so its inner half shows.
    EXPECT_EQ(black, 1) << "a black outline";
}

TEST(PaperDrawing, GuidePictureClippedToTheShapeAndBackSide)
{
    auto grid = Grid();
    // The ellipse fills the label's rectangle, so pixel (52, 52) lies inside the rectangle but
    // outside the curve. It must show the white label face, neither the red picture nor the green
    // sheet.
    grid->Shape = lsEllipse;
    grid->FrontImage = Png(Solid(Qt::red));
    grid->BackImage = Png(Solid(Qt::blue));
    const QImage front = Sheet(*grid);
    EXPECT_TRUE(NearColour(front.pixel(150, 100), Qt::red)) << "centre of the first label";
    EXPECT_TRUE(NearColour(front.pixel(52, 52), Qt::white)) << "corner outside the ellipse stays white";
    // The mirror flag stands for the back side here: it selects BackImage as well as the mirrored
    // layout. The grid is symmetrical on its sheet (10 + 40 + 10 + 40 = 100 mm with no right
    // margin), so only the picture is sampled.
    const QImage back = Sheet(*grid, false, true);
    EXPECT_TRUE(NearColour(back.pixel(150, 100), Qt::blue)) << "the back side shows the back picture";
    SaveTestPicture(front, QStringLiteral("paper-labels"));
}

TEST(PaperDrawing, TurnedGuidePictureTurnsTheSameWayAsTheSheet)
{
    // Left half red, right half blue; turned, the left edge goes to the bottom.
    QImage halves = Solid(Qt::red, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    const QImage turned = TurnQuarter(halves);
    EXPECT_EQ(turned.pixel(2, 7) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(turned.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);
    // A bitmap with unequal sides and one black dot fixes the direction of the turn. With width 3
    // the dot at (0, 1) must land on (1, 3 - 1 - 0) = (1, 2); a turn the other way would put it
    // elsewhere.
    QImage dot(3, 2, QImage::Format_RGB32);
    dot.fill(Qt::white);
    dot.setPixel(0, 1, qRgb(0, 0, 0));
    const QImage turnedDot = TurnQuarter(dot);
    ASSERT_EQ(turnedDot.size(), QSize(2, 3));
    EXPECT_EQ(turnedDot.pixel(1, 2) & 0xFFFFFF, 0u) << "(x, y) -> (y, width - 1 - x)";

    TOnePaperType one;
    one.Size = TCoordPoint(10000, 6000);
    // The label fills the sheet, so the picture's halves become the sheet's halves. Turned, the
    // sheet is 300 x 500 pixels, with red expected near the bottom at y = 450 and blue near the
    // top at y = 50.
    one.LabelRect = TCoordRect(0, 0, 10000, 6000);
    one.FrontImage = Png(halves);
    const QImage sheet = Sheet(one, true);
    ASSERT_EQ(sheet.size(), QSize(300, 500));
    EXPECT_TRUE(NearColour(sheet.pixel(150, 450), Qt::red));
    EXPECT_TRUE(NearColour(sheet.pixel(150, 50), Qt::blue));
}

TEST(PaperDrawing, ShapePictureMergesWhiteSilverAndInk)
{
    // Shape picture: left third white, middle third silver, right third black.
    QImage shape(9, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            shape.setPixel(x, y, x < 3 ? qRgb(255, 255, 255) : x < 6 ? qRgb(191, 193, 192) : qRgb(0, 0, 0));
    TOnePaperType one;
    one.Size = TCoordPoint(9000, 6000);
    one.LabelRect = TCoordRect(0, 0, 9000, 6000);
    one.Shape = lsShapeImage;
    one.ShapeImage = Png(shape);
    one.FrontImage = Png(Solid(Qt::red));
    // The sheet is 450 pixels wide and each third of the shape picture covers 150 of them. The
    // samples at 75, 225 and 375 sit in the middle of the thirds, away from any blending at the
    // borders.
    const QImage sheet = Sheet(one);
    EXPECT_TRUE(NearColour(sheet.pixel(75, 150), Qt::white)) << "white shape pixels make the label white";
    EXPECT_TRUE(NearColour(sheet.pixel(225, 150), Qt::red)) << "silver keeps what is under it";
    EXPECT_TRUE(NearColour(sheet.pixel(375, 150), Qt::black)) << "other colours replace it";
    const QImage mirrored = Sheet(one, false, true);
    EXPECT_TRUE(NearColour(mirrored.pixel(75, 150), Qt::black)) << "the back side mirrors the shape picture";
}

TEST(PaperDrawing, EmptyOrInvertedLabelsDrawNothing)
{
    TOnePaperType one;
    one.Size = TCoordPoint(5000, 5000);
    // The left edge at 4000 lies to the right of the right edge at 1000, and the same holds
    // downwards. A rectangle like this must leave every pixel of the sheet green, without a
    // flipped label or a stray outline.
    one.LabelRect = TCoordRect(4000, 4000, 1000, 1000); // margins larger than the sheet
    const QImage sheet = Sheet(one);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            ASSERT_TRUE(NearColour(sheet.pixel(x, y), QColor(0, 128, 0), 0)) << x << "," << y;
}

// Stands in for a real printer: it keeps the paper size it was asked about, the title and the
// drawn page. Page stays a null image until PrintPage runs, which is how a test can tell that
// nothing was printed.
class TFakePrinter : public I_PaperPrinter {
public:
    bool Confirm = true;
    double Width = 0, Height = 0;
    AnsiString Title;
    QImage Page;
    bool ConfirmPaper(double widthMM, double heightMM) override
    {
        Width = widthMM;
        Height = heightMM;
        return Confirm;
    }
    bool PrintPage(const AnsiString& title, const std::function<void(TCanvas&)>& draw) override
    {
        Title = title;
        // 4960 x 7016 pixels is A4 at 600 dpi, for example 210 / 25.4 x 600 = 4960.6.
        Page = QImage(4960, 7016, QImage::Format_RGB32);
        Page.fill(Qt::white);
        TCanvas canvas(&Page);
        draw(canvas);
        return true;
    }
    void ShowSetupDialog() override {}
};

TEST(PaperDrawing, TestSheetGoesThroughTheInstalledPrinter)
{
    auto grid = MakeGrid(2, 6, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    SetPaperPrinter(nullptr);
    EXPECT_FALSE(grid->PrintTestSheet(Sjis("用紙印刷テスト"))) << "nothing prints without a printer";

    TFakePrinter printer;
    SetPaperPrinter(&printer);
    printer.Confirm = false;
    EXPECT_FALSE(grid->PrintTestSheet(Sjis("用紙印刷テスト")));
    // ConfirmPaper receives whole millimetres, not the 1/100 mm of the paper's own fields, and it
    // is asked before anything is drawn.
    EXPECT_DOUBLE_EQ(printer.Width, 210);
    EXPECT_DOUBLE_EQ(printer.Height, 297);
    EXPECT_TRUE(printer.Page.isNull()) << "declined: nothing printed";

    printer.Confirm = true;
    EXPECT_TRUE(grid->PrintTestSheet(Sjis("用紙印刷テスト")));
    // The printer is a local object, so it must be taken out before the test ends or a later call
    // would reach a dead object. The checks above are EXPECTs, which do not leave the function
    // early.
    SetPaperPrinter(nullptr);
    EXPECT_EQ(printer.Title, Sjis("用紙印刷テスト"));
    // 600 dpi without a printer offset: the first label's left edge at 18.6 mm = 439 px.
    const TPrinterResolution resolution = GetPrinterResolution();
    const int x = static_cast<int>(std::lround((18.6 - static_cast<double>(resolution.OffsetXMillimeters)) *
                                               resolution.Dpi / 25.3999));
    // 40 mm down is inside the first label, which runs from 21.6 to 63.9 mm, so the sample meets
    // its left edge and no horizontal line.
    const int y = static_cast<int>(std::lround((40.0 - static_cast<double>(resolution.OffsetYMillimeters)) *
                                               resolution.Dpi / 25.3999));
    // The printer offset is subtracted from the position, so a large one could push the sample off
    // the page. The test stops here before it reads a pixel that does not exist.
    ASSERT_GT(x, 0);
    EXPECT_TRUE(NearColour(printer.Page.pixel(x, y), Qt::black, 0) || NearColour(printer.Page.pixel(x + 1, y), Qt::black, 0));
}

} // namespace
