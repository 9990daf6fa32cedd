// Text on an arc laid out with exact fake metrics: where each character stands on its
// ellipse and how it is turned, for every alignment, reversed text, and the layouts that must
// stop (a whole turn, no room left, vanishing radii, fonts that cannot be measured).

#include "FakeCharDevice.h"
#include "document/text/FanShapedCharDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// 10 pixels a millimetre.
const TFloatPoint FanRes{254.0f, 254.0f};
const TRect Square = Rect(0, 0, 400, 400);

// Full-width characters 4 mm wide, lines 4 mm high.
TFanShapedCharDrawing Arc(std::initializer_list<const char*> lines, TCharShift shift = csCenter, int32_t base = 0)
{
    TFanShapedCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = -4;
    d.CharShift = shift;
    d.BaseAngle = base;
    for (const char* line : lines)
        d.Lines.push_back(Sjis(line));
    return d;
}

std::vector<TPlacedChar> Lay(const TFanShapedCharDrawing& d, const TRect& box = Square)
{
    TFakeCharMeasurer measurer;
    return d.Layout(FanRes, measurer, box);
}

TPoint CentreOf(const TRect& box)
{
    return Point((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}

double RadiusOf(const TPlacedChar& c, const TRect& box = Square)
{
    const TPoint o = CentreOf(box);
    return std::hypot(c.Point.X - o.X, c.Point.Y - o.Y);
}

// Tenths of a degree clockwise from the top, in -1800 .. 1800.
double AngleOf(const TPlacedChar& c, const TRect& box = Square)
{
    const TPoint o = CentreOf(box);
    return std::atan2(c.Point.X - o.X, o.Y - c.Point.Y) * 1800 / std::numbers::pi;
}

// The angle a character on a circle stands at, from its turn: escapement = -angle (mod 360°).
int32_t AngleFromEscapement(int32_t escapement)
{
    int32_t a = (3600 - escapement % 3600) % 3600;
    return a > 1800 ? a - 3600 : a;
}

// How far the character's up direction is turned from pointing away from the centre, in tenths
// (0 upright on the curve, 1800 upside down).
int32_t TiltFromOutward(const TPlacedChar& c)
{
    const long a = std::lround(AngleOf(c));
    return static_cast<int32_t>(((c.Escapement + a) % 3600 + 3600) % 3600);
}

std::string TextOf(const std::vector<TPlacedChar>& placed)
{
    std::string text;
    for (const TPlacedChar& c : placed)
        text += SjisToUtf8(c.Text);
    return text;
}

TEST(FanShapedCharLayout, CentredOnTheTopOfACircleMirroredAndStandingOnTheCurve)
{
    const std::vector<TPlacedChar> placed = Lay(Arc({"ＡＢＣ"}));
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(TextOf(placed), "ＡＢＣ");
    // The baseline circle is one line height inside the box: 20 mm - 4 mm.
    EXPECT_EQ(placed[1].Point, Point(200, 40));
    EXPECT_EQ(placed[1].Escapement, 3600);
    EXPECT_EQ(placed[0].Point.X + placed[2].Point.X, 400);
    EXPECT_EQ(placed[0].Point.Y, placed[2].Point.Y);
    EXPECT_LT(placed[0].Point.X, placed[1].Point.X);
    EXPECT_EQ(placed[0].Escapement + placed[2].Escapement, 3600);
    for (const TPlacedChar& c : placed) {
        SCOPED_TRACE(SjisToUtf8(c.Text));
        EXPECT_NEAR(RadiusOf(c), 160, 1);
        const int32_t tilt = TiltFromOutward(c);
        EXPECT_TRUE(tilt <= 5 || tilt >= 3595) << tilt;
    }
    // Neighbours stand one character width (4 mm) apart along the curve.
    const double arc = (AngleOf(placed[1]) - AngleOf(placed[0])) / 1800 * std::numbers::pi * 160;
    EXPECT_NEAR(arc, 40, 1);
}

struct TShiftCase {
    const char* Why;
    TCharShift Shift;
    int32_t Base;
    size_t AtBase; // the character that stands at the base angle
    TPoint Point;
    int32_t Escapement;
};

TEST(FanShapedCharLayout, EachAlignmentPutsItsCharacterAtTheBaseAngle)
{
    const TShiftCase cases[] = {
        {"left, at the top", csLeft, 0, 0, Point(200, 40), 3600},
        {"right, at the top", csRight, 0, 2, Point(200, 40), 3600},
        {"centred on the right", csCenter, 900, 1, Point(360, 200), 2700},
        {"left, on the right", csLeft, 900, 0, Point(360, 200), 2700},
        {"centred at the bottom", csCenter, 1800, 1, Point(200, 360), 1800},
        {"centred on the left", csCenter, 2700, 1, Point(40, 200), 900},
    };
    for (const TShiftCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const std::vector<TPlacedChar> placed = Lay(Arc({"ＡＢＣ"}, c.Shift, c.Base));
        ASSERT_EQ(placed.size(), 3u);
        // Each step along the curve may overshoot by a tenth of a degree.
        EXPECT_NEAR(placed[c.AtBase].Point.X, c.Point.X, 1);
        EXPECT_NEAR(placed[c.AtBase].Point.Y, c.Point.Y, 1);
        EXPECT_NEAR(placed[c.AtBase].Escapement, c.Escapement, 2);
        const double turn = std::fmod(AngleOf(placed[2]) - AngleOf(placed[0]) + 5400, 3600) - 1800;
        EXPECT_GT(turn, 0) << "the line runs clockwise";
    }
}

TEST(FanShapedCharLayout, DistributedLinesAllSpanTheArcOfTheLongest)
{
    TFanShapedCharDrawing d = Arc({"ＡＢＣＤ", "ＡＢ", "Ｑ"}, csInterval);
    d.CharInterval = 1; // distribution replaces it
    const std::vector<TPlacedChar> placed = Lay(d);
    ASSERT_EQ(placed.size(), 7u);
    const int32_t from = AngleFromEscapement(placed[0].Escapement);
    const int32_t to = AngleFromEscapement(placed[3].Escapement);
    EXPECT_NEAR(from, -to, 3) << "the longest line centred on the base angle";
    EXPECT_EQ(AngleFromEscapement(placed[4].Escapement), from) << "the inner line starts where the longest does";
    EXPECT_NEAR(AngleFromEscapement(placed[5].Escapement), to, 3) << "and ends where it ends";
    EXPECT_NEAR(RadiusOf(placed[4]), 120, 1);
    EXPECT_EQ(AngleFromEscapement(placed[6].Escapement), from) << "a lone character stands at the start";
    EXPECT_NEAR(RadiusOf(placed[6]), 80, 1);
}

TEST(FanShapedCharLayout, ReversedTextHangsUpsideDownFromTheOuterEllipseLastLineFirst)
{
    TFanShapedCharDrawing d = Arc({"ＡＢ", "ＣＤ"});
    d.Reverse = true;
    const std::vector<TPlacedChar> placed = Lay(d);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(TextOf(placed), "ＣＤＡＢ");
    EXPECT_GT(placed[0].Point.X, placed[1].Point.X) << "read upside down, the line runs to the left";
    EXPECT_EQ(placed[0].Point.X + placed[1].Point.X, 400) << "still centred on the top";
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(RadiusOf(placed[i]), i < 2 ? 200 : 160, 1);
        EXPECT_NEAR(TiltFromOutward(placed[i]), 1800, 5);
    }
}

struct TTurnCase {
    int32_t Base;
    int32_t Escapement;
};

TEST(FanShapedCharLayout, OnAnEllipseCharactersFollowTheChord)
{
    const TRect wide = Rect(0, 0, 400, 200);
    const TTurnCase cases[] = {
        {0, 3600}, {900, 2700}, {2700, 900},
        {1800, 3600}, // a level chord at the bottom of an ellipse comes out upright
    };
    for (const TTurnCase& c : cases) {
        SCOPED_TRACE(c.Base);
        const std::vector<TPlacedChar> placed = Lay(Arc({"Ａ"}, csLeft, c.Base), wide);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].Escapement, c.Escapement);
    }
    // At 45° the flatter ellipse turns the character less than a circle would.
    const std::vector<TPlacedChar> placed = Lay(Arc({"Ａ"}, csLeft, 450), wide);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_GT(placed[0].Escapement, 3600 - 450);
    EXPECT_LT(placed[0].Escapement, 3600);
    EXPECT_EQ(placed[0].Point, Point(200 + std::lround(160 * std::sin(std::numbers::pi / 4)),
                                     100 - std::lround(60 * std::cos(std::numbers::pi / 4))));
}

TEST(FanShapedCharLayout, ALineStopsAfterAWholeTurnAndNothingFollows)
{
    TFanShapedCharDrawing d = Arc({}, csLeft);
    d.CharHeight = -1;
    AnsiString longLine;
    for (int i = 0; i < 40; ++i)
        longLine += Sjis("Ａ");
    d.Lines = {longLine, Sjis("ＢＢ")};
    // A 4 mm radius: 25 mm round, 40 characters of 1 mm do not fit.
    const std::vector<TPlacedChar> placed = Lay(d, Rect(0, 0, 100, 100));
    EXPECT_GE(placed.size(), 25u);
    EXPECT_LT(placed.size(), 28u);
    for (const TPlacedChar& c : placed)
        EXPECT_EQ(SjisToUtf8(c.Text), "Ａ");
}

struct TRoomCase {
    const char* Why;
    TRect Box;
    long double LineInterval;
    const char* Expected;
};

TEST(FanShapedCharLayout, DrawingStopsAtTheFirstLineWithoutRoom)
{
    const TRoomCase cases[] = {
        {"a 10 mm circle holds two 4 mm lines", Rect(0, 0, 200, 200), 0, "ＡＢ"},
        {"the short axis decides", Rect(0, 0, 400, 200), 0, "ＡＢ"},
        {"the line spacing uses up the room", Rect(0, 0, 200, 200), 2, "Ａ"},
        {"a box too small for one line", Rect(0, 0, 60, 60), 0, ""},
    };
    for (const TRoomCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TFanShapedCharDrawing d = Arc({"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"});
        d.LineInterval = c.LineInterval;
        EXPECT_EQ(TextOf(Lay(d, c.Box)), c.Expected);
    }
}

// Characters with their widths but no height, so that a radius keeps what the box gives it.
class TFlatMeasurer : public TFakeCharMeasurer {
public:
    bool GetTextExtent(const AnsiString& text, TTextExtent& extent) override
    {
        TFakeCharMeasurer::GetTextExtent(text, extent);
        extent.Cy = 0;
        return true;
    }
};

TEST(FanShapedCharLayout, TheDepthOfTheLinesIsTheirHeightsAndTheIntervalsBetweenThem)
{
    TFakeCharMeasurer measurer;
    TFanShapedCharDrawing d = Arc({"あい", "う", "えお"});
    EXPECT_DOUBLE_EQ(static_cast<double>(d.LinesDepth(measurer)), 12.0);
    d.LineInterval = 1.5L;
    EXPECT_DOUBLE_EQ(static_cast<double>(d.LinesDepth(measurer)), 15.0);
    d.Reverse = true;
    EXPECT_DOUBLE_EQ(static_cast<double>(d.LinesDepth(measurer)), 11.0) << "the outermost line hangs inside";
    // A box of twice the depth and a little more holds every line.
    d.Reverse = false;
    const int32_t side = static_cast<int32_t>(2 * (15.0 + 0.5) * 10);
    EXPECT_EQ(Lay(d, Rect(0, 0, side, side)).size(), 5u);
}

// Characters 4 mm wide and high: the arc of a line inside the first is its span.
TEST(FanShapedCharLayout, TheHoldingRadiusLeavesTheInnerLinesRoomAndHalfATurn)
{
    const double pi = std::numbers::pi;
    const struct {
        const char* Why;
        TFanShapedCharDrawing Drawing;
        double Radius;
    } rows[] = {
        {"one line: its depth alone", Arc({"ＡＢＣＤＥＦＧＨ"}), 4},
        {"short inner lines: the depth free inside", Arc({"あい", "う", "えお"}), 24},
        {"a long inner line: half a turn", Arc({"あ", "あいうえおかきくけこさしすせそ"}), 8 + 56 / pi},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        TFakeCharMeasurer measurer;
        EXPECT_NEAR(static_cast<double>(row.Drawing.HoldingRadius(measurer)), row.Radius, 1e-9);
        // Several lines in a square box of that radius: every character is placed, the inner
        // lines not beyond half a turn.
        if (row.Drawing.Lines.size() < 2)
            continue;
        const auto side = static_cast<int32_t>(std::ceil(row.Radius * 20));
        const TRect box = Rect(0, 0, side, side);
        const std::vector<TPlacedChar> placed = Lay(row.Drawing, box);
        size_t characters = 0;
        for (const AnsiString& line : row.Drawing.Lines)
            characters += line.size() / 2;
        EXPECT_EQ(placed.size(), characters);
        // Each step along the ellipse ends up to a tenth of a degree past its length.
        const size_t first = row.Drawing.Lines.front().size() / 2;
        for (size_t i = first; i < placed.size(); ++i)
            EXPECT_LE(std::abs(AngleOf(placed[i], box)), 900.0 + static_cast<double>(placed.size() - first)) << i;
    }
}

TEST(FanShapedCharLayout, VanishingRadiiEnd)
{
    TFanShapedCharDrawing d = Arc({"ＡＢＣＤＥ", "ＡＢ"});
    d.CharHeight = -1;
    const TRect pixel = Rect(0, 0, 1, 1);
    TFlatMeasurer measurer;
    // One pixel standing for 4e-17 mm: a radius of 2e-17 mm is taken for none.
    const float tiny = static_cast<float>(MillimetersPerInch / 4e-17L);
    EXPECT_TRUE(d.Layout({tiny, tiny}, measurer, pixel).empty());
    // A radius of 0.02 mm: the walks along it end after a turn, and so does the line.
    const float small = static_cast<float>(MillimetersPerInch / 0.04L);
    const std::vector<TPlacedChar> placed = d.Layout({small, small}, measurer, pixel);
    EXPECT_LE(placed.size(), 3u);
    EXPECT_NE(TextOf(placed).find("Ａ"), std::string::npos);
}

// Fails for fonts higher than a limit; counts what it was asked.
class TLimitedMeasurer : public TFakeCharMeasurer {
public:
    explicit TLimitedMeasurer(int32_t limit, int32_t answer = 0) : Limit(limit), Answer(answer) {}
    bool GetTextExtent(const AnsiString& text, TTextExtent& extent) override
    {
        if (std::abs(Font.Height) <= Limit) {
            TFakeCharMeasurer::GetTextExtent(text, extent);
            return true;
        }
        extent.Cx = Answer;
        return Answer != 0;
    }
    int32_t Limit;
    int32_t Answer;
};

TEST(FanShapedCharLayout, MeasuringRetriesAtHalfTheResolutionAndGivesUpAtNone)
{
    const TFanShapedCharDrawing d = Arc({"ＡＢＣ"});
    const std::vector<TPlacedChar> exact = Lay(d);
    TLimitedMeasurer coarse(100); // 4 mm fonts measure at 25 units a millimetre only
    EXPECT_EQ(d.Layout(FanRes, coarse, Square), exact);
    EXPECT_EQ(coarse.Font.Height, -100);
    TLimitedMeasurer never(0);
    EXPECT_TRUE(d.Layout(FanRes, never, Square).empty());
    EXPECT_EQ(never.Selections, 7) << "100, 50, 25, 12, 6, 3 and 1 units a millimetre";
    TLimitedMeasurer overflowing(0, 32767);
    EXPECT_TRUE(d.Layout(FanRes, overflowing, Square).empty()) << "Unit Over at every resolution";
}

TEST(FanShapedCharLayout, NothingForEmptyLinesOrABoxWithoutArea)
{
    EXPECT_TRUE(Lay(Arc({"", ""})).empty());
    EXPECT_TRUE(Lay(Arc({"Ａ"}), Rect(10, 10, 10, 300)).empty());
    // An empty line still takes its ring.
    const std::vector<TPlacedChar> placed = Lay(Arc({"", "Ａ"}));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(RadiusOf(placed[0]), 120, 1);
}

TEST(FanShapedCharLayout, DrawsEachCharacterCentredOnItsBaselineWithItsTurn)
{
    TFanShapedCharDrawing d = Arc({"ＡＢ"}, csCenter, 900);
    d.FontColor = 0x123456;
    d.Bold = true;
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    const TRect clip = Rect(5, 5, 395, 395);
    d.Draw(FanRes, measurer, device, clip, Square);
    const std::vector<TPlacedChar> placed = Lay(d);
    ASSERT_EQ(device.CentredCalls.size(), placed.size());
    EXPECT_TRUE(device.Calls.empty());
    for (size_t i = 0; i < placed.size(); ++i) {
        const TTextOutCall& call = device.CentredCalls[i];
        EXPECT_EQ(Point(call.X, call.Y), placed[i].Point);
        EXPECT_EQ(call.Text, placed[i].Text);
        EXPECT_EQ(call.Font.Escapement, placed[i].Escapement);
        EXPECT_NEAR(call.Font.Height, -40, 1) << "a 4 mm em at 10 pixels a millimetre";
        EXPECT_TRUE(call.Font.Bold);
    }
    EXPECT_EQ(device.Color, 0x123456);
    EXPECT_EQ(device.Clip, clip);
    // A font under 2 pixels draws nothing.
    d.CharHeight = -0.1L;
    TFakeCharDevice none;
    d.Draw(FanRes, measurer, none, clip, Square);
    EXPECT_TRUE(none.CentredCalls.empty());
}

} // namespace
