// The outline, interior and corner properties: defaults, the undoable colour changes and
// the pen they give on a device.

#include "../ObjectKindsTestSupport.h"

#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "foundation/GraphicsContext.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

namespace {

// Table-driven checks of colour changes and pens. Most tests apply one change to a fresh property
// or object, compare the result with the row's expected values, then undo it and expect the
// starting state back. Fill undo is compared through the saved bytes, line undo field by field,
// and whole objects through ColoursOf, where a default TColours stands for an untouched object.
// Starting colours are not in the tables but come from the defaults, so a changed default breaks
// many rows at once.
class ShapePropertiesTest : public ObjectKindsTest {};

TEST_F(ShapePropertiesTest, NewObjectsDefaults)
{
    auto rect = CreateDrawObjectOf<TDrawRectangle>();
    EXPECT_EQ(rect->Line().Color, clBlack);
    EXPECT_EQ(rect->Line().PenStyle, psSolid);
    EXPECT_EQ(rect->Line().Width.Value, 1) << "0.01 mm";
    EXPECT_EQ(rect->Fill().FillMode, TFillMode::Brush);
    // Brush mode with a clear brush is what makes it unfilled; the white below is stored all the
    // same.
    EXPECT_EQ(rect->Fill().BrushStyle, bsClear) << "no fill";
    EXPECT_EQ(rect->Fill().Color, clWhite);
    EXPECT_EQ(rect->Fill().Color2, clBlack);
    EXPECT_EQ(rect->Round().Radius, TCoordPoint(0, 0));
    EXPECT_FALSE(rect->Round().SameXY);

    auto text = CreateDrawObjectOf<TDrawCharacter>();
    EXPECT_EQ(text->Line().PenStyle, psClear) << "a text has no outline";
    EXPECT_EQ(text->Char().FontName, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(text->Char().FontSize, 10);
    EXPECT_EQ(text->Char().CharShift, csLeft);
}

// The first four fields are the starting state and the change, the rest what must hold afterwards;
// why labels a failure.
struct FillCase {
    TBrushStyle brush;
    TFillMode mode;
    TColor colour;
    TFillColorPart part;
    TBrushStyle brushAfter;
    TFillMode modeAfter;
    TColor colourAfter;
    TColor colour2After;
    TGradientKind typeAfter;
    const char* why;
};

// Every case starts from Color white, Color2 black, top-to-bottom; the change passes the
// diagonal from the top-left corner.
constexpr TGradientKind kTop = TGradientKind::TopToBottom;
// Differs from the starting kind, so typeAfter reveals whether a change took over the kind it was
// passed.
constexpr TGradientKind kDiagonal = TGradientKind::FromTopLeft;
constexpr TFillColorPart kPlain = TFillColorPart::Plain;
constexpr TFillColorPart kStart = TFillColorPart::GradientStart;
constexpr TFillColorPart kEnd = TFillColorPart::GradientEnd;
constexpr TFillMode kBrush = TFillMode::Brush;
constexpr TFillMode kGradient = TFillMode::Gradient;

// Plain changes ignore the gradient kind passed, hence kTop in their rows. Blue as kStart on a
// clear brush gives a solid brush, gradient mode, Color blue, Color2 still black and the diagonal
// kind; clNone as kEnd switches the mode but keeps the kind.
const FillCase kFillCases[] = {
    {bsCross, kBrush, clNone, kPlain, bsClear, kBrush, clWhite, clBlack, kTop,
     "no colour clears a hatch"},
    {bsClear, kBrush, clRed, kPlain, bsSolid, kBrush, clRed, clBlack, kTop,
     "a colour on a clear brush is solid, not the old hatch"},
    {bsCross, kBrush, clRed, kPlain, bsCross, kBrush, clRed, clBlack, kTop, "hatches stay"},
    {bsClear, kGradient, clRed, kPlain, bsSolid, kBrush, clRed, clBlack, kTop,
     "a plain colour ends the gradient"},
    {bsClear, kBrush, clNone, kEnd, bsSolid, kGradient, clWhite, clBlack, kTop,
     "no end colour: gradient mode, both colours and the type kept"},
    {bsClear, kBrush, clBlue, kStart, bsSolid, kGradient, clBlue, clBlack, kDiagonal,
     "gradient start"},
    {bsSolid, kBrush, clLime, kEnd, bsSolid, kGradient, clWhite, clLime, kDiagonal,
     "gradient end"},
};

TEST_F(ShapePropertiesTest, FillColourChangesAndTheirUndo)
{
    for (const auto& c : kFillCases) {
        SCOPED_TRACE(c.why);
        TFillProperty fill;
        fill.BrushStyle = c.brush;
        fill.FillMode = c.mode;
        // A snapshot from before the change, for the comparison after the undo.
        TFillProperty before;
        before.Assign(fill);
        auto undo = fill.SetColorUndoable(c.colour, kDiagonal, c.part);
        EXPECT_EQ(fill.BrushStyle, c.brushAfter);
        EXPECT_EQ(fill.FillMode, c.modeAfter);
        EXPECT_EQ(fill.Color, c.colourAfter);
        EXPECT_EQ(fill.Color2, c.colour2After);
        EXPECT_EQ(fill.GradientType, c.typeAfter);
        // ASSERT, because the undo record is dereferenced next.
        ASSERT_NE(undo, nullptr);
        fill.RestoreColor(*undo);
        TRecordSharedList shared;
        // Comparing what both would save also catches differences in saved fields that the checks
        // above don't name.
        EXPECT_EQ(Written([&](TStream& s) { fill.SaveToStream(s, shared); }),
                  Written([&](TStream& s) { before.SaveToStream(s, shared); }));
    }
}

// The starting colour is the default black, so colourAfter black means the colour was left alone.
struct LineColourCase {
    TPenStyle style;
    TColor colour;
    TPenStyle styleAfter;
    TColor colourAfter;
    const char* why;
};

const LineColourCase kLineColours[] = {
    {psSolid, clNone, psClear, clBlack, "no colour switches the line off, the colour stays"},
    {psClear, clRed, psSolid, clRed, "a colour brings a switched-off line back solid"},
    {psDash, clRed, psDash, clRed, "other styles stay"},
};

TEST_F(ShapePropertiesTest, LineColourChangesAndTheirUndo)
{
    for (const auto& c : kLineColours) {
        SCOPED_TRACE(c.why);
        TLineProperty line;
        line.PenStyle = c.style;
        auto undo = line.SetColorUndoable(c.colour);
        EXPECT_EQ(line.PenStyle, c.styleAfter);
        EXPECT_EQ(line.Color, c.colourAfter);
        line.RestoreColor(*undo);
        EXPECT_EQ(line.PenStyle, c.style);
        EXPECT_EQ(line.Color, clBlack);
    }
}

// Plain functions with the base class as result, so that rows of different kinds can hold them as
// one pointer type.
std::unique_ptr<TDrawObject> NewRectangle() { return std::make_unique<TDrawRectangle>(); }
std::unique_ptr<TDrawObject> Ell() { return std::make_unique<TDrawEllipse>(); }
std::unique_ptr<TDrawObject> Txt() { return std::make_unique<TDrawCharacter>(); }
std::unique_ptr<TDrawObject> Line() { return std::make_unique<TDrawLine>(); }

// What colour each target of each kind changes, read back as (fill, fill2, line, font).
struct TColours {
    // These equal a new object's colours, so TColours{} means "nothing changed" in the rows and
    // after the undo.
    TColor Fill = clWhite, Fill2 = clBlack, Line = clBlack, Font = clBlack;
    friend bool operator==(const TColours&, const TColours&) = default;
};

TColours ColoursOf(const TDrawObject& object)
{
    TColours c;
    // An object without the property gives null and its entries keep their defaults; a line
    // therefore reads as white and black fill.
    if (auto* fill = GetProperty<TFillProperty>(object)) {
        c.Fill = fill->Color;
        c.Fill2 = fill->Color2;
    }
    if (auto* line = GetProperty<TLineProperty>(object))
        c.Line = line->Color;
    if (auto* chars = GetProperty<TCharProperty>(object))
        c.Font = chars->FontColor;
    return c;
}

TEST_F(ShapePropertiesTest, ColourTargetsOfEachKind)
{
    struct Row {
        std::unique_ptr<TDrawObject> (*make)();
        TFillTarget target;
        TColours after;
        const char* why;
    };
    const Row rows[] = {
        {NewRectangle, TFillTarget::FillColor, {clRed, clBlack, clBlack, clBlack}, "rectangle fill"},
        {NewRectangle, TFillTarget::LineColor, {clWhite, clBlack, clRed, clBlack}, "rectangle line"},
        {NewRectangle, TFillTarget::FontColor, {}, "a rectangle has no font"},
        {NewRectangle, TFillTarget::GradientStart, {clRed, clBlack, clBlack, clBlack}, "rectangle gradient start"},
        {NewRectangle, TFillTarget::GradientEnd, {clWhite, clRed, clBlack, clBlack}, "rectangle gradient end"},
        {Ell, TFillTarget::GradientEnd, {clWhite, clRed, clBlack, clBlack}, "ellipse gradient end"},
        {Line, TFillTarget::FillColor, {}, "a line has no fill"},
        {Txt, TFillTarget::FontColor, {clWhite, clBlack, clBlack, clRed}, "text font"},
        {Txt, TFillTarget::LineColor, {clWhite, clBlack, clRed, clBlack}, "text frame line"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        auto object = r.make();
        auto undo = object->SetFillColor(clRed, TGradientKind::FromBottomLeft, r.target);
        EXPECT_EQ(ColoursOf(*object), r.after);
        // An undo record is expected exactly when a colour changed: a rectangle asked for a font
        // colour must answer null.
        EXPECT_EQ(undo != nullptr, !(r.after == TColours{}));
        // Also called with null for the rows that change nothing, so RestoreFillColor has to
        // accept it.
        object->RestoreFillColor(undo.get(), r.target);
        EXPECT_EQ(ColoursOf(*object), TColours{});
    }
    // Unlike fill and outline, where clNone switches something off, a font ignores it and there is
    // nothing to undo.
    EXPECT_EQ(Txt()->SetFillColor(clNone, kTop, TFillTarget::FontColor), nullptr) << "no colour leaves the font";
}

// width is in 0.01 mm, penWidth in device pixels.
struct PenCase {
    int dpi;
    int32_t width;
    TPenStyle style;
    int32_t penWidth;
    TPenStyle penStyle;
    const char* why;
};

// The width is converted by dpi / 25.4 and rounded: 1 mm gives 3.78, so 4 pixels at 96 dpi, and
// 23.6, so 24 at 600. A width of 1 gives 0.04 pixels and is raised to 1, while 0 turns the pen
// clear. Dashed lines skip the 24 pixels and get 1.
const PenCase kPens[] = {
    {96, 1, psSolid, 1, psSolid, "0.01 mm is at least one pixel"},
    {96, 0, psSolid, 0, psClear, "no width, no line"},
    {96, 100, psSolid, 4, psSolid, "1 mm at 96 dpi"},
    {600, 100, psSolid, 24, psSolid, "1 mm at 600 dpi"},
    {600, 100, psDash, 1, psDash, "dashes are one pixel wide"},
    {600, 100, psClear, 0, psClear, "no line"},
};

TEST_F(ShapePropertiesTest, PenOnADevice)
{
    for (const auto& c : kPens) {
        SCOPED_TRACE(c.why);
        // Nothing is drawn, so the image's size doesn't matter; the resolution comes from the
        // context.
        QImage image = WhiteImage(4, 4);
        TCanvas canvas(&image);
        TCanvasWrapperGraphicsContext context(canvas, {0, 0}, FloatPoint(c.dpi, c.dpi), std::nullopt);
        TLineProperty line;
        line.Width.Value = c.width;
        line.PenStyle = c.style;
        line.Color = clRed;
        const TPen pen = line.DevicePen(context);
        EXPECT_EQ(pen.Width, c.penWidth);
        EXPECT_EQ(pen.Style, c.penStyle);
        EXPECT_EQ(pen.Mode, pmCopy);
        // The colour is passed on even when the pen is clear.
        EXPECT_EQ(pen.Color, clRed);
    }
}

} // namespace
