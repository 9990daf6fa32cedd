#include "document/text/CharDrawing.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Fitting stops refining after this many size changes.
constexpr int RefineLimit = 20;
// The doubling searches end through "Font Size Over" long before this; the bound only keeps a
// measurer that answers nothing but zeros from spinning.
constexpr int DoublingLimit = 64;
// The longest distance, of either sign, a length becomes in device pixels: twice the whole
// 32-bit range, so that every place inside any box stays exact, and a box edge plus a few
// such distances stays far inside 64 bits.
constexpr int64_t MaxDeviceLength = int64_t{1} << 33;

const AnsiString& Circle()
{
    static const AnsiString s = Sjis("○");
    return s;
}

// One character, or one upright digit group, of a line.
struct TUnit {
    AnsiString Text;
    bool Group = false;
    int Digits = 0; // digits of a group
};

struct TLine {
    std::vector<TUnit> Units;
    int RawChars = 0;  // characters of the raw line, each digit of a group counting
    int LongestGroup = 0;
};

bool IsHalfDigit(const AnsiString& ch)
{
    return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
}

bool IsFullDigit(const AnsiString& ch)
{
    return ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0x82 &&
           static_cast<unsigned char>(ch[1]) >= 0x4F && static_cast<unsigned char>(ch[1]) <= 0x58;
}

bool IsDigit(const AnsiString& ch)
{
    return IsHalfDigit(ch) || IsFullDigit(ch);
}

AnsiString HalfDigits(const AnsiString& group)
{
    AnsiString out;
    for (size_t i = 0; i < group.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(group[i]);
        if (IsSjisLeadByte(c) && i + 1 < group.size()) {
            out += static_cast<char>('0' + (static_cast<unsigned char>(group[i + 1]) - 0x4F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsLineStartPunctuation(const TUnit& unit)
{
    static const AnsiString marks[] = {",", ".", Sjis("。"), Sjis("、"), Sjis("，")};
    if (unit.Group)
        return false;
    for (const AnsiString& m : marks)
        if (unit.Text == m)
            return true;
    return false;
}

// Whole Shift-JIS characters; a lead byte at the very end of the line ends it.
std::vector<AnsiString> Characters(const AnsiString& text)
{
    std::vector<AnsiString> chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsSjisLeadByte(c)) {
            if (i + 1 >= text.size())
                break;
            chars.push_back(text.substr(i, 2));
            i += 2;
        } else {
            chars.push_back(text.substr(i, 1));
            i += 1;
        }
    }
    return chars;
}

TLine SplitUnits(const AnsiString& text, bool groups)
{
    TLine line;
    std::vector<AnsiString> chars = Characters(text);
    line.Units.reserve(chars.size());
    for (size_t i = 0; i < chars.size();) {
        if (groups && IsDigit(chars[i])) {
            size_t j = i;
            while (j < chars.size() && IsDigit(chars[j]))
                ++j;
            size_t count = j - i;
            if (count <= 5) {
                TUnit unit;
                unit.Group = true;
                unit.Digits = static_cast<int>(count);
                for (size_t k = i; k < j; ++k)
                    unit.Text += chars[k];
                line.Units.push_back(unit);
                line.LongestGroup = std::max(line.LongestGroup, unit.Digits);
            } else {
                for (size_t k = i; k < j; ++k)
                    line.Units.push_back({std::move(chars[k]), false, 0});
            }
            line.RawChars += static_cast<int>(count);
            i = j;
            continue;
        }
        line.Units.push_back({std::move(chars[i]), false, 0});
        line.RawChars += 1;
        ++i;
    }
    return line;
}

TLine SubLine(const TLine& line, size_t from, size_t to)
{
    TLine part;
    for (size_t i = from; i < to && i < line.Units.size(); ++i) {
        const TUnit& u = line.Units[i];
        part.Units.push_back(u);
        part.RawChars += u.Group ? u.Digits : 1;
        if (u.Group)
            part.LongestGroup = std::max(part.LongestGroup, u.Digits);
    }
    return part;
}

// The extra line space a line's longest upright group asks for, in heights.
long double GroupTerm(const TLine& line)
{
    if (line.LongestGroup < 2)
        return 0;
    return line.LongestGroup / 2.0L - 1.0L;
}

AnsiString ToggleVerticalFace(const AnsiString& face)
{
    if (!face.empty() && face[0] == '@')
        return face.substr(1);
    return "@" + face;
}

AnsiString WithoutVerticalMark(const AnsiString& face)
{
    if (!face.empty() && face[0] == '@')
        return face.substr(1);
    return face;
}

int32_t EscapementOf(int direction)
{
    static const int32_t table[4] = {0, 2700, 1800, 900};
    return table[direction & 3];
}

void Fail(const char* message)
{
    throw ECharDrawingError(message);
}

// Raised when nothing is to be drawn and no size is worth retrying.
struct TGiveUp {};

class TCharLayout {
public:
    TCharLayout(TCharDrawing& drawing, const TFloatPoint& resolution, I_CharMeasurer& measurer,
                I_CharDevice& device, const TRect& clip, const TRect& box)
        : m_d(drawing), m_measurer(measurer), m_device(device), m_clip(clip), m_box(box),
          m_dpiAlong(resolution.X), m_dpiCross(resolution.Y)
    {
    }

    void Run();

private:
    // Conversions.
    int64_t AlongUnits(long double mm) const { return ToDevice(mm, m_dpiAlong); }
    int64_t CrossUnits(long double mm) const { return ToDevice(mm, m_dpiCross); }
    static int64_t ToDevice(long double mm, long double dpi)
    {
        return std::clamp(Trunc(mm * dpi / MillimetersPerInch + 0.5L), -MaxDeviceLength, MaxDeviceLength);
    }

    TCharFont MakeFont(const AnsiString& face, int direction) const
    {
        TCharFont f;
        f.FaceName = face;
        f.Escapement = EscapementOf(direction);
        f.Bold = m_d.Bold;
        f.Italic = m_d.Italic;
        f.Underline = m_d.Underline;
        f.NumberText = m_d.NumberText;
        return f;
    }

    void MakeMeasuringFont(long double height, long double width)
    {
        MakeMeasuringFontFor(height, width, m_face, m_dir);
    }
    // The measuring font's height and width in measuring units: fonts of one size measure alike.
    std::pair<int64_t, int64_t> MeasuringSize(long double height, long double width) const
    {
        return {Round(m_r * height), width == 0 ? 0 : Round(m_r * width)};
    }
    void MakeMeasuringFontFor(long double height, long double width, const AnsiString& face, int direction)
    {
        TCharFont f = MakeFont(face, direction);
        const auto [h, w] = MeasuringSize(height, width);
        if (std::llabs(h) >= ExtentLimit || std::llabs(w) >= ExtentLimit)
            Fail("Font Size Over");
        f.Height = static_cast<int32_t>(h);
        f.Width = static_cast<int32_t>(w);
        m_measurer.SelectFont(f);
    }

    // False when the size is too small to draw.
    bool MakeDrawingFont(long double height, long double width)
    {
        return MakeDrawingFontFor(height, width, m_face, m_dir);
    }
    bool MakeDrawingFontFor(long double height, long double width, const AnsiString& face, int direction)
    {
        TCharFont f = MakeFont(face, direction);
        f.Height = ClampToInt32(CrossUnits(height));
        f.Width = width == 0 ? 0 : ClampToInt32(AlongUnits(width));
        // A set width that rounds to no dots is too small as well: a font of width 0 would
        // take the font's own proportions, far wider than the characters were fitted.
        if (std::abs(static_cast<int64_t>(f.Height)) < 2 || (width != 0 && f.Width < 2))
            return false;
        m_device.SelectFont(f, m_d.FontColor);
        return true;
    }

    TTextExtent Extent(const AnsiString& text)
    {
        TTextExtent e;
        if (text.empty())
            return e;
        if (!m_measurer.GetTextExtent(text, e))
            Fail("GetTextExtentPoint32 Error");
        if (e.Cx >= ExtentLimit || e.Cy >= ExtentLimit)
            Fail("Unit Over");
        if (e.Cx < 0 || e.Cy < 0)
            Fail("Unit Over (under result)");
        return e;
    }
    long double Width(const AnsiString& text) { return Extent(text).Cx / static_cast<long double>(m_r); }
    // The units of a line measured one by one, each upright group as one "○" (logical units):
    // Sums[i] is the advance of the first i units, Height the tallest cell. The measuring
    // context's extents add up, so the width of any run of units is the difference of two sums.
    // Its limit holds for what it measures, one unit: a line may be longer than the limit.
    struct TAdvances {
        std::vector<int64_t> Sums;
        int32_t Height = 0;
    };
    TAdvances Measure(const TLine& line)
    {
        TAdvances a;
        a.Sums.assign(line.Units.size() + 1, 0);
        for (size_t i = 0; i < line.Units.size(); ++i) {
            const TTextExtent e = Extent(line.Units[i].Group ? Circle() : line.Units[i].Text);
            a.Sums[i + 1] = a.Sums[i] + e.Cx;
            a.Height = std::max(a.Height, e.Cy);
        }
        return a;
    }
    // The width of the units [from, to).
    long double RunWidth(const TAdvances& a, size_t from, size_t to) const
    {
        return (a.Sums[to] - a.Sums[from]) / static_cast<long double>(m_r);
    }
    // The width of the units after the first 'from'.
    long double RestWidth(const TAdvances& a, size_t from) const { return RunWidth(a, from, a.Sums.size() - 1); }
    long double UnitsWidth(const TLine& line) { return RestWidth(Measure(line), 0); }
    // The height of the line's cells, for the upright groups.
    long double GroupLineHeight(const TLine& line, const TAdvances& a) const
    {
        return line.LongestGroup > 0 ? a.Height / static_cast<long double>(m_r) : 0;
    }
    long double Intervals(const TLine& line) const
    {
        return m_d.CharInterval * std::max<long double>(0, static_cast<long double>(line.Units.size()) - 1);
    }
    long double Extra(const TLine& line, long double height) const
    {
        return GroupTerm(line) * std::fabs(height) / 2;
    }

    // Placement: the device point a units along the line and b across it from the box's
    // starting corner. A box at the end of the coordinate range can put the point beyond
    // every device coordinate; such a point is nothing to draw and gives false.
    bool Place(int direction, int64_t a, int64_t b, TPoint& p) const
    {
        int64_t x = 0, y = 0;
        switch (direction & 3) {
        case 0: x = int64_t{m_box.Left} + a; y = int64_t{m_box.Top} + b; break;
        case 1: x = int64_t{m_box.Right} - b; y = int64_t{m_box.Top} + a; break;
        case 2: x = int64_t{m_box.Right} - a; y = int64_t{m_box.Bottom} - b; break;
        default: x = int64_t{m_box.Left} + b; y = int64_t{m_box.Bottom} - a; break;
        }
        if (x != ClampToInt32(x) || y != ClampToInt32(y))
            return false;
        p = Point(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return true;
    }

    void DrawUnit(const TUnit& unit, long double along, long double cross, long double lineHeight);
    void DrawGroup(const TUnit& unit, long double along, long double cross, long double lineHeight);
    void DrawUnderline(long double start, long double length, long double cross);
    // The clip's extent along the line direction, in units from the line's start edge.
    void ClipAlong(int64_t& lo, int64_t& hi) const;

    // Measures every line at the current size, halving the resolution on failure.
    bool MeasureAtCurrentSize();

    // Free layout.
    void FreeLayout();
    bool AutoSize();
    void AutoReduce();
    void DrawAlignedFree(const TLine& line, long double cross);
    void DrawDistributedFree(const TLine& line, long double cross);
    std::vector<TLine> Break(const TLine& paragraph);
    long double FirstCrossOffset(size_t count, long double extras) const;

    // Fit-to-frame layout.
    void FitLayout();
    bool FitWidth(long double height, long double& width, bool ratio);
    bool ShrinkForLine(const TLine& line, long double height, long double& width, bool ratio, bool& failed);
    void DrawFilled();
    void DrawProportional();
    void DrawAlignedFit(const TLine& line, long double x, long double cross);
    void DrawDistributedFit(const TLine& line, long double cross);

    TCharDrawing& m_d;
    I_CharMeasurer& m_measurer;
    I_CharDevice& m_device;
    TRect m_clip;
    TRect m_box;
    long double m_dpiAlong;
    long double m_dpiCross;

    AnsiString m_face;
    int m_dir = 0;
    int32_t m_r = MeasuringUnitsPerMM;
    long double m_L = 0;
    long double m_C = 0;
    long double m_H = 0;
    long double m_W = 0;
    long double m_F = 1;
    // Size of the drawing font in use (what digit groups are sized from).
    long double m_curH = 0;
    long double m_curW = 0;
    bool m_groups = false;
    std::vector<TLine> m_lines;
};

void TCharLayout::Run()
{
    m_dir = m_d.Rotation & 3;
    m_face = m_d.FontName;
    if (m_d.Vertical) {
        m_dir = (m_d.Rotation + 1) & 3;
        m_face = ToggleVerticalFace(m_d.FontName);
        // "－" becomes "-", only where it starts a character.
        for (AnsiString& line : m_d.Lines) {
            AnsiString out;
            bool replaced = false;
            for (const AnsiString& ch : Characters(line)) {
                bool minus = ch == "\x81\x7C";
                replaced = replaced || minus;
                out += minus ? AnsiString("-") : ch;
            }
            if (replaced)
                line = std::move(out);
        }
    }
    m_groups = m_d.Vertical && m_d.VertInHorz;

    // The device's horizontal resolution always measures along the line.
    const bool sizeKnown = m_d.BoxSize.X > 0 && m_d.BoxSize.Y > 0;
    long double boxW = sizeKnown ? m_d.BoxSize.X : m_box.Width() * MillimetersPerInch / m_dpiAlong;
    long double boxH = sizeKnown ? m_d.BoxSize.Y : m_box.Height() * MillimetersPerInch / m_dpiCross;
    if (m_dir == 0 || m_dir == 2) {
        m_L = boxW;
        m_C = boxH;
    } else {
        m_L = boxH;
        m_C = boxW;
    }
    for (const AnsiString& text : m_d.Lines)
        m_lines.push_back(SplitUnits(text, m_groups));

    try {
        if (m_d.FixedFrame && !m_d.FixedFrameAutoSize)
            FitLayout();
        else
            FreeLayout();
    } catch (const TGiveUp&) {
    }
}

// ---------------------------------------------------------------------------------------
// Drawing of units

void TCharLayout::DrawUnit(const TUnit& unit, long double along, long double cross, long double lineHeight)
{
    if (unit.Group) {
        DrawGroup(unit, along, cross, lineHeight);
        return;
    }
    TPoint p;
    if (Place(m_dir, AlongUnits(along), CrossUnits(cross), p))
        m_device.TextOut(p.X, p.Y, unit.Text, m_clip);
}

void TCharLayout::DrawGroup(const TUnit& unit, long double along, long double cross, long double lineHeight)
{
    // Upright digits are horizontal text a quarter turn back, in the face without "@", with
    // height and width swapped so that the digits stand in the line's cell.
    int gdir = (m_dir + 3) & 3;
    AnsiString face = WithoutVerticalMark(m_face);
    long double gh;
    long double gw;
    if (m_curH < 0 || m_curW == 0) {
        // An em height, or no width at all: the width is derived from the height.
        gh = std::fabs(m_curH);
        gw = std::fabs(m_curH) / 2;
    } else {
        gh = 2 * m_curW;
        gw = m_curH / 2;
    }
    AnsiString digits = HalfDigits(unit.Text);
    MakeMeasuringFontFor(gh, gw, face, gdir);
    long double groupWidth = Width(digits);
    if (MakeDrawingFontFor(gh, gw, face, gdir)) {
        long double b = cross + lineHeight / 2 + groupWidth / 2;
        TPoint p;
        if (Place(m_dir, AlongUnits(along), CrossUnits(b), p))
            m_device.TextOut(p.X, p.Y, digits, m_clip);
    }
    MakeMeasuringFont(m_curH, m_curW);
    MakeDrawingFont(m_curH, m_curW);
}

void TCharLayout::DrawUnderline(long double start, long double length, long double cross)
{
    if (!m_d.Underline)
        return;
    int32_t space = m_device.SpaceWidth();
    const int64_t len = AlongUnits(length);
    if (space <= 0 || len < space)
        return;
    const int64_t whole = len / space;
    const int64_t a = AlongUnits(start);
    const int64_t b = CrossUnits(cross);
    // Only the spaces that can reach into the clip are drawn: a frame read from a file can
    // make the line far longer than any device.
    int64_t lo = 0, hi = 0;
    ClipAlong(lo, hi);
    const int64_t first = std::max<int64_t>(0, (lo - a) / space - 1);
    const int64_t last = std::min<int64_t>(whole, (hi - a) / space + 1);
    if (last <= first)
        return;
    TPoint p;
    if (Place(m_dir, a + first * space, b, p))
        m_device.TextOut(p.X, p.Y, AnsiString(static_cast<size_t>(last - first), ' '), m_clip);
}

void TCharLayout::ClipAlong(int64_t& lo, int64_t& hi) const
{
    const TRect& c = m_clip;
    const TRect& x = m_box;
    switch (m_dir & 3) {
    case 0: lo = int64_t{c.Left} - x.Left; hi = int64_t{c.Right} - x.Left; break;
    case 1: lo = int64_t{c.Top} - x.Top; hi = int64_t{c.Bottom} - x.Top; break;
    case 2: lo = int64_t{x.Right} - c.Right; hi = int64_t{x.Right} - c.Left; break;
    default: lo = int64_t{x.Bottom} - c.Bottom; hi = int64_t{x.Bottom} - c.Top; break;
    }
}

// ---------------------------------------------------------------------------------------
// Free layout: characters at their set size

bool TCharLayout::MeasureAtCurrentSize()
{
    for (m_r = MeasuringUnitsPerMM; m_r > 0; m_r /= 2) {
        try {
            MakeMeasuringFont(m_curH, m_curW);
            for (const TLine& line : m_lines)
                UnitsWidth(line);
            return true;
        } catch (const ECharDrawingError&) {
        }
    }
    return false;
}

void TCharLayout::FreeLayout()
{
    if (m_d.FixedFrameAutoSize) {
        if (!AutoSize())
            return;
    } else if (!m_d.WrapMode && m_d.AutoReduction) {
        AutoReduce();
    }
    m_curH = m_d.CharHeight;
    m_curW = m_d.CharWidth;
    if (!MakeDrawingFont(m_curH, m_curW))
        return;
    if (!MeasureAtCurrentSize())
        return;

    const long double absH = std::fabs(m_curH);
    if (!m_d.WrapMode) {
        long double extras = 0;
        for (const TLine& line : m_lines)
            extras += 2 * Extra(line, m_curH);
        long double off = FirstCrossOffset(m_lines.size(), extras);
        for (const TLine& line : m_lines) {
            long double e = Extra(line, m_curH);
            off += e;
            if (m_d.CharShift == csInterval)
                DrawDistributedFree(line, off);
            else
                DrawAlignedFree(line, off);
            off += e + absH + m_d.LineInterval;
        }
        return;
    }

    std::vector<std::vector<TLine>> paragraphs;
    size_t pieces = 0;
    long double extras = 0;
    for (const TLine& line : m_lines) {
        paragraphs.push_back(Break(line));
        pieces += paragraphs.back().size();
        extras += 2 * Extra(line, m_curH);
    }
    long double off = FirstCrossOffset(pieces, extras);
    for (const std::vector<TLine>& paragraph : paragraphs) {
        for (size_t j = 0; j < paragraph.size(); ++j) {
            const TLine& piece = paragraph[j];
            long double e = Extra(piece, m_curH);
            // A widened piece sits in the middle of its own extra space.
            if (m_d.CharShift == csInterval || j + 1 < paragraph.size())
                DrawDistributedFree(piece, off + e);
            else
                DrawAlignedFree(piece, off + e);
            off += 2 * e + absH + m_d.LineInterval;
        }
    }
}

long double TCharLayout::FirstCrossOffset(size_t count, long double extras) const
{
    long double n = static_cast<long double>(count);
    long double block = std::fabs(m_curH) * n + extras + (n - 1) * m_d.LineInterval;
    switch (m_d.CharVShift) {
    case csMiddle: return (m_C - block) / 2;
    case csBottom: return m_C - block;
    default: return 0;
    }
}

bool TCharLayout::AutoSize()
{
    const long double n = static_cast<long double>(m_lines.size());
    const long double lineIntervals = (n - 1) * m_d.LineInterval;
    for (m_r = MeasuringUnitsPerMM; m_r > 0; m_r /= 2) {
        long double w = 0.5;
        long double h = 1;
        try {
            // The lines' height at the measuring font, measured once for each size of it.
            std::optional<long double> total;
            std::pair<int64_t, int64_t> totalSize;
            auto measureAt = [&](long double height, long double width) {
                MakeMeasuringFont(height, width);
                if (MeasuringSize(height, width) != totalSize)
                    total.reset();
                totalSize = MeasuringSize(height, width);
            };
            auto totalHeight = [&] {
                if (!total) {
                    long double t = 0;
                    for (const TLine& line : m_lines)
                        t += Measure(line).Height / static_cast<long double>(m_r) * (1 + GroupTerm(line));
                    total = t;
                }
                return *total;
            };
            // Answers false when the line does not fit; 'failed' when no size can fit it.
            auto adjust = [&](const TLine& line, bool& failed) {
                long double t = totalHeight();
                long double width = UnitsWidth(line);
                long double iv = Intervals(line);
                bool tooLong = width + iv > m_L;
                if (!tooLong && m_C + 0.001L >= t + lineIntervals)
                    return false;
                if (iv > m_L || lineIntervals > m_C) {
                    failed = true;
                    return true;
                }
                if (tooLong) {
                    w = w * (m_L - iv) / width;
                    h = 2 * w;
                } else {
                    h = h * (m_C - lineIntervals) / t;
                    w = h / 2;
                }
                if (w <= 0 || h <= 0) {
                    failed = true;
                    return true;
                }
                measureAt(h, w);
                return true;
            };
            auto finish = [&] {
                m_d.CharWidth = w;
                m_d.CharHeight = h;
                return true;
            };

            bool failed = false;
            for (int round = 0;; ++round) {
                if (round >= DoublingLimit)
                    return finish();
                w *= 2;
                h *= 2;
                measureAt(h, w);
                bool misfit = false;
                for (const TLine& line : m_lines) {
                    if (adjust(line, failed))
                        misfit = true;
                    if (failed)
                        return finish();
                }
                if (misfit)
                    break;
            }
            for (int changes = 0;;) {
                bool misfit = false;
                for (const TLine& line : m_lines) {
                    if (adjust(line, failed)) {
                        misfit = true;
                        if (failed || ++changes >= RefineLimit)
                            return finish();
                    }
                }
                if (!misfit)
                    return finish();
            }
        } catch (const ECharDrawingError&) {
            // A box so large that the measuring font overflows: try at a coarser resolution.
        }
    }
    return false;
}

void TCharLayout::AutoReduce()
{
    bool measured = false;
    bool tooLong = false;
    for (m_r = MeasuringUnitsPerMM; m_r > 0 && !measured; m_r /= 2) {
        try {
            MakeMeasuringFont(m_d.CharHeight, m_d.CharWidth);
            tooLong = false;
            for (const TLine& line : m_lines)
                if (UnitsWidth(line) + Intervals(line) > m_L)
                    tooLong = true;
            measured = true;
        } catch (const ECharDrawingError&) {
        }
    }
    if (!measured || !tooLong)
        return;
    for (m_r = MeasuringUnitsPerMM; m_r > 0; m_r /= 2) {
        try {
            long double p = 1.5;
            if (!FitWidth(0, p, true))
                return;
            m_d.CharWidth = p;
            m_d.CharHeight = std::fabs(m_d.CharHeight);
            if (m_d.CharHeight / m_d.CharWidth > 4)
                m_d.CharHeight = 4 * m_d.CharWidth;
            return;
        } catch (const ECharDrawingError&) {
        }
    }
}

std::vector<TLine> TCharLayout::Break(const TLine& paragraph)
{
    std::vector<TLine> pieces;
    if (paragraph.Units.empty()) {
        pieces.push_back(TLine{});
        return pieces;
    }
    const TAdvances advances = Measure(paragraph);
    size_t pos = 0;
    const size_t count = paragraph.Units.size();
    while (pos < count) {
        size_t end = count; // exclusive end of the piece
        size_t fitting = 0;
        for (size_t i = pos; i < count; ++i) {
            long double width = RunWidth(advances, pos, i + 1) + m_d.CharInterval * static_cast<long double>(i - pos);
            if (width <= m_L) {
                ++fitting;
                continue;
            }
            if (IsLineStartPunctuation(paragraph.Units[i])) {
                // The mark may not start a line: it takes the last fitting unit with it.
                end = fitting >= 2 ? i - 1 : i + 1;
            } else {
                end = fitting > 0 ? i : pos + 1;
            }
            break;
        }
        pieces.push_back(SubLine(paragraph, pos, end));
        pos = end;
    }
    return pieces;
}

void TCharLayout::DrawAlignedFree(const TLine& line, long double cross)
{
    int n = line.RawChars;
    if (n == 0)
        return;
    const long double ci = m_d.CharInterval;
    const TAdvances advances = Measure(line);
    long double c = RestWidth(advances, 0) + (n - 1) * ci;
    long double start = 0;
    if (m_d.CharShift == csCenter)
        start = (m_L - c) / 2;
    else if (m_d.CharShift == csRight)
        start = m_L - c;
    DrawUnderline(start, c, cross);
    long double lineHeight = GroupLineHeight(line, advances);
    long double pos = start;
    for (size_t i = 0; i < line.Units.size(); ++i) {
        DrawUnit(line.Units[i], pos, cross, lineHeight);
        if (i + 1 < line.Units.size())
            pos = (start + c) - (RestWidth(advances, i + 1) + (n - 2) * ci);
        --n;
    }
}

void TCharLayout::DrawDistributedFree(const TLine& line, long double cross)
{
    int n = line.RawChars;
    if (n == 0)
        return;
    DrawUnderline(0, m_L, cross);
    const TAdvances advances = Measure(line);
    long double gap = n < 2 ? 0 : (m_L - RestWidth(advances, 0)) / (n - 1);
    long double lineHeight = GroupLineHeight(line, advances);
    long double pos = 0;
    for (size_t i = 0; i < line.Units.size(); ++i) {
        DrawUnit(line.Units[i], pos, cross, lineHeight);
        if (i + 1 < line.Units.size())
            pos = m_L - (RestWidth(advances, i + 1) + (n - 2) * gap);
        --n;
    }
}

// ---------------------------------------------------------------------------------------
// Fit-to-frame layout: characters sized from the box

// Shrinks the width for one line that overflows; false when it fits.
bool TCharLayout::ShrinkForLine(const TLine& line, long double height, long double& width, bool ratio,
                                bool& failed)
{
    long double measured = UnitsWidth(line);
    long double iv = Intervals(line);
    if (measured + iv <= m_L)
        return false;
    if (iv > m_L || measured <= 0) {
        failed = true;
        return true;
    }
    width = width * (m_L - iv) / measured;
    if (width <= 0) {
        failed = true;
        return true;
    }
    MakeMeasuringFont(ratio ? 2 * width : height, width);
    long double now = UnitsWidth(line);
    if (now <= 0) {
        failed = true;
        return true;
    }
    m_F = (m_L - iv) / now;
    return true;
}

// Searches the widest width at which every line fits: doubling until a line overflows, then
// shrinking. With 'ratio' the height follows as twice the width. False when nothing fits.
bool TCharLayout::FitWidth(long double height, long double& width, bool ratio)
{
    bool failed = false;
    for (int round = 0;; ++round) {
        if (round >= DoublingLimit)
            return false;
        width *= 2;
        MakeMeasuringFont(ratio ? 2 * width : height, width);
        bool over = false;
        for (const TLine& line : m_lines) {
            if (ShrinkForLine(line, height, width, ratio, failed))
                over = true;
            if (failed)
                return false;
        }
        if (over)
            break;
    }
    for (int changes = 0;;) {
        bool over = false;
        for (const TLine& line : m_lines) {
            if (ShrinkForLine(line, height, width, ratio, failed)) {
                if (failed)
                    return false;
                over = true;
                if (++changes >= RefineLimit)
                    return true;
            }
        }
        if (!over)
            return true;
    }
}

void TCharLayout::FitLayout()
{
    const long double n = static_cast<long double>(m_lines.size());
    long double groupTerms = 0;
    for (const TLine& line : m_lines)
        groupTerms += GroupTerm(line);
    bool found = false;
    for (m_r = MeasuringUnitsPerMM; m_r > 0 && !found; m_r /= 2) {
        try {
            m_H = (m_C - (n - 1) * m_d.LineInterval) / (n + groupTerms);
            if (m_H <= 0)
                return; // the line intervals alone fill the box
            m_W = 2.5;
            m_F = 1;
            if (!FitWidth(m_H, m_W, false))
                return;
            found = true;
            break;
        } catch (const ECharDrawingError&) {
        }
    }
    if (!found)
        return;

    m_curH = m_H;
    m_curW = m_W;
    if (m_d.ForceRatio && m_H < 2 * m_W) {
        m_W = m_H / 2;
        m_curW = m_W;
        if (MakeDrawingFont(m_H, m_W)) {
            MakeMeasuringFont(m_H, m_W);
            DrawProportional();
        }
    } else if (MakeDrawingFont(m_H, m_W)) {
        DrawFilled();
    }
}

void TCharLayout::DrawFilled()
{
    auto drawLine = [&](const TLine& line, long double cross) {
        if (m_d.CharShift == csInterval)
            DrawDistributedFit(line, cross);
        else
            DrawAlignedFit(line, m_d.CharInterval, cross);
    };
    const size_t n = m_lines.size();
    if (n == 1) {
        drawLine(m_lines[0], Extra(m_lines[0], m_H));
        return;
    }
    long double extras = 0;
    for (const TLine& line : m_lines)
        extras += 2 * Extra(line, m_H);
    long double gap = (m_C - extras - n * m_H) / (n - 1);
    long double off = 0;
    for (const TLine& line : m_lines) {
        long double e = Extra(line, m_H);
        off += e;
        drawLine(line, off);
        off += e + m_H + gap;
    }
}

void TCharLayout::DrawProportional()
{
    const size_t n = m_lines.size();
    if (n == 1) {
        DrawDistributedFit(m_lines[0], (m_C - m_H) / 2);
        return;
    }
    size_t k = 0;
    long double wk = -1;
    std::vector<long double> widths;
    long double extras = 0;
    for (size_t i = 0; i < n; ++i) {
        widths.push_back(UnitsWidth(m_lines[i]));
        if (widths[i] > wk) {
            wk = widths[i];
            k = i;
        }
        extras += 2 * Extra(m_lines[i], m_H);
    }
    const long double nk = static_cast<long double>(m_lines[k].Units.size());
    long double gap = (m_C - extras - n * m_H) / (n - 1);
    long double off = 0;
    for (size_t i = 0; i < n; ++i) {
        const TLine& line = m_lines[i];
        long double e = Extra(line, m_H);
        off += e;
        if (i == k || m_d.CharShift == csInterval) {
            DrawDistributedFit(line, off);
        } else {
            long double units = static_cast<long double>(line.Units.size());
            long double w = widths[i];
            long double x = 0;
            if (units > 1 && wk > 0) {
                x = (w * m_L / wk - w) / (units - 1);
                // A single-unit longest line sets no cap.
                if (nk > 1)
                    x = std::min(x, (m_L - extras - wk) / (nk - 1));
                x = std::max<long double>(x, 0);
            }
            DrawAlignedFit(line, x, off);
        }
        off += e + m_H + gap;
    }
}

void TCharLayout::DrawAlignedFit(const TLine& line, long double x, long double cross)
{
    size_t count = line.Units.size();
    if (count == 0)
        return;
    long double n = static_cast<long double>(count);
    const TAdvances advances = Measure(line);
    long double c = (n - 1) * x + RestWidth(advances, 0) * m_F;
    long double end = c;
    if (m_d.CharShift == csCenter)
        end = m_L - (m_L - c) / 2;
    else if (m_d.CharShift == csRight)
        end = m_L;
    long double start = end - c;
    DrawUnderline(start, c, cross);
    long double lineHeight = GroupLineHeight(line, advances);
    long double pos = start;
    for (size_t i = 0; i < count; ++i) {
        DrawUnit(line.Units[i], pos, cross, lineHeight);
        if (i + 1 < count)
            pos = end - x * (n - 2) - RestWidth(advances, i + 1) * m_F;
        n -= 1;
    }
}

void TCharLayout::DrawDistributedFit(const TLine& line, long double cross)
{
    size_t count = line.Units.size();
    if (count == 0)
        return;
    long double n = static_cast<long double>(count);
    const TAdvances advances = Measure(line);
    long double free = m_L - RestWidth(advances, 0) * m_F;
    long double gap = count > 1 ? free / (n - 1) : 0;
    long double pos = count == 1 ? free / 2 : 0;
    DrawUnderline(0, m_L, cross);
    long double lineHeight = GroupLineHeight(line, advances);
    for (size_t i = 0; i < count; ++i) {
        DrawUnit(line.Units[i], pos, cross, lineHeight);
        if (i + 1 < count)
            pos = m_L - (n - 2) * gap - RestWidth(advances, i + 1) * m_F;
        n -= 1;
    }
}

} // namespace

void TCharDrawing::Draw(const TFloatPoint& resolution, I_CharMeasurer& measurer, I_CharDevice& device,
                        const TRect& clip, const TRect& box)
{
    bool anyText = std::any_of(Lines.begin(), Lines.end(), [](const AnsiString& l) { return !l.empty(); });
    if (!anyText || box.Width() <= 0 || box.Height() <= 0)
        return;
    if (!(resolution.X > 0) || !(resolution.Y > 0))
        return;
    TCharLayout layout(*this, resolution, measurer, device, clip, box);
    try {
        layout.Run();
    } catch (const ECharDrawingError&) {
        // What was drawn stays; the rest of the text cannot be measured at any resolution.
    } catch (const Exception&) {
        // Nor does any other failure of one text stop the page it is on.
    }
}
