// The label in the face editor: the paper's guide pictures, the background's own image,
// shape pictures as masks, and how a turned or back-side layout changes them. Everything is
// painted into white images and read back pixel by pixel.

#include "DocumentTestClasses.h"

#include "document/SheetTestSupport.h"
#include "document/illust/Illust.h"
#include "platform/image/ImageFixtures.h"
#include "support/PixelSupport.h"

#include <gtest/gtest.h>

namespace {

using fixtures::Bytes;

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Silver = qRgb(192, 192, 192);
// The editor's background: RGB(0x20, 0x40, 0x80).
constexpr TColor EditorBack = 0x00804020;
// TColor keeps red in its low byte while QRgb keeps blue there, so the constant above reads back
// as red 0x20, green 0x40, blue 0x80.
constexpr QRgb EditorBackRgb = qRgb(0x20, 0x40, 0x80);

// 1/100 mm per pixel: 100 units are one pixel.
const TCoordSystem kSystem{100, 100, 1, 1, 0, 0};
// A label 40 x 60 pixels (as shown, turned or not).
const TRect kLabel{20, 10, 60, 70};

// Forces the alpha byte to 255, which qRgb also sets, so a pixel compares equal to the colour
// constants whatever alpha the image reports.
QRgb Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

QImage Flat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// colour everywhere, mark over the top-left quadrant.
QImage Marked(int w, int h, QRgb colour, QRgb mark)
{
    // The halves are integer halves: a 7 x 5 picture gets a mark 3 pixels wide and 2 high. The
    // mark touches only one corner, so a turn, a mirroring or both together each move it to a
    // different place.
    QImage image = Flat(w, h, colour);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, mark);
    return image;
}

// The image goes through encoded 24-bit BMP bytes, as paper pictures do, so decoding is part of
// what the painting tests exercise.
TPaperPictureRef Picture(const QImage& image)
{
    return TPaperPicture::FromBytes(2, fixtures::Bmp(image, TPixelFormat::pf24bit));
}

// Builds the stored block by hand: two words, the byte count of the bitmap, then the bitmap
// itself. ReadBlock takes the fields in that order, and the count has to match the bytes that
// follow.
std::shared_ptr<I_Illust> Illust(const QImage& image)
{
    const Bytes bmp = fixtures::Bmp(image, TPixelFormat::pf24bit);
    Bytes block;
    fixtures::Put16(block, 2);
    fixtures::Put16(block, 0);
    fixtures::Put32(block, static_cast<uint32_t>(bmp.size()));
    block.insert(block.end(), bmp.begin(), bmp.end());
    auto illust = NewIllust();
    TMemoryStream stream(block);
    illust->ReadBlock(stream);
    return illust;
}

// The label's quadrants as shown: their middle pixels.
struct Quadrants {
    // Each quadrant is 20 x 30 pixels, so its middle is 10 right and 15 down from its own corner.
    // The four points are (30, 25), (50, 25), (30, 55) and (50, 55), far enough from the edges
    // that rounding in a stretch cannot change their colour.
    QPoint TopLeft{kLabel.Left + 10, kLabel.Top + 15};
    QPoint TopRight{kLabel.Left + 30, kLabel.Top + 15};
    QPoint BottomLeft{kLabel.Left + 10, kLabel.Top + 45};
    QPoint BottomRight{kLabel.Left + 30, kLabel.Top + 45};
};

// One card whose owner answers with whatever the test has put into owner.Paint. A test changes
// that record or card->Background and calls Paint again; the card itself stays the same for the
// whole test.
class CardPaintingTest : public ::testing::Test {
protected:
    TTestClassRegistry classes;

    // The card is given the owner's address, so the owner must outlive it. TearDown drops the card
    // while both the owner and the test registry still exist.
    void SetUp() override { card = std::make_unique<TCardObject>(&owner); }
    void TearDown() override { card.reset(); }

    // Each call starts from a fresh white image, so nothing from an earlier paint can hide a
    // missing one. With no update rectangle the result serves as the paint of the whole label; the
    // 80 x 80 default leaves room around the label to catch paint that spills over.
    QImage Paint(const TRect* update = nullptr, int w = 80, int h = 80)
    {
        QImage image = WhiteImage(w, h);
        TCanvas canvas(&image);
        card->PaintBackground(kSystem, canvas, kLabel, {}, true, update, EditorBack);
        return image;
    }

    // Declared before the card, so it is also destroyed after it.
    TFixedCardOwner owner;
    std::unique_ptr<TCardObject> card;
};

// --- which picture shows

struct GuideCase {
    bool mirror;
    int kind; // the face's background: 0 none, 1 colour, 2 image
    QRgb shown;
    const char* why;
};

// The two guide pictures are red and blue, the colour background yellow and the own image green,
// so the colour in the middle names the source that won.
const GuideCase kGuideCases[] = {
    {false, 0, Red, "the front guide picture"},
    {true, 0, Blue, "the back side shows the back guide picture"},
    {false, 1, qRgb(255, 255, 0), "a colour background hides the guide picture"},
    {true, 1, qRgb(255, 255, 0), "on the back side too"},
    {false, 2, Green, "the background's own image replaces the guide picture"},
};

TEST_F(CardPaintingTest, GuidePictureBackgroundColourOrOwnImageInsideAnEllipse)
{
    // The pictures and the ellipse stay the same for all cases; only the side and the card's
    // background change inside the loop.
    owner.Paint.Shape.Shape = lsEllipse;
    owner.Paint.Shape.FrontImage = Picture(Flat(8, 8, Red));
    owner.Paint.Shape.BackImage = Picture(Flat(8, 8, Blue));
    for (const auto& c : kGuideCases) {
        SCOPED_TRACE(c.why);
        owner.Paint.Mirror = c.mirror;
        // The card is shared by the cases, so the colour or image of the previous one has to go
        // before the next is set.
        card->Background->Clear();
        card->Background->FitMode = 1;
        if (c.kind == 1)
            card->Background->SetColor(clYellow);
        else if (c.kind == 2)
            card->Background->SetImage(Illust(Flat(8, 8, Green)));
        const QImage image = Paint();
        EXPECT_EQ(Rgb(image, 40, 40), c.shown) << "the label's middle";
        // The pixel (22, 12) lies 18 left of and 28 above the centre (40, 40). With half axes 20
        // and 30 that gives 0.81 + 0.87, more than 1, so it is outside the ellipse although inside
        // the label's box.
        EXPECT_EQ(Rgb(image, kLabel.Left + 2, kLabel.Top + 2), White) << "outside the ellipse, inside its box";
        // Only bounds are checked here, not equality, because a curved edge need not ink every
        // outermost row and column of the box.
        const TRect ink = InkBox(image);
        EXPECT_GE(ink.Left, kLabel.Left);
        EXPECT_GE(ink.Top, kLabel.Top);
        EXPECT_LE(ink.Right, kLabel.Right);
        EXPECT_LE(ink.Bottom, kLabel.Bottom);
    }
}

TEST_F(CardPaintingTest, APaperPictureIsStretchedOverTheLabelAndClippedToIt)
{
    // The 5 x 5 mark becomes 20 x 30 pixels. With the aspect kept it would be only 20 rows high,
    // so the row 22 below the top being red and the row 36 being green pin the height down to the
    // stretched one.
    owner.Paint.Shape.FrontImage = Picture(Marked(10, 10, Green, Red)); // square, label 40 x 60
    const QImage image = Paint();
    const Quadrants q;
    EXPECT_EQ(Rgb(image, q.TopLeft.x(), q.TopLeft.y()), Red);
    EXPECT_EQ(Rgb(image, kLabel.Left + 1, kLabel.Top + 22), Red) << "the mark is stretched to half the height";
    EXPECT_EQ(Rgb(image, kLabel.Left + 1, kLabel.Top + 36), Green);
    EXPECT_EQ(Rgb(image, q.TopRight.x(), q.TopRight.y()), Green);
    EXPECT_EQ(Rgb(image, q.BottomLeft.x(), q.BottomLeft.y()), Green);
    EXPECT_EQ(InkBox(image), kLabel) << "the label rectangle exactly: the picture fills it, nothing outside";
}

TEST_F(CardPaintingTest, RoundedCornersAreClippedByTheCornerRadius)
{
    owner.Paint.Shape.Shape = lsRoundRect;
    // At 100 units to a pixel the arc's centre is 8 pixels in from both edges. The pixel (1, 1) is
    // about 9.9 away from it and is cut off; (8, 1) and (1, 8) are 7 away and stay.
    owner.Paint.Shape.CornerRadius = TCoordValue(800); // 8 pixels
    owner.Paint.Shape.FrontImage = Picture(Flat(8, 8, Red));
    const QImage image = Paint();
    EXPECT_EQ(Rgb(image, kLabel.Left + 1, kLabel.Top + 1), White) << "the corner is cut";
    EXPECT_EQ(Rgb(image, kLabel.Left + 8, kLabel.Top + 1), Red) << "the edge past the corner is not";
    EXPECT_EQ(Rgb(image, kLabel.Left + 1, kLabel.Top + 8), Red);
}

// A fit mode, one pixel in image coordinates and the colour expected there. The pixel (30, 15)
// tells the modes apart: it lies above the fitted image but inside the stretched mark.
struct FitCase {
    int fitMode;
    QPoint at;
    QRgb shown;
    const char* why;
};

// A square image in a 40 x 60 label, fitted: 41 x 41 from y = 10 + (61 - 41) / 2 = 20.
const FitCase kFitCases[] = {
    {0, {30, 15}, White, "fitted: above the image the label stays white"},
    {0, {30, 25}, Red, "fitted: the mark starts at the fitted top"},
    {0, {30, 45}, Green, "fitted: the mark is half of 41 pixels high"},
    {1, {30, 15}, Red, "stretched: the mark starts at the label's top"},
    {1, {30, 35}, Red, "stretched: the mark is half of 61 pixels high"},
};

TEST_F(CardPaintingTest, TheBackgroundImageKeepsItsAspectWhenFitted)
{
    // Set once, before the loop, so that FitMode alone accounts for the difference between the
    // cases.
    card->Background->SetImage(Illust(Marked(10, 10, Green, Red)));
    for (const auto& c : kFitCases) {
        SCOPED_TRACE(c.why);
        card->Background->FitMode = c.fitMode;
        const QImage image = Paint();
        EXPECT_EQ(Rgb(image, c.at.x(), c.at.y()), c.shown);
    }
}

// Needs neither a card nor a canvas, only the arithmetic. In the first case 61 - 41 leaves 20
// spare columns, 10 on each side, so the image spans 10 to 51; the second has the spare space in
// the height instead. An odd remainder goes below: in the third case 3 rows are free above and 4
// beneath.
TEST(CardPaintingGeometry, FitImagePixelsCentresWithIntegerHalves)
{
    EXPECT_EQ(FitImagePixels({0, 0, 61, 41}, 1, 1), (TRect{10, 0, 51, 41}));
    EXPECT_EQ(FitImagePixels({5, 5, 46, 66}, 1, 1), (TRect{5, 15, 46, 56}));
    EXPECT_EQ(FitImagePixels({0, 0, 40, 20}, 3, 1), (TRect{0, 3, 40, 16})) << "40 * 1 / 3 = 13 rows, 7 / 2 = 3 above";
    EXPECT_EQ(FitImagePixels({0, 0, 40, 20}, 0, 5), (TRect{0, 0, 40, 20})) << "no ratio: the rectangle itself";
}

// --- shape pictures

// White outside, a black frame 2 pixels wide inside a 3-pixel white margin, silver within.
QImage ShapePicture(int w, int h)
{
    QImage image = Flat(w, h, White);
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
            // For a width of 41 the black columns are 3, 4, 36 and 37, and silver fills 5 to 35.
            // Both loops already skip the margin, so only the inner limits need testing here.
            const bool frame = x < 5 || y < 5 || x >= w - 5 || y >= h - 5;
            image.setPixel(x, y, frame ? Black : Silver);
        }
    return image;
}

struct MaskCase {
    int kind; // 0 none, 1 colour
    bool guide;
    QRgb inside;
    const char* why;
};

// The three colours of a shape picture have separate jobs: white cuts the label away, black is
// drawn as the outline, and silver is where the background shows. These cases vary only what lies
// behind the silver.
const MaskCase kMaskCases[] = {
    {0, true, Red, "the guide picture shows through the silver part"},
    {0, false, White, "without a picture the silver part is white"},
    {1, false, qRgb(255, 255, 0), "or the background colour"},
};

TEST_F(CardPaintingTest, AShapePictureMasksTheLabel)
{
    owner.Paint.Shape.Shape = lsShapeImage;
    // At this size no scaling blurs the thin frame, so column 3 of the picture is found 3 pixels
    // right of the label's left edge.
    owner.Paint.Shape.ShapeImage = Picture(ShapePicture(41, 61)); // the label's size plus one
    // Covers the whole test image, so the editor's background colour is expected right up to the
    // corner pixel (79, 79), not just around the shape.
    const TRect update{0, 0, 80, 80};
    for (const auto& c : kMaskCases) {
        SCOPED_TRACE(c.why);
        // Assigned in every case, null included, so that the picture of the first case does not
        // remain for the next ones.
        owner.Paint.Shape.FrontImage = c.guide ? Picture(Flat(8, 8, Red)) : nullptr;
        card->Background->Clear();
        if (c.kind == 1)
            card->Background->SetColor(clYellow);
        const QImage image = Paint(&update);
        EXPECT_EQ(Rgb(image, 40, 40), c.inside);
        EXPECT_EQ(Rgb(image, kLabel.Left + 3, 40), Black) << "the outline";
        // This pixel is inside the label's rectangle but in the mask's white margin, so it must
        // take the editor's colour and not the white that the image started with.
        EXPECT_EQ(Rgb(image, kLabel.Left + 1, 40), EditorBackRgb) << "white in the mask";
        EXPECT_EQ(Rgb(image, 5, 5), EditorBackRgb) << "the update rectangle outside the label";
        EXPECT_EQ(Rgb(image, 79, 79), EditorBackRgb);
    }
}

// --- turned and mirrored layouts

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The default branch stands for BottomRight and gives every path a return value.
QPoint At(Corner corner)
{
    const Quadrants q;
    switch (corner) {
    case TopLeft:
        return q.TopLeft;
    case TopRight:
        return q.TopRight;
    case BottomLeft:
        return q.BottomLeft;
    default:
        return q.BottomRight;
    }
}

// The two flags copied into the owner's paint record, and the one quadrant expected to hold the
// mark afterwards.
struct TurnCase {
    bool rotated;
    bool mirror;
    Corner mark; // where the picture's marked top-left quadrant shows
    const char* why;
};

// Upright pictures are 60 x 40 (the label's sides swapped when the layout is turned).
const TurnCase kGuideTurnCases[] = {
    {true, false, BottomLeft, "a quarter turn anticlockwise: the top-left goes to the bottom-left"},
    {true, true, BottomLeft, "the back guide picture is turned, not mirrored"},
};

// The last case fixes the order of the steps. Turning sends the mark from top-left to bottom-left
// and mirroring then sends it to bottom-right; mirroring first would send it to top-right and the
// turn back to top-left.
const TurnCase kMaskTurnCases[] = {
    {false, false, TopLeft, "as drawn"},
    {false, true, TopRight, "the back side mirrors the shape picture"},
    {true, false, BottomLeft, "turned with the layout"},
    {true, true, BottomRight, "turned, then mirrored"},
};

// Compares two truth values for each corner, so it fails both when the mark is absent from its own
// quadrant and when its colour turns up in one of the other three.
void ExpectMarkAt(const QImage& image, Corner mark, QRgb markColour)
{
    for (Corner corner : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        const QPoint p = At(corner);
        EXPECT_EQ(Rgb(image, p.x(), p.y()) == markColour, corner == mark) << "corner " << corner;
    }
}

TEST_F(CardPaintingTest, ATurnedLayoutTurnsTheGuidePicture)
{
    // Both pictures carry a red mark, so the same check serves either side, while their green and
    // blue grounds keep them different pictures.
    owner.Paint.Shape.FrontImage = Picture(Marked(60, 40, Green, Red));
    owner.Paint.Shape.BackImage = Picture(Marked(60, 40, Blue, Red));
    for (const auto& c : kGuideTurnCases) {
        SCOPED_TRACE(c.why);
        owner.Paint.Rotated = c.rotated;
        owner.Paint.Mirror = c.mirror;
        const QImage image = Paint();
        ExpectMarkAt(image, c.mark, Red);
        // After the turn a 60 x 40 picture covers exactly 40 x 60. If it were turned but placed
        // with its old sides, the ink would stick out of the label or leave part of it white.
        EXPECT_EQ(InkBox(image), kLabel);
    }
}

// Objects and the background's own image are printed upright on the turned sheet; the
// editor shows the image the same way (only the paper's pictures belong to the upright paper).
TEST_F(CardPaintingTest, TheBackgroundsOwnImageStaysUprightOnATurnedLayout)
{
    // Already in the label's own proportions as shown. Rotated and Mirror are both set, so if
    // either were applied to the image the mark would leave the top-left quadrant.
    card->Background->SetImage(Illust(Marked(40, 60, Green, Red)));
    card->Background->FitMode = 1;
    owner.Paint.Rotated = true;
    owner.Paint.Mirror = true;
    ExpectMarkAt(Paint(), TopLeft, Red);
}

TEST_F(CardPaintingTest, TheShapePictureTurnsAndMirrorsWithTheLayout)
{
    // Silver with a black top-left quadrant: without a picture the silver shows white.
    owner.Paint.Shape.Shape = lsShapeImage;
    for (const auto& c : kMaskTurnCases) {
        SCOPED_TRACE(c.why);
        // A turned layout needs the picture with its sides swapped, so that it has the label's 40
        // x 60 once it is turned.
        owner.Paint.Shape.ShapeImage = Picture(c.rotated ? Marked(60, 40, Silver, Black) : Marked(40, 60, Silver, Black));
        owner.Paint.Rotated = c.rotated;
        owner.Paint.Mirror = c.mirror;
        ExpectMarkAt(Paint(), c.mark, Black);
        // And as a mask over a guide picture.
        owner.Paint.Shape.FrontImage = Picture(Flat(8, 8, Red));
        // Mirrored cases take their guide picture from the back, so both sides get the same one
        // and the check need not know which side is painted.
        owner.Paint.Shape.BackImage = owner.Paint.Shape.FrontImage;
        ExpectMarkAt(Paint(), c.mark, Black);
        // Both go back to null because the next case's first paint expects no guide picture behind
        // the mask.
        owner.Paint.Shape.FrontImage = nullptr;
        owner.Paint.Shape.BackImage = nullptr;
    }
}

// A repaint of part of the label draws the same pixels there as a paint of the whole label:
// the pictures are placed on the label, not on the area being painted.
TEST_F(CardPaintingTest, PartialRepaintsDrawTheSamePixels)
{
    // The whole image, a piece that runs past the label's bottom, the top right corner, and a
    // strip across the left edge. Inside the label the last one covers 20 to 41 by 45 to 66, with
    // edges that fall on no quadrant border.
    const TRect updates[] = {{0, 0, 80, 80}, {25, 30, 50, 80}, {35, 0, 80, 20}, {0, 45, 41, 66}};
    for (bool rotated : {false, true}) {
        for (bool shapePicture : {false, true}) {
            SCOPED_TRACE(testing::Message() << "rotated " << rotated << ", shape picture " << shapePicture);
            owner.Paint.Rotated = rotated;
            // Tied to the same flag, so the plain rectangle is painted as a front and the shape
            // picture as a back side, each of them turned and not turned.
            owner.Paint.Mirror = shapePicture;
            owner.Paint.Shape.Shape = shapePicture ? lsShapeImage : lsRectangle;
            owner.Paint.Shape.ShapeImage = Picture(rotated ? Marked(61, 41, Silver, Black) : Marked(41, 61, Silver, Black));
            // 7 x 5 does not divide evenly into the label's size, so scaling relative to the
            // painted area instead of the label would round differently and show up as differing
            // pixels.
            owner.Paint.Shape.BackImage = Picture(Marked(7, 5, Green, Red));
            owner.Paint.Shape.FrontImage = owner.Paint.Shape.BackImage;
            const QImage whole = Paint();
            for (const TRect& update : updates) {
                const QImage part = Paint(&update);
                int differ = 0;
                // Only the overlap of the update rectangle and the label is compared. Outside the
                // label a paint with an update rectangle may fill in the editor's colour, which
                // the paint without one does not have to match.
                for (int y = std::max(update.Top, kLabel.Top); y < std::min(update.Bottom, kLabel.Bottom); ++y)
                    for (int x = std::max(update.Left, kLabel.Left); x < std::min(update.Right, kLabel.Right); ++x)
                        differ += Rgb(part, x, y) != Rgb(whole, x, y) ? 1 : 0;
                EXPECT_EQ(differ, 0) << update.Left << "," << update.Top;
            }
        }
    }
}

TEST_F(CardPaintingTest, AMissingShapePictureLeavesARectangularLabel)
{
    // The kind asks for a shape picture but none is set, so the label falls back to its rectangle:
    // outlined when there is nothing to fill it, filled by the guide picture when there is one.
    owner.Paint.Shape.Shape = lsShapeImage;
    QImage image = Paint();
    EXPECT_EQ(Rgb(image, kLabel.Left, 40), Black) << "outlined";
    owner.Paint.Shape.FrontImage = Picture(Flat(8, 8, Red));
    image = Paint();
    EXPECT_EQ(InkBox(image), kLabel) << "the picture stays inside the label";
}

// --- what the sheet tells its faces

class SheetPaintInfoTest : public SheetFileTest {};

struct SideCase {
    bool backSideMirror;
    bool backFace;
    bool mirror;
    const char* why;
};

// Mirror is true when exactly one of the other two flags is set: a back face printed on the front
// is turned over twice and so reads normally.
const SideCase kSideCases[] = {
    {false, false, false, "a front face on the front"},
    {true, false, true, "printed on the paper's back"},
    {false, true, true, "a back face of a double-sided design"},
    {true, true, false, "a back face printed on the front"},
};

TEST_F(SheetPaintInfoTest, TheFaceLearnsItsShapePicturesGridAndSide)
{
    auto paper = Grid12();
    paper->Shape = lsRoundRect;
    paper->CornerRadius = TCoordValue(300);
    paper->FrontImage = Picture(Flat(4, 4, Red));
    paper->BackImage = Picture(Flat(4, 4, Blue));
    // Kept before the paper is moved into the sheet. The checks further down compare references,
    // so the face must be told of these very pictures, not of equal copies.
    const TPaperPictureRef front = paper->FrontImage;
    const TPaperPictureRef back = paper->BackImage;
    TSheetLayout layout;
    // A design for each label lets item 3 be asked for, and the double-sided setting provides the
    // back cards.
    layout.PerLabelDesigns = 1;
    layout.DoubleSided = 1;
    layout.Rotated = 1;
    auto sheet = NewSheet(std::move(paper), layout);
    sheet->GridVisible = true;
    sheet->GridStyle = true;
    sheet->GridStep = TCoordValue(250);
    for (const auto& c : kSideCases) {
        SCOPED_TRACE(c.why);
        // Changed on the living sheet: the paint information has to follow the current layout at
        // each call.
        sheet->Layout.BackSideMirror = c.backSideMirror ? 1 : 0;
        TCardObject& face = *(c.backFace ? sheet->BackCards() : sheet->FrontCards()).GetItem(3);
        TCardPaintInfo info;
        ASSERT_TRUE(sheet->GetCardPaintInfo(face, info));
        EXPECT_EQ(info.Mirror, c.mirror);
        EXPECT_TRUE(info.Rotated);
        EXPECT_EQ(info.Shape.Shape, lsRoundRect);
        EXPECT_EQ(info.Shape.CornerRadius.Value, 300);
        EXPECT_EQ(info.Shape.FrontImage, front);
        EXPECT_EQ(info.Shape.BackImage, back);
        EXPECT_TRUE(info.GridVisible);
        EXPECT_EQ(info.GridStyle, 1);
        EXPECT_EQ(info.GridStep, 250);
        EXPECT_FALSE(info.OneLabelPaper);
    }
    // A card that belongs to no side of this sheet gets false, so a caller must check the result
    // before using info.
    TCardObject stranger;
    TCardPaintInfo info;
    EXPECT_FALSE(sheet->GetCardPaintInfo(stranger, info));
}

TEST_F(SheetPaintInfoTest, AFreeLayoutFaceTakesTheShapeOfItsLabel)
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    // Each label gets its own shape number and its own shade of red, so information taken from the
    // wrong label would differ in both shape and picture. Label 1 is the ellipse.
    for (int i = 0; i < 3; ++i) {
        auto label = std::make_unique<TLabelType>();
        label->Position = TCoordPoint(1000 + i * 6000, 1000);
        label->Size = TCoordPoint(5000, 3000);
        label->Shape = static_cast<uint8_t>(i);
        label->FrontImage = Picture(Flat(2, 2, qRgb(i * 50, 0, 0)));
        paper->AddLabel(std::move(label));
    }
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    auto sheet = NewSheet(std::move(paper), layout);
    TCardPaintInfo info;
    ASSERT_TRUE(sheet->GetCardPaintInfo(*sheet->FrontCards().GetItem(1), info));
    EXPECT_EQ(info.Shape.Shape, lsEllipse);
    EXPECT_EQ(info.Shape.FrontImage, static_cast<TFreePaperType*>(sheet->GetPaperType())->GetLabel(1).FrontImage);

    auto one = std::make_unique<TOnePaperType>();
    one->Size = TCoordPoint(10000, 14700);
    one->LabelRect = TCoordRect(0, 0, 10000, 14700);
    one->Shape = lsEllipse;
    auto postcard = NewSheet(std::move(one));
    // The same info is filled again, now for paper that is a single label; OneLabelPaper has to
    // come out true here.
    ASSERT_TRUE(postcard->GetCardPaintInfo(*postcard->FrontCards().GetItem(0), info));
    EXPECT_TRUE(info.OneLabelPaper);
    EXPECT_EQ(info.Shape.Shape, lsEllipse);
}

} // namespace
