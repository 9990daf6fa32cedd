// Rectangles, rounded rectangles, ellipses, lines with arrows and texts drawn on a page at
// screen and printer resolution. The pictures are kept in the build folder for a person to
// look at; the tests check pixels at places computed from the objects' millimetres.

#include "ObjectKindsTestSupport.h"

#include "document/DrawingContext.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/ShapeModifiers.h"
#include "foundation/GraphicsContext.h"
#include "support/CollectingCanvas.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstdlib>

namespace {

// Places in the tests are millimetres while frames and widths are hundredths of one, so a frame
// edge at 4500 is looked up as Px(45, dpi).
const auto Px = PixelsOfMm;

// Whether some pixel within radius r of (x, y) has the colour.
bool ColourAround(const QImage& image, int x, int y, QRgb colour, int r)
{
    // The search covers a square, not a circle: r = 1 looks at 9 pixels and r = 2 at 25. The
    // bounds test comes first because QImage::pixel must not be given a position outside the
    // image.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (image.rect().contains(x + dx, y + dy) && Near(image.pixel(x + dx, y + dy), colour))
                return true;
    return false;
}

// Sums IsInk as 0 or 1 over the area. QRect's bottom() and right() are the last row and column
// inside it, hence the <= in both loops.
int InkIn(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsInk(image, x, y);
    return n;
}

// A QRect built from two points contains both of them, so one is taken off the right and bottom. A
// rectangle ending at 45 mm and one starting there then share no pixel column.
QRect PxRect(double l, double t, double r, double b, int dpi)
{
    return QRect(QPoint(Px(l, dpi), Px(t, dpi)), QPoint(Px(r, dpi) - 1, Px(b, dpi) - 1));
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A 100 x 70 mm label with one object of each kind.
std::vector<std::unique_ptr<TDrawObject>> Scene()
{
    // The tests below repeat these frames in millimetres as plain numbers, so a frame or width
    // changed here has to be changed there too.
    std::vector<std::unique_ptr<TDrawObject>> objects;
    auto rect = std::make_unique<TDrawRectangle>();
    rect->Frame() = TCoordRect(500, 500, 4500, 2500);
    // 0.5 mm, which puts the middle of the outline at 5.25 mm when the frame starts at 5 mm.
    rect->Line().Width.Value = 50;
    rect->Line().Color = clRed;
    rect->Fill().BrushStyle = bsSolid;
    rect->Fill().Color = clYellow;
    objects.push_back(std::move(rect));

    auto rounded = std::make_unique<TDrawRectangle>();
    rounded->Frame() = TCoordRect(5500, 500, 9500, 2500);
    rounded->Line().Width.Value = 30;
    rounded->Line().Color = clBlue;
    // The value is the full width and height of the corner ellipse, so 1200 gives arcs with a
    // radius of 6 mm, not 12.
    rounded->Round().Radius = TCoordPoint(1200, 1200);
    objects.push_back(std::move(rounded));

    auto ellipse = std::make_unique<TDrawEllipse>();
    ellipse->Frame() = TCoordRect(500, 3000, 4500, 5000);
    ellipse->Line().Width.Value = 50;
    ellipse->Line().Color = clGreen;
    // The gradient runs from Color to Color2, here black at the left edge to white at the right.
    ellipse->Fill().FillMode = TFillMode::Gradient;
    ellipse->Fill().BrushStyle = bsSolid;
    ellipse->Fill().Color = clBlack;
    ellipse->Fill().Color2 = clWhite;
    ellipse->Fill().GradientType = TGradientKind::LeftToRight;
    objects.push_back(std::move(ellipse));

    auto line = std::make_unique<TDrawLine>();
    line->Ends().Start = TCoordPoint(5500, 4000);
    line->Ends().End = TCoordPoint(9500, 4000);
    line->Line().Width.Value = 30;
    line->Arrow().ArrowKind = TArrowKind::AtEnd;
    // 4 mm along each barb. The angle and the line colour stay at their defaults, which the arrow
    // test expects to be 30 degrees and black.
    line->Arrow().ArrowSize.Value = 400;
    objects.push_back(std::move(line));

    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(500, 5500, 4500, 6800);
    // 1 mm on all four sides, so the text may start at (6, 56) mm in a frame whose corner is at
    // (5, 55).
    for (int side = 0; side < 4; ++side)
        text->Margin().GetMargin(side).Value = 100;
    text->Char().FontName = Sjis("ＭＳ ゴシック");
    text->Char().FontSize = 20;
    text->Text().Lines = {"ABC"};
    objects.push_back(std::move(text));

    auto vertical = std::make_unique<TDrawCharacter>();
    vertical->Frame() = TCoordRect(5500, 4500, 7000, 6800);
    vertical->Char().FontName = Sjis("ＭＳ ゴシック");
    vertical->Char().FontSize = 14;
    // Three characters of 14 pt, about 4.9 mm each, stack to roughly 15 mm and fit the 23 mm high
    // frame.
    vertical->Char().Vertical = true;
    vertical->Text().Lines = {Sjis("縦書き")};
    objects.push_back(std::move(vertical));
    return objects;
}

// Draws the objects in list order, so later ones cover earlier ones, on a white page of the
// scene's 100 x 70 mm. The same millimetres reach different pixels through the dpi given to the
// wrapper.
QImage Render(const std::vector<TDrawObject*>& objects, int dpi)
{
    QImage image = WhiteImage(Px(100, dpi), Px(70, dpi), dpi);
    TCanvas canvas(&image);
    TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(static_cast<float>(dpi), static_cast<float>(dpi)));
    TDrawingContext context;
    for (TDrawObject* object : objects)
        object->PrintOn(wrapper, FloatPoint(0, 0), context);
    return image;
}

// The pointers are borrowed: the vector of owners must outlive the list.
std::vector<TDrawObject*> Pointers(const std::vector<std::unique_ptr<TDrawObject>>& objects)
{
    std::vector<TDrawObject*> list;
    for (const auto& object : objects)
        list.push_back(object.get());
    return list;
}

// The test parameter is the resolution in dpi. The scene is built and rendered anew for each test,
// which then reads pixels from the finished image.
class ObjectKindDrawing : public ObjectKindsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The base puts the registry of object kinds in place, so it runs before Scene creates any
        // objects.
        ObjectKindsTest::SetUp();
        objects = Scene();
        image = Render(Pointers(objects), GetParam());
        // The resolution is part of the name, so the 96 and 600 dpi pictures do not overwrite each
        // other.
        SaveTestPicture(image, QStringLiteral("object-kinds-%1dpi").arg(GetParam()));
    }
    // Reads one exact pixel without tolerance, which suits places well away from an edge. Outlines
    // are looked for with ColourAround instead.
    QRgb At(double xmm, double ymm) const { return image.pixel(Px(xmm, GetParam()), Px(ymm, GetParam())); }
    // One pixel at 96 dpi is about 0.26 mm, two at 600 dpi about 0.08 mm, so the finer resolution
    // is still checked more strictly.
    int Slack() const { return GetParam() >= 300 ? 2 : 1; }

    std::vector<std::unique_ptr<TDrawObject>> objects;
    QImage image;
};

TEST_P(ObjectKindDrawing, RectangleFrameAndFill)
{
    const int dpi = GetParam();
    // The outline lies inside the frame: centred half a line width in.
    EXPECT_TRUE(ColourAround(image, Px(5.25, dpi), Px(15, dpi), kRed, Slack()));
    // The bottom edge of the frame is at 25 mm, and half of the 0.5 mm line brings the middle of
    // the outline to 24.75.
    EXPECT_TRUE(ColourAround(image, Px(25, dpi), Px(24.75, dpi), kRed, Slack()));
    EXPECT_TRUE(Near(At(25, 15), kYellow, 0)) << "solid fill inside";
    EXPECT_TRUE(Near(At(4.5, 15), kWhite, 0)) << "nothing outside the frame";
    EXPECT_TRUE(Near(At(25, 2), kWhite, 0));
}

TEST_P(ObjectKindDrawing, RoundedCornersAndNoFill)
{
    const int dpi = GetParam();
    EXPECT_TRUE(ColourAround(image, Px(75, dpi), Px(5.15, dpi), kBlue, Slack())) << "the top edge";
    // The arc crosses the corner's diagonal about 1.76 mm in from the outline's own corner, near
    // 6.9 mm. A point 1 mm in from both frame edges therefore lies outside it.
    EXPECT_TRUE(Near(At(56, 6), kWhite, 0)) << "the corner is cut off";
    EXPECT_TRUE(Near(At(75, 15), kWhite, 0)) << "clear brush";
    // The corner ellipse is 12 x 12 mm: the arc passes its 45-degree point.
    const double arc = 5.15 + 6 - 6 * std::cos(M_PI / 4);
    EXPECT_TRUE(ColourAround(image, Px(55.5 + arc - 5.15, dpi), Px(arc, dpi), kBlue, Slack() + 1));
}

TEST_P(ObjectKindDrawing, EllipseOutlineAndGradient)
{
    const int dpi = GetParam();
    EXPECT_TRUE(ColourAround(image, Px(5.25, dpi), Px(40, dpi), kGreen, Slack())) << "leftmost point";
    // The centre is (25, 40) and the half axes are 20 and 10 mm: (19.4 / 20)² + (9.4 / 10)² is
    // about 1.8, more than 1 and so outside.
    EXPECT_TRUE(Near(At(5.6, 30.6), kWhite, 0)) << "outside the ellipse in its frame";
    // An even ramp over 5 to 45 mm gives a grey near 45 at 12 mm and near 210 at 38 mm. The limits
    // are loose enough not to depend on the exact steps.
    EXPECT_LT(qGray(At(12, 40)), qGray(At(38, 40))) << "black on the left to white on the right";
    EXPECT_LT(qGray(At(12, 40)), 100);
}

TEST_P(ObjectKindDrawing, LineWithAnArrowHead)
{
    const int dpi = GetParam();
    EXPECT_TRUE(ColourAround(image, Px(75, dpi), Px(40, dpi), kBlack, Slack()));
    EXPECT_TRUE(ColourAround(image, Px(95, dpi) - 1, Px(40, dpi), kBlack, Slack())) << "the tip";
    // Barb ends 4 mm from the tip at 30 degrees.
    const double bx = 95 - 4 * std::cos(M_PI / 6);
    // bx is 95 - 3.46 = 91.54 mm, and 4 mm at 30 degrees rises 2 mm, which puts the barb ends at
    // 38 and 42 mm around the line at 40.
    EXPECT_TRUE(ColourAround(image, Px(bx, dpi), Px(38, dpi), kBlack, Slack()));
    EXPECT_TRUE(ColourAround(image, Px(bx, dpi), Px(42, dpi), kBlack, Slack()));
    EXPECT_TRUE(Near(At(75, 38), kWhite, 0)) << "the head is open, only at the end";
    EXPECT_TRUE(Near(At(56, 38.5), kWhite, 0)) << "no head at the start";
}

TEST_P(ObjectKindDrawing, TextInkInsideItsBox)
{
    const int dpi = GetParam();
    const QRect box = PxRect(5, 55, 45, 68, dpi);
    EXPECT_GT(InkIn(image, box), 0);
    // Left-aligned at the top of the box inside the 1 mm margins.
    const QRect ink = [&] {
        // The box is measured in the copied part of the image, so it is moved back by the copy's
        // corner. Right and Bottom lie one past the ink, while QRect wants the last pixel. The
        // threshold of 128 leaves out pale smoothing pixels.
        const TRect r = BoxWhere(image.copy(box), [](QRgb p) { return qGray(p) < 128; });
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)).translated(box.topLeft());
    }();
    EXPECT_GE(ink.left(), Px(6, dpi) - 1);
    EXPECT_GE(ink.top(), Px(56, dpi) - 1);
    EXPECT_LT(ink.right(), Px(26, dpi)) << "three characters of 20 pt are about 10 mm wide";
    EXPECT_EQ(InkIn(image, PxRect(30, 55, 45, 68, dpi)), 0);

    const QRect vertical = PxRect(55, 45, 70, 68, dpi);
    // Left relative to the copy, since just its size is used.
    const TRect v = BoxWhere(image.copy(vertical), [](QRgb p) { return qGray(p) < 128; });
    ASSERT_FALSE(v.IsEmpty());
    // Stacked characters are about three times as high as wide, and the same three side by side
    // would be wider than high, so a factor of 2 tells the two apart.
    EXPECT_GT(v.Height(), 2 * v.Width()) << "three characters stacked";
}

TEST_P(ObjectKindDrawing, LooksTheSameAfterSavingAndLoading)
{
    TCardObject saved(&owner);
    // Walking backwards and inserting at 0 keeps the drawing order: the rectangle goes in last and
    // ends up first. The card takes over clones because the fixture still owns the originals.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        saved.Objects.Insert(0, CloneDrawObject(**it).release());
    TRecordSharedList shared;
    const Bytes bytes = Written([&](TStream& s) { saved.SaveToStream(s, shared); });
    TCardObject loaded(&owner);
    TMemoryStream in(bytes);
    loaded.LoadFromStream(in, shared);
    ASSERT_EQ(loaded.Objects.Count(), static_cast<int>(objects.size()));
    std::vector<TDrawObject*> list(loaded.Objects.begin(), loaded.Objects.end());
    // Every pixel must match, with no tolerance, so any property lost on the way that affects the
    // picture shows up.
    EXPECT_TRUE(Render(list, GetParam()) == image);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ObjectKindDrawing, ::testing::Values(96, 600));

// --- outlines at the edge of visibility

struct OutlineCase {
    int32_t width; // 1/100 mm
    TPenStyle style;
    TBrushStyle brush;
    int expectedInk; // pixels of the 10 x 10 mm square at 96 dpi (outline only: -1 any)
    const char* why;
};

// 10 mm at 96 dpi is about 38 pixels. An outline one pixel wide on a 38 pixel square has 4 * 38
// pixels less the 4 corners counted twice, which is 148 or 4 * 37.
const OutlineCase kOutlines[] = {
    {1, psSolid, bsClear, 4 * 37, "0.01 mm is one pixel at screen resolution"},
    {0, psSolid, bsClear, 0, "width 0 draws no outline"},
    {50, psClear, bsClear, 0, "no line and no fill draw nothing"},
    {50, psDash, bsClear, -1, "dashed outlines are one pixel wide"},
};

TEST_F(ObjectKindsTest, OutlineWidths)
{
    for (const auto& c : kOutlines) {
        SCOPED_TRACE(c.why);
        TDrawRectangle rect;
        rect.Frame() = TCoordRect(100, 100, 1100, 1100);
        rect.Line().Width.Value = c.width;
        rect.Line().PenStyle = c.style;
        rect.Fill().BrushStyle = c.brush;
        const QImage image = Render({&rect}, 96);
        const int ink = InkCount(image);
        if (c.expectedInk >= 0) {
            // The 4 pixels of leeway allow for rounding at the corners and sides.
            EXPECT_NEAR(ink, c.expectedInk, 4);
        } else {
            EXPECT_GT(ink, 0);
            // Fewer pixels than the solid outline of the same square means that the dashes leave
            // gaps.
            EXPECT_LT(ink, 4 * 37) << "gaps between the dashes";
            const TRect box = InkBox(image);
            EXPECT_LE(box.Width(), Px(10, 96) + 1) << "one pixel wide, not 0.5 mm";
        }
    }
}

} // namespace

namespace {

TEST_F(ObjectKindsTest, ShapesDrawingBoxIsTheWholeFrame)
{
    for (TPenStyle style : {psClear, psSolid}) {
        TDrawEllipse ellipse;
        ellipse.Frame() = TCoordRect(100, 200, 1100, 900);
        ellipse.Line().PenStyle = style;
        ellipse.Line().Width.Value = 200;
        TCollectingCanvas canvas;
        TDrawingContext context;
        // The frame is (1, 2) to (11, 9) mm, and the drawing offset of 1 mm each way makes it (2,
        // 3) to (12, 10). The 2 mm line would show clearly if it moved the box.
        ellipse.PrintOn(canvas, FloatPoint(1, 1), context);
        ASSERT_EQ(canvas.Elements.size(), 1u) << "an ellipse shows no object frame";
        TFloatRect box;
        canvas.Elements[0]->getDrawingBox(box);
        EXPECT_EQ(box, FloatRect(2, 3, 12, 10)) << "not inset by the line, drawn or not";
    }
    TDrawEllipse ellipse;
    TTestGestureSite site(card.get());
    // The modifier is a temporary that lives until the end of this statement, long enough for the
    // cast to look at its class.
    EXPECT_NE(dynamic_cast<TEllipseModifier*>(CreateModifierFor(site, ellipse).get()), nullptr);
}

} // namespace
