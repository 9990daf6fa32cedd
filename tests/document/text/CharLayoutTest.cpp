// Layout arithmetic of the text drawing on exact fake metrics: at 253.999 dpi one
// millimetre is ten device units, and an em of 5 mm makes a double-byte character 50 units.

#include "FakeCharDevice.h"
#include "document/text/CharDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Draws short texts through TCharDrawing onto a device that records its calls, then compares the
// places, fonts and sizes that come out with values worked out by hand. The two case tables go
// through MakeDrawing and Draw, and Trace turns the recorded glyphs into one string to compare.
// The other tests set up a drawing directly and look at single calls, at how much was measured, or
// at the sizes Draw wrote back into the drawing. Because Draw can change the drawing it is called
// on, each case builds its own drawing, measurer and device, and nothing carries over from one to
// the next.
const TFloatPoint TenPerMM{253.999f, 253.999f};

// Joins the calls in the order they were made, as text@x,y with one space between them. The text
// goes back to UTF-8 so that it compares with the literals in the tables. No calls give an empty
// string, which is how a row says that nothing may be drawn.
std::string Trace(const std::vector<TTextOutCall>& calls)
{
    std::ostringstream out;
    for (size_t i = 0; i < calls.size(); ++i)
        out << (i ? " " : "") << SjisToUtf8(calls[i].Text) << "@" << calls[i].X << "," << calls[i].Y;
    return out.str();
}

// Splits before converting, because the byte of '|' can also be the second byte of a Shift-JIS
// character (ポ is 83 7C), while in UTF-8 it stands for nothing but itself. "あ||い" gives three
// lines with an empty one in the middle, and "|" gives two empty lines.
TStrings SplitLines(const char* utf8)
{
    TStrings lines;
    std::string s(utf8);
    size_t start = 0;
    for (;;) {
        size_t p = s.find('|', start);
        // The piece is stored before the end is tested, so the text after the last '|' is kept
        // even when it is empty, and the result has at least one line.
        lines.push_back(Sjis(s.substr(start, p == std::string::npos ? std::string::npos : p - start)));
        if (p == std::string::npos)
            break;
        start = p + 1;
    }
    return lines;
}

// The tables fill this by position, and five bools stand side by side: a field added or moved here
// shifts the values of each row without a compile error. MakeDrawing must follow any change.
struct TLayoutCase {
    const char* Why;
    const char* Lines; // '|' separates lines
    // A negative height is the em, so -5 makes a double-byte character 50 units wide. A positive
    // one is a cell height. The rows that fit to the frame pass 0, since their size comes from the
    // box.
    double Height;     // mm
    double Width;
    // Put between characters and not after the last: 1 mm turns a pitch of 50 units into 60, so
    // three characters stand at 0, 60 and 120.
    double CharInterval;
    // Put between lines: two lines of 50 units with 2 mm between them are 120 high, so at the
    // bottom of a box of 200 they start at 80 and 150.
    double LineInterval;
    uint8_t Shift;
    uint8_t VShift;
    bool Vertical;
    bool Wrap;
    bool Fixed;
    bool Force;
    bool VertInHorz;
    // Quarter turns clockwise. Each turn moves the corner the text starts from: top left, top
    // right, bottom right, bottom left.
    int Rotation;
    int BoxW; // device units
    int BoxH;
    // In the format of Trace, in drawing order. An empty string means that no character may be
    // drawn at all.
    const char* Expected;
};

// Places follow from the 50-unit character. Three take 150 of 500 units, so centred they start at
// 175 and right aligned at 350; distributed, the 350 left over make two gaps of 175, a pitch of
// 225. In the first wrapped row five kana fill 250 units exactly, but '。' may not start a line, so
// お moves down with it and the 50 units freed are shared by three gaps: 0, 67, 133, 200. Three
// upright digits at 6 mm are 90 wide in a 60-unit column, so the column moves in by half the
// excess, from 500 to 485.
const TLayoutCase LayoutCases[] = {
    {"left aligned", "あいう", -5, 0, 0, 0, csLeft, csTop, false, false, false, false, false, 0, 500, 200,
     "あ@0,0 い@50,0 う@100,0"},
    {"centred", "あいう", -5, 0, 0, 0, csCenter, csTop, false, false, false, false, false, 0, 500, 200,
     "あ@175,0 い@225,0 う@275,0"},
    {"right aligned", "あいう", -5, 0, 0, 0, csRight, csTop, false, false, false, false, false, 0, 500, 200,
     "あ@350,0 い@400,0 う@450,0"},
    {"character interval between, not after", "あいう", -5, 0, 1, 0, csLeft, csTop, false, false, false,
     false, false, 0, 500, 200, "あ@0,0 い@60,0 う@120,0"},
    {"half-width characters are half an em", "aあb", -5, 0, 0, 0, csLeft, csTop, false, false, false,
     false, false, 0, 500, 200, "a@0,0 あ@25,0 b@75,0"},
    {"distributed over the line", "あいう", -5, 0, 0, 0, csInterval, csTop, false, false, false, false,
     false, 0, 500, 200, "あ@0,0 い@225,0 う@450,0"},
    {"a single distributed character starts at 0 in the free layout", "あ", -5, 0, 0, 0, csInterval, csTop,
     false, false, false, false, false, 0, 500, 200, "あ@0,0"},
    {"block of lines in the middle", "あ|い", -5, 0, 0, 0, csLeft, csMiddle, false, false, false, false,
     false, 0, 500, 200, "あ@0,50 い@0,100"},
    {"block of lines at the bottom, with line interval", "あ|い", -5, 0, 0, 2, csLeft, csBottom, false,
     false, false, false, false, 0, 500, 200, "あ@0,80 い@0,150"},
    {"empty line keeps its place", "あ||い", -5, 0, 0, 0, csLeft, csTop, false, false, false, false, false,
     0, 500, 200, "あ@0,0 い@0,100"},
    {"vertical: down from the top right", "あい", -5, 0, 0, 0, csLeft, csTop, true, false, false, false,
     false, 0, 500, 200, "あ@500,0 い@500,50"},
    {"vertical second line to the left", "あ|い", -5, 0, 0, 0, csLeft, csTop, true, false, false, false,
     false, 0, 500, 200, "あ@500,0 い@450,0"},
    {"vertical wide minus drawn as '-'", "あ－", -5, 0, 0, 0, csLeft, csTop, true, false, false, false,
     false, 0, 500, 200, "あ@500,0 -@500,50"},
    {"rotation 1", "あい", -5, 0, 0, 0, csLeft, csTop, false, false, false, false, false, 1, 500, 200,
     "あ@500,0 い@500,50"},
    {"rotation 2: upside down from the bottom right", "あい", -5, 0, 0, 0, csLeft, csTop, false, false,
     false, false, false, 2, 500, 200, "あ@500,200 い@450,200"},
    {"rotation 3: up from the bottom left", "あい", -5, 0, 0, 0, csLeft, csTop, false, false, false, false,
     false, 3, 500, 200, "あ@0,200 い@0,150"},
    {"vertical with rotation 3 runs left to right", "あい", -5, 0, 0, 0, csLeft, csTop, true, false, false,
     false, false, 3, 500, 200, "あ@0,0 い@50,0"},
    {"wrap: '。' takes the last fitting kana along; the first piece is justified", "あいうえお。", -5, 0, 0,
     0, csLeft, csTop, false, true, false, false, false, 0, 250, 200,
     "あ@0,0 い@67,0 う@133,0 え@200,0 お@0,50 。@50,50"},
    {"wrap: one fits and the next is '、': both stay", "あ、い", -5, 0, 0, 0, csLeft, csTop, false, true,
     false, false, false, 0, 50, 200, "あ@0,0 、@0,0 い@0,50"},
    {"wrap: nothing fits, one unit a line", "あい", -5, 0, 0, 0, csLeft, csTop, false, true, false, false,
     false, 0, 40, 200, "あ@0,0 い@0,50"},
    {"wrap: last piece follows the alignment", "あいうえおか", -5, 0, 0, 0, csRight, csTop, false, true,
     false, false, false, 0, 250, 200, "あ@0,0 い@50,0 う@100,0 え@150,0 お@200,0 か@200,50"},
    {"wrap: empty paragraph is an empty line", "あ||い", -5, 0, 0, 0, csLeft, csTop, false, true, false,
     false, false, 0, 250, 200, "あ@0,0 い@0,100"},
    {"upright group of two digits: one cell, no extra", "あ12い", -5, 0, 0, 0, csLeft, csTop, true, false,
     false, false, true, 0, 500, 200, "あ@500,0 12@450,50 い@500,100"},
    {"upright group of three digits widens the line", "あ123", -6, 0, 0, 0, csLeft, csTop, true, false,
     false, false, true, 0, 500, 200, "あ@485,0 123@410,60"},
    {"wrapped: a widened piece sits inside its own extra space", "あ123", -6, 0, 0, 0, csLeft, csTop, true,
     true, false, false, true, 0, 500, 200, "あ@485,0 123@410,60"},
    {"full-width digits are drawn as half-width", "１２", -5, 0, 0, 0, csLeft, csTop, true, false, false,
     false, true, 0, 500, 200, "12@450,0"},
    {"six digits are six ordinary characters", "123456", -5, 0, 0, 0, csLeft, csTop, true, false, false,
     false, true, 0, 500, 200, "1@500,0 2@500,25 3@500,50 4@500,75 5@500,100 6@500,125"},
    {"digits stay ordinary without the upright switch", "12", -5, 0, 0, 0, csLeft, csTop, true, false,
     false, false, false, 0, 500, 200, "1@500,0 2@500,25"},
    {"fit to frame: one line fills the width", "あいう", 0, 0, 0, 0, csLeft, csTop, false, false, true,
     false, false, 0, 300, 100, "あ@0,0 い@100,0 う@200,0"},
    {"fit to frame, two lines: gap spreads the lines over the height", "あいう|あ", 0, 0, 0, 0, csLeft,
     csTop, false, false, true, false, false, 0, 300, 100, "あ@0,0 い@100,0 う@200,0 あ@0,50"},
    {"fit to frame keeping the ratio: a single distributed character is centred", "あ", 0, 0, 0, 0,
     csInterval, csTop, false, false, true, true, false, 0, 300, 100, "あ@100,0"},
    {"fit to frame keeping the ratio: the longest line is spread", "あいう|あい", 0, 0, 0, 0, csLeft, csTop,
     false, false, true, true, false, 0, 300, 100, "あ@0,0 い@125,0 う@250,0 あ@0,50 い@125,50"},
    {"fit to frame: intervals alone exceed the line", "あいう", 0, 0, 20, 0, csLeft, csTop, false, false,
     true, false, false, 0, 300, 100, ""},
    {"fit to frame: line intervals fill the box", "あ|い", 0, 0, 0, 20, csLeft, csTop, false, false, true,
     false, false, 0, 300, 100, ""},
    {"too small to draw", "あい", -0.1, 0, 0, 0, csLeft, csTop, false, false, false, false, false, 0, 500,
     200, ""},
    {"all lines empty", "|", -5, 0, 0, 0, csLeft, csTop, false, false, false, false, false, 0, 500, 200, ""},
    {"no box", "あ", -5, 0, 0, 0, csLeft, csTop, false, false, false, false, false, 0, 0, 200, ""},
    {"a lead byte at the end of a line ends it", "LEAD", -5, 0, 0, 0, csLeft, csTop, false, false, false,
     false, false, 0, 500, 200, "あ@0,0"},
};

// Copies the whole case into a new drawing. The box and the expected trace stay with the caller,
// which needs them for Draw and for the comparison.
TCharDrawing MakeDrawing(const TLayoutCase& c)
{
    TCharDrawing d;
    d.FontName = "F";
    d.Lines = SplitLines(c.Lines);
    d.CharHeight = c.Height;
    d.CharWidth = c.Width;
    d.CharInterval = c.CharInterval;
    d.LineInterval = c.LineInterval;
    d.CharShift = c.Shift;
    d.CharVShift = c.VShift;
    d.Vertical = c.Vertical;
    d.WrapMode = c.Wrap;
    d.FixedFrame = c.Fixed;
    d.ForceRatio = c.Force;
    d.VertInHorz = c.VertInHorz;
    d.Rotation = c.Rotation;
    return d;
}

// Runs each row on the fixed-width metrics, where a place depends on the count of characters and
// not on which ones they are, apart from half and full width.
TEST(CharLayoutTest, Table)
{
    for (const TLayoutCase& c : LayoutCases) {
        SCOPED_TRACE(c.Why);
        // The word stands for a text that a UTF-8 literal can't hold: a Shift-JIS line that breaks
        // off in the middle of a character.
        bool lead = std::string(c.Lines) == "LEAD";
        TCharDrawing d = MakeDrawing(c);
        // 0x82 opens a two-byte character and no second byte follows. The layout has to end the
        // line there and draw just the あ, without reading past the end of the string.
        if (lead)
            d.Lines = {Sjis("あ") + "\x82"};
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, Rect(0, 0, c.BoxW, c.BoxH), Rect(0, 0, c.BoxW, c.BoxH));
        EXPECT_EQ(Trace(device.Glyphs()), c.Expected);
    }
}

// Proportional metrics (at an em of 8 mm: "i", "l", ".", ",", " " and "1" are 20 units, "W",
// "M" and "m" 60, "。", "、" and "，" 40, other single bytes 40 and double bytes 80), so that
// each place depends on the widths of the characters before and after it.
const TLayoutCase ProportionalCases[] = {
    {"mixed letters and kana, left", "Wil あ.mい", -8, 0, 0, 0, csLeft, csTop, false, false, false, false,
     false, 0, 1000, 300, "W@0,0 i@60,0 l@80,0 あ@120,0 .@200,0 m@220,0 い@280,0"},
    {"centred with an interval", "Wil あ.mい", -8, 0, 0.7, 0, csCenter, csTop, false, false, false, false,
     false, 0, 1000, 300, "W@296,0 i@363,0 l@390,0 あ@444,0 .@530,0 m@557,0 い@624,0"},
    {"right aligned", "Wil あ.mい", -8, 0, 0, 0, csRight, csTop, false, false, false, false, false, 0, 1000,
     300, "W@640,0 i@700,0 l@720,0 あ@760,0 .@840,0 m@860,0 い@920,0"},
    {"distributed", "Wil あ.mい", -8, 0, 0, 0, csInterval, csTop, false, false, false, false, false, 0, 1000,
     300, "W@0,0 i@151,0 l@263,0 あ@486,0 .@657,0 m@769,0 い@920,0"},
    {"wrap: '。' and ',' past the line end take the last character along", "Mailあい。うlえ,M", -8, 0, 0, 0,
     csLeft, csTop, false, true, false, false, false, 0, 300, 400,
     "M@0,0 a@80,0 i@140,0 l@180,0 あ@220,0 い@0,80 。@107,80 う@173,80 l@280,80 え@0,160 ,@80,160 M@100,160"},
    {"wrap with an interval, centred", "Wil あ.mいう、えお", -8, 0, 0.5, 0, csCenter, csTop, false, true, false,
     false, false, 0, 300, 400,
     "W@0,0 i@76,0 l@112,0 あ@184,0 .@280,0 m@0,80 い@73,80 う@167,80 、@260,80 え@68,160 お@152,160"},
    {"wrap, distributed", "あいiうMえおか、", -8, 0, 0, 0, csInterval, csTop, false, true, false, false, false,
     0, 300, 400, "あ@0,0 い@93,0 i@187,0 う@220,0 M@0,80 え@100,80 お@220,80 か@0,160 、@260,160"},
    {"wrap: where only the mark would fit, both go", "W。あ", -8, 0, 0, 0, csLeft, csTop, false, true, false,
     false, false, 0, 70, 400, "W@0,0 。@30,0 あ@0,80"},
    {"wrap, vertical, with an upright group", "あ12い。うえお", -8, 0, 0, 0, csLeft, csTop, true, true, false,
     false, true, 0, 400, 250, "あ@400,0 12@330,125 い@320,0 。@320,105 う@320,170 え@240,0 お@240,80"},
    {"fit to frame", "Wil あ.m|いう", 0, 0, 0, 0, csLeft, csTop, false, false, true, false, false, 0, 500, 200,
     "W@0,0 i@107,0 l@143,0 あ@214,0 .@357,0 m@393,0 い@0,100 う@143,100"},
    {"fit to frame, centred, with an interval", "Wil あ.m|いう", 0, 0, 0.3, 0, csCenter, csTop, false, false,
     true, false, false, 0, 500, 200, "W@0,0 i@106,0 l@144,0 あ@218,0 .@359,0 m@397,0 い@111,100 う@251,100"},
    {"fit to frame keeping the ratio", "Wil あ|いうえお.", 0, 0, 0, 0, csRight, csTop, false, false, true, true,
     false, 0, 500, 200, "W@206,0 i@292,0 l@328,0 あ@400,0 い@0,100 う@119,100 え@237,100 お@356,100 .@475,100"},
};

// Uses unequal widths, so an error in which character's width is added shows up as a wrong place.
// "Wil あ.mい" measures 360 units: right aligned in 1000 it starts at 640, and distributed the 640
// left over make seven gaps of 91.4, which puts 'i' at 60 + 91.4 = 151. The space has its own
// width and gap there although it is missing from the trace. In "W。あ" the 100 units of "W。" are
// pressed into a line of 70, so the mark starts at 30, over the W.
TEST(CharLayoutTest, ProportionalBreaksAndPlaces)
{
    for (const TLayoutCase& c : ProportionalCases) {
        SCOPED_TRACE(c.Why);
        TCharDrawing d = MakeDrawing(c);
        TProportionalCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, Rect(0, 0, c.BoxW, c.BoxH), Rect(0, 0, c.BoxW, c.BoxH));
        EXPECT_EQ(Trace(device.Glyphs()), c.Expected);
    }
}

// A line is measured a bounded number of times whatever its length, not once per character
// through the rest of it: a pasted list of 4,000 characters on one line costs no more per
// character than a short one.
TEST(CharLayoutTest, ALongLineIsMeasuredABoundedNumberOfTimesPerCharacter)
{
    // One row for each way a line is laid out, since each could bring back a cost that grows with
    // the square of the length.
    const struct {
        const char* Why;
        uint8_t Shift;
        bool Wrap;
        bool Fixed;
        bool Force;
    } rows[] = {
        {"aligned", csCenter, false, false, false},
        {"distributed", csInterval, false, false, false},
        {"wrapped", csLeft, true, false, false},
        {"fit to the frame", csRight, false, true, false},
        {"fit keeping the ratio", csLeft, false, true, true},
    };
    // One copy of the text is 25 bytes in Shift-JIS, so the loop stops at 160 copies and exactly
    // 4000 bytes. The limit checked below counts bytes as well.
    AnsiString line;
    while (line.size() < 4000)
        line += Sjis("東京都千代田区1-2-3、Wil.");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        TCharDrawing d;
        d.FontName = "F";
        // Fitting takes its size from the box, so no height is set for it. Otherwise an em of 0.5
        // mm, 5 units, keeps the long line small.
        d.CharHeight = row.Fixed ? 0 : -0.5;
        d.CharShift = row.Shift;
        d.WrapMode = row.Wrap;
        d.FixedFrame = row.Fixed;
        d.ForceRatio = row.Force;
        d.Lines = {line};
        TProportionalCharMeasurer measurer;
        TFakeCharDevice device;
        // A narrow tall box for the set size, a long low one to fit to.
        const TRect box = row.Fixed ? Rect(0, 0, 40000, 20) : Rect(0, 0, 600, 30000);
        d.Draw(TenPerMM, measurer, device, box, box);
        // Without this a drawing that gave up early would pass the limit below by measuring next
        // to nothing.
        EXPECT_FALSE(device.Glyphs().empty());
        // The limit is 64 * 4000 = 256,000 bytes. Measuring the rest of the line again at each of
        // its 2,720 characters would come to over five million, so the factor leaves room for
        // several passes but not for that.
        EXPECT_LT(measurer.MeasuredBytes, 64 * static_cast<long>(line.size()));
    }
}

// 7,000 em-wide characters of 5 mm measure more than the measuring context answers at once at
// any of its resolutions; the line is laid out all the same, at the pitch of a short one.
TEST(CharLayoutTest, ALineLongerThanTheMeasuringLimitIsLaidOut)
{
    // The three shifts use the total width differently: left needs just the running places, right
    // needs the whole sum, and distribution divides what is left over, which is negative here.
    for (const uint8_t shift : {csLeft, csRight, csInterval}) {
        SCOPED_TRACE(static_cast<int>(shift));
        TCharDrawing d;
        d.FontName = "F";
        d.CharHeight = -5;
        d.CharShift = shift;
        AnsiString line;
        for (int i = 0; i < 7000; ++i)
            line += Sjis("あ");
        d.Lines = {line};
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 200), Rect(0, 0, 500, 200));
        const std::vector<TTextOutCall> glyphs = device.Glyphs();
        // Stops the test if characters are missing, as the checks below index the second glyph and
        // the last but one.
        ASSERT_EQ(glyphs.size(), 7000u);
        // The line runs far out of the 500-unit box, to 349,950, and is still recorded in full. A
        // pitch measured at a coarser resolution would add up over 6,999 steps and show in the
        // last place.
        if (shift == csLeft) {
            EXPECT_EQ(glyphs[1].X, 50);
            EXPECT_EQ(glyphs.back().X, 6999 * 50);
        } else {
            EXPECT_EQ(glyphs.back().X, 450) << "ending at the line's end";
        }
        // Right aligned, the overflow goes out to the left, so the last two characters keep the
        // normal pitch of 50. Distributed, the first character stays at 0 and the last at 450,
        // with the rest pressed in between.
        if (shift == csRight)
            EXPECT_EQ(glyphs[6998].X, 400);
        else
            EXPECT_EQ(glyphs.front().X, 0);
    }
}

// The escapement is in tenths of a degree. Vertical text starts at 2700 and each rotation takes
// off 900, modulo 3600: vertical turned twice is 2700 - 1800 = 900, and horizontal turned once is
// 0 - 900 = 2700. The '@' mark depends on Vertical alone, so turning horizontal text does not add
// it, and a face that already has it loses it.
TEST(CharLayoutTest, FontsFollowTheDirectionAndVerticalFace)
{
    struct Row {
        const char* Why;
        const char* Face;
        bool Vertical;
        int Rotation;
        const char* DrawnFace;
        int32_t Escapement;
    } rows[] = {
        {"horizontal", "F", false, 0, "F", 0},
        {"vertical adds the mark", "F", true, 0, "@F", 2700},
        {"vertical on a marked face removes it", "@F", true, 0, "F", 2700},
        {"rotation 1", "F", false, 1, "F", 2700},
        {"rotation 2", "F", false, 2, "F", 1800},
        {"rotation 3", "F", false, 3, "F", 900},
        {"vertical turned twice", "F", true, 2, "@F", 900},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Why);
        TCharDrawing d;
        d.FontName = r.Face;
        d.Vertical = r.Vertical;
        d.Rotation = r.Rotation;
        d.CharHeight = -5;
        d.Bold = true;
        d.FontColor = clRed;
        d.Lines = {Sjis("あ")};
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 500), Rect(0, 0, 500, 500));
        // One character without underline is one call. The checks below read that call, so the
        // test has to stop here if there is none.
        ASSERT_EQ(device.Calls.size(), 1u);
        EXPECT_EQ(device.Calls[0].Font.FaceName, r.DrawnFace);
        EXPECT_EQ(device.Calls[0].Font.Escapement, r.Escapement);
        EXPECT_EQ(device.Calls[0].Font.Height, -49); // -49.5 truncated toward zero
        EXPECT_TRUE(device.Calls[0].Font.Bold);
        EXPECT_EQ(device.Color, clRed);
        // Widths must be measured with the same face as is drawn, the mark included, or the places
        // would belong to another font.
        EXPECT_EQ(measurer.Font.FaceName, r.DrawnFace);
        EXPECT_EQ(measurer.Font.Height, -500); // 100 units per mm, whatever the device
    }
}

// An upright group is drawn as horizontal text inside a vertical column, so it needs a font of its
// own for a single call, and the column's font has to be selected again after it.
TEST(CharLayoutTest, UprightGroupFontIsHorizontalWithoutTheMark)
{
    TCharDrawing d;
    d.FontName = "F";
    d.Vertical = true;
    d.VertInHorz = true;
    d.CharHeight = 6; // a cell height and no width: the group font comes from the height
    // The group stands first so that the second call shows whether the column's font came back.
    d.Lines = {Sjis("12あ")};
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 500), Rect(0, 0, 500, 500));
    // Both digits go out in one call, so the whole text is two calls and not three.
    ASSERT_EQ(device.Calls.size(), 2u);
    EXPECT_EQ(device.Calls[0].Text, "12");
    EXPECT_EQ(device.Calls[0].Font.FaceName, "F");
    EXPECT_EQ(device.Calls[0].Font.Escapement, 0);
    EXPECT_EQ(device.Calls[0].Font.Height, 60);
    // Half of the 60-unit height, so that the two digits together fill one 60-unit cell of the
    // column.
    EXPECT_EQ(device.Calls[0].Font.Width, 30);
    // The fonts are made again at the text's size for what follows.
    EXPECT_EQ(device.Calls[1].Font.FaceName, "@F");
    EXPECT_EQ(device.Calls[1].Font.Height, 60);
    // Zero leaves the width to the face's own proportions. A value of 30 here would mean that the
    // width of the group had leaked into the text after it.
    EXPECT_EQ(device.Calls[1].Font.Width, 0);
}

// The underline is made of spaces in an underlined font, so its length is a multiple of the width
// of a space and is rounded down rather than running past the text.
TEST(CharLayoutTest, UnderlineIsARunOfWholeSpaces)
{
    TCharDrawing d;
    d.FontName = "F";
    d.CharHeight = -5;
    d.CharInterval = 0.6;
    d.Underline = true;
    d.Lines = {Sjis("あい")};
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 200), Rect(0, 0, 500, 200));
    // 10.6 mm = 106 units; spaces of 25 units: four whole ones, 6 units short of the end.
    ASSERT_EQ(device.Calls.size(), 3u);
    // The run comes first, before the two characters, and starts where the line starts.
    EXPECT_EQ(device.Calls[0].Text, "    ");
    EXPECT_EQ(device.Calls[0].X, 0);
    EXPECT_TRUE(device.Calls[0].Font.Underline);
}

// Here the underline covers the whole 500 units of the line, 500 / 25 = 20 spaces, and not just
// the 100 units that the two characters take up.
TEST(CharLayoutTest, DistributedUnderlineSpansTheWholeLine)
{
    TCharDrawing d;
    d.FontName = "F";
    d.CharHeight = -5;
    d.CharShift = csInterval;
    d.Underline = true;
    d.Lines = {Sjis("あい")};
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 200), Rect(0, 0, 500, 200));
    ASSERT_FALSE(device.Calls.empty());
    EXPECT_EQ(device.Calls[0].Text, AnsiString(20, ' '));
}

// Ten characters fitted into a box 2 mm wide are 0.1 mm a half width: under two dots on the
// face at 96 dpi, its zoom of 120 % and a 300 dpi queue, where the text is too small to draw,
// and two dots or more at 600 and 1200 dpi. Where a fitted width rounds to no dots at all, it
// never becomes a font of the face's own proportions, full-width glyphs piled up in the box.
TEST(CharLayoutTest, AFittedWidthUnderTwoDotsIsTooSmallOnEveryDevice)
{
    // A half width of 0.1 mm is 0.38 dots at 96 dpi, 0.45 at 115.2, 1.18 at 300, 2.36 at 600 and
    // 4.72 at 1200. Rounded that is 0, 0, 1, 2 and 5, and drawing begins at 2.
    const struct Row {
        float Dpi;
        size_t Drawn;
    } rows[] = {{96, 0}, {115.2f, 0}, {300, 0}, {600, 10}, {1200, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Dpi);
        TCharDrawing d;
        d.FontName = "F";
        d.FixedFrame = true;
        d.Lines = {Sjis("あいうえおかきくけこ")};
        // The size in millimetres, given besides the box in dots because the dots are rounded: 2
        // mm at 96 dpi becomes 8 dots, which is 2.12 mm.
        d.BoxSize = {2, 5};
        // Rounds to the nearest dot by adding a half, which holds for the positive lengths used
        // here. The divisor is the same inch that makes 253.999 dpi ten units a millimetre.
        const auto dots = [&](double mm) { return static_cast<int32_t>(mm * r.Dpi / 25.3999 + 0.5); };
        const TRect box = Rect(0, 0, dots(2), dots(5));
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw({r.Dpi, r.Dpi}, measurer, device, box, box);
        const std::vector<TTextOutCall> glyphs = device.Glyphs();
        // Has to be checked on its own, because the loop below tests nothing when no glyph was
        // drawn.
        EXPECT_EQ(glyphs.size(), r.Drawn);
        for (const TTextOutCall& glyph : glyphs)
            EXPECT_EQ(glyph.Font.Width, dots(0.1));
    }
}

// CharWidth is the width of a half-width character. In 50 mm the eight characters get 6.25 mm
// each, a CharWidth of 3.125, and a height of 10 is 3.2 times that, so it stays. In 10 mm
// CharWidth is 0.625 and the height would be 16 times that, so it comes down to about 2.5.
TEST(CharLayoutTest, AutoReductionNarrowsButKeepsHeightAtMostFourWidths)
{
    struct Row {
        const char* Why;
        double Height;
        int BoxW;
        // Millimetres. A negative value means that no exact height is checked, just the ratio to
        // the width.
        double ExpectHeight;
    } rows[] = {
        {"slightly too long: only narrower", -10, 500, 10},
        {"far too long: height capped at four widths", -10, 100, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Why);
        TCharDrawing d;
        d.FontName = "F";
        d.CharHeight = r.Height;
        d.AutoReduction = true;
        d.Lines = {Sjis("あいうえおかきく")}; // 80 mm at its size
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, Rect(0, 0, r.BoxW, 300), Rect(0, 0, r.BoxW, 300));
        // The drawing started with a width of 0 and a negative height. After a reduction both are
        // explicit positive sizes, written back by Draw.
        EXPECT_GT(d.CharWidth, 0);
        EXPECT_GT(d.CharHeight, 0);
        // The small allowance is for the rounding of the division, since a capped height lies
        // right on the limit.
        EXPECT_LE(d.CharHeight / d.CharWidth, 4.0 + 1e-9);
        if (r.ExpectHeight > 0) {
            EXPECT_DOUBLE_EQ(static_cast<double>(d.CharHeight), r.ExpectHeight);
        }
        // The line now fits its box.
        auto glyphs = device.Glyphs();
        ASSERT_EQ(glyphs.size(), 8u);
        // A full-width glyph is twice the font's width, so this is the right edge of the last
        // character. One unit is allowed for rounding to the device.
        EXPECT_LE(glyphs.back().X + 2 * glyphs.back().Font.Width, r.BoxW + 1);
    }
}

// Two characters of 5 mm take 10 of the 50 mm. The sizes must come back exactly as set, with the
// sign of the height and the zero width, which say em and own proportions.
TEST(CharLayoutTest, AutoReductionLeavesAFittingTextAlone)
{
    TCharDrawing d;
    d.FontName = "F";
    d.CharHeight = -5;
    d.AutoReduction = true;
    d.Lines = {Sjis("あい")};
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    d.Draw(TenPerMM, measurer, device, Rect(0, 0, 500, 300), Rect(0, 0, 500, 300));
    EXPECT_EQ(d.CharHeight, -5);
    EXPECT_EQ(d.CharWidth, 0);
}

// Unlike plain fitting to the frame, this mode leaves the size it found in the drawing, where it
// can be read back. The width is 10 and not 20 because it is that of a half-width character.
TEST(CharLayoutTest, AutoSizeFillsTheBox)
{
    TCharDrawing d;
    d.FontName = "F";
    d.FixedFrame = true;
    d.FixedFrameAutoSize = true;
    d.Lines = {Sjis("あいう"), Sjis("あ")};
    TFakeCharMeasurer measurer;
    TFakeCharDevice device;
    // 60 x 40 mm: two lines of cell height 20 and three characters 20 mm wide fit exactly.
    d.Draw(TenPerMM, measurer, device, Rect(0, 0, 600, 400), Rect(0, 0, 600, 400));
    // The tolerance covers a size that is found by fitting and need not be exact. The places below
    // are whole units and must match exactly.
    EXPECT_NEAR(static_cast<double>(d.CharHeight), 20, 0.05);
    EXPECT_NEAR(static_cast<double>(d.CharWidth), 10, 0.05);
    EXPECT_EQ(Trace(device.Glyphs()), "あ@0,0 い@200,0 う@400,0 あ@0,200");
}

// Looks for sizes at which fitting would not settle. It crosses 11 box sizes with 3 texts and 4
// modes, so a loop that swings between two sizes has many chances to show.
TEST(CharLayoutTest, FittingAnyBoxFromOneToFourHundredMillimetresEnds)
{
    // One even line, two lines of unlike length that mix full-width kana with digits and letters,
    // and a single half-width character.
    const TStrings texts[] = {{Sjis("あいうえお")}, {Sjis("ラベル"), Sjis("1234567890abc")}, {"x"}};
    for (int mm : {1, 2, 3, 5, 10, 50, 100, 200, 327, 328, 400}) {
        for (const TStrings& lines : texts) {
            // Mode 0 fits to the frame, 1 does so keeping the ratio, 2 sets the size from the box
            // and 3 reduces a text that is too long.
            for (int mode = 0; mode < 4; ++mode) {
                SCOPED_TRACE(testing::Message() << mm << " mm, mode " << mode);
                TCharDrawing d;
                d.FontName = "F";
                d.CharHeight = -5;
                d.Lines = lines;
                d.FixedFrame = mode == 0 || mode == 1;
                d.ForceRatio = mode == 1;
                d.FixedFrameAutoSize = mode == 2;
                d.AutoReduction = mode == 3;
                // Boxes of an even size are vertical and the others horizontal, so both directions
                // are covered without a further loop, and 327 and 328 fall on different sides.
                d.Vertical = mm % 2 == 0;
                d.VertInHorz = true;
                TFakeCharMeasurer measurer;
                TFakeCharDevice device;
                int units = mm * 10;
                d.Draw(TenPerMM, measurer, device, Rect(0, 0, units, units), Rect(0, 0, units, units));
                // The limit catches a search that does end, but after far too many steps.
                EXPECT_LT(measurer.Measurements, 200000);
                // In smaller boxes the text may be too small to draw, and then no glyphs is a
                // valid result.
                if (mm >= 10) {
                    EXPECT_FALSE(device.Glyphs().empty());
                }
            }
        }
    }
}

// Boxes at and past the ends of the 32-bit device range, as a damaged file's frame makes
// them: each character lands where the arithmetic in whole numbers puts it, or, beyond
// every device coordinate, is not drawn; nothing wraps round to the other end.
TEST(CharLayoutTest, PlacementAndDistributionAtTheCoordinateLimits)
{
    // Held in 64 bits so that the sums and differences in the rows can't overflow while they are
    // worked out.
    constexpr int64_t Lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t Hi = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* Why;
        const char* Text;
        uint8_t Shift;
        bool Vertical;
        int Rotation;
        TRect Box;
        // Places in drawing order as x and y. Characters that fall outside the device range are
        // left out and not listed at the limit.
        std::vector<std::pair<int64_t, int64_t>> Expected;
    };
    // Narrows the corners back to device coordinates. Each row keeps its corners in the 32-bit
    // range; it is the characters that go past it.
    const auto box = [](int64_t l, int64_t t, int64_t r, int64_t b) {
        return Rect(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                    static_cast<int32_t>(b));
    };
    // With a pitch of 50 from Hi - 100 the third character stands on Hi and a fourth would be at
    // Hi + 50, so it is dropped. Right aligned up to Lo + 100, 150 units of text would start at Lo
    // - 50, so the first is dropped. In the last row the box from Lo to -1 is Hi units wide, so
    // the text runs from -1 down to -1 - (Hi - 50), which is Lo + 50.
    const Row rows[] = {
        {"left, the last character on the highest coordinate", "あいう", csLeft, false, 0,
         box(Hi - 100, 0, Hi, 200), {{Hi - 100, 0}, {Hi - 50, 0}, {Hi, 0}}},
        {"left, the character past the highest coordinate is not drawn", "あいうえ", csLeft, false, 0,
         box(Hi - 100, 0, Hi, 200), {{Hi - 100, 0}, {Hi - 50, 0}, {Hi, 0}}},
        {"right, the character before the lowest coordinate is not drawn", "あいう", csRight, false, 0,
         box(Lo, 0, Lo + 100, 200), {{Lo, 0}, {Lo + 50, 0}}},
        {"turned half round, the character past the lowest coordinate is not drawn", "あいう", csLeft, false,
         2, box(Lo, 0, Lo + 50, 200), {{Lo + 50, 200}, {Lo, 200}}},
        {"vertical, down to the highest coordinate", "あいうえ", csLeft, true, 0, box(0, Hi - 100, 200, Hi),
         {{200, Hi - 100}, {200, Hi - 50}, {200, Hi}}},
        {"distributed in a box ending on the highest coordinate", "あいう", csInterval, false, 0,
         box(Hi - 500, 0, Hi, 200), {{Hi - 500, 0}, {Hi - 275, 0}, {Hi - 50, 0}}},
        {"distributed in a box starting on the lowest coordinate", "あいう", csInterval, false, 0,
         box(Lo, 0, Lo + 500, 200), {{Lo, 0}, {Lo + 225, 0}, {Lo + 450, 0}}},
        {"distributed from 323 to the highest coordinate", "あいう", csInterval, false, 0, box(323, 0, Hi, 200),
         {{323, 0}, {323 + (Hi - 323 - 50) / 2, 0}, {Hi - 50, 0}}},
        {"distributed, turned half round, from the lowest coordinate to -1", "あいう", csInterval, false, 2,
         box(Lo, Lo, -1, -1), {{-1, -1}, {-1 - (Hi - 50) / 2, -1}, {Lo + 50, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Why);
        TCharDrawing d;
        d.FontName = "F";
        d.CharHeight = -5;
        d.CharShift = row.Shift;
        d.Vertical = row.Vertical;
        d.Rotation = row.Rotation;
        // Makes the underline cross the same limits, over two thousand million units in the widest
        // rows. Its runs of spaces are not among the glyphs counted below.
        d.Underline = true;
        d.Lines = {Sjis(row.Text)};
        TFakeCharMeasurer measurer;
        TFakeCharDevice device;
        d.Draw(TenPerMM, measurer, device, row.Box, row.Box);
        const std::vector<TTextOutCall> glyphs = device.Glyphs();
        EXPECT_EQ(glyphs.size(), row.Expected.size()) << Trace(glyphs);
        // A wrong count is reported above without ending the test, so the loop goes no further
        // than the shorter list and still compares the places there are.
        for (size_t i = 0; i < std::min(glyphs.size(), row.Expected.size()); ++i) {
            // Millimetres in between: a unit either way at these sizes.
            EXPECT_NEAR(glyphs[i].X, row.Expected[i].first, 1) << i;
            EXPECT_NEAR(glyphs[i].Y, row.Expected[i].second, 1) << i;
        }
    }
}

} // namespace
