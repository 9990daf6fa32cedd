#include "document/text/FanShapedCharDrawing.h"

#include "document/ObjectElements.h"
#include "document/text/CharDrawing.h"
#include "document/text/QtCharDevice.h"
#include "foundation/Coordinate.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Walking the ellipse goes in tenths of a degree and never further than one turn, so a
// vanishing radius cannot keep a walk going.
constexpr int64_t StepsPerTurn = 3600;
// Radii shrink by subtraction; what is left below this is taken for nothing.
constexpr long double MinRadius = 0.01L;

struct TMmPoint {
    long double X = 0;
    long double Y = 0;
};

long double Degrees(long double radians)
{
    return radians * 180 / std::numbers::pi_v<long double>;
}

long double Radians(long double degrees)
{
    return degrees * std::numbers::pi_v<long double> / 180;
}

int32_t ToDevice(long double mm, long double dpi)
{
    return ClampToInt32(Trunc(mm * dpi / MillimetersPerInch + 0.5L));
}

// The sine and cosine of every tenth of a degree of a half turn, worked out once: the walks
// along the ellipses ask for them at every step.
struct TTenthsTable {
    std::array<long double, StepsPerTurn / 2 + 1> Sin;
    std::array<long double, StepsPerTurn / 2 + 1> Cos;
};

const TTenthsTable& Tenths()
{
    static const TTenthsTable table = [] {
        TTenthsTable t;
        for (size_t n = 0; n < t.Sin.size(); ++n) {
            const long double a = Radians(static_cast<long double>(n) / 10.0L);
            t.Sin[n] = std::sin(a);
            t.Cos[n] = std::cos(a);
        }
        return t;
    }();
    return table;
}

class TEllipse {
public:
    TEllipse(TMmPoint centre, long double rx, long double ry) : m_centre(centre), m_rx(rx), m_ry(ry) {}

    bool IsCircle() const { return m_rx == m_ry; }

    // (cx - rx cos(a + 90°), cy - ry sin(a + 90°)), worked out from the angle's distance to the
    // top so that points mirrored about the vertical axis come out exactly mirrored.
    TMmPoint At(int64_t tenths) const
    {
        int64_t n = tenths % StepsPerTurn;
        if (n < 0)
            n += StepsPerTurn;
        const bool left = n > StepsPerTurn / 2;
        const auto k = static_cast<size_t>(left ? StepsPerTurn - n : n);
        const TTenthsTable& table = Tenths();
        const long double sine = left ? -table.Sin[k] : table.Sin[k];
        return {m_centre.X + m_rx * sine, m_centre.Y - m_ry * table.Cos[k]};
    }

    // The angle reached by walking the arc length s (backwards when s is not positive).
    int64_t Walk(int64_t from, long double s) const
    {
        const int64_t step = s > 0 ? 1 : -1;
        const long double target = std::fabs(s);
        long double walked = 0;
        int64_t angle = from;
        TMmPoint last = At(angle);
        for (int64_t n = 0; walked < target && n < StepsPerTurn; ++n) {
            angle += step;
            const TMmPoint next = At(angle);
            walked += std::hypot(next.X - last.X, next.Y - last.Y);
            last = next;
        }
        return angle;
    }

    // The arc from one angle to another, walked in the direction of step.
    long double ArcLength(int64_t from, int64_t to, int64_t step) const
    {
        long double length = 0;
        TMmPoint last = At(from);
        for (int64_t angle = from; (to - angle) * step > 0;) {
            angle += step;
            const TMmPoint next = At(angle);
            length += std::hypot(next.X - last.X, next.Y - last.Y);
            last = next;
        }
        return length;
    }

    // The direction of the curve at the angle, in degrees: of the chord between the points one
    // character width before and after it.
    long double Turn(int64_t tenths, long double width) const
    {
        if (IsCircle())
            return tenths / 10.0L;
        const TMmPoint before = At(Walk(tenths, -width));
        const TMmPoint after = At(Walk(tenths, width));
        const long double dx = after.X - before.X;
        const long double dy = after.Y - before.Y;
        // A level chord at the bottom of an ellipse also comes out upright.
        if (dy == 0)
            return 0;
        return Degrees(std::atan(dx / -dy)) + (dy > 0 ? 90 : -90);
    }

    void Shrink(long double by)
    {
        m_rx -= by;
        m_ry -= by;
    }
    bool HasRoom() const { return m_rx >= MinRadius && m_ry >= MinRadius; }

private:
    TMmPoint m_centre;
    long double m_rx;
    long double m_ry;
};

struct TMeasuredLine {
    std::vector<AnsiString> Chars;
    std::vector<long double> Widths;
    long double Height = 0;
};

struct TMeasuringFailed {};

class TFanLayout {
public:
    TFanLayout(const TFanShapedCharDrawing& drawing, const TFloatPoint& resolution, I_CharMeasurer& measurer,
               const TRect& box)
        : m_d(drawing), m_dpiX(resolution.X), m_dpiY(resolution.Y), m_measurer(measurer), m_box(box),
          m_sign(drawing.Reverse ? -1 : 1)
    {
        m_width = box.Width() * MillimetersPerInch / m_dpiX;
        m_height = box.Height() * MillimetersPerInch / m_dpiY;
    }

    std::vector<TPlacedChar> Run()
    {
        if (!Measure())
            return {};
        PlaceLines();
        return std::move(m_placed);
    }

    long double Depth()
    {
        if (!Measure())
            return -1;
        long double depth = 0;
        WalkInwards([&](const TMeasuredLine&, long double in, bool) { depth = in; });
        return depth;
    }

    // Lines inside the outermost one keep at least the lines' depth free inside them and run
    // within half a turn of their circle; the outermost line goes where the box puts it.
    long double HoldingRadius()
    {
        if (!Measure())
            return -1;
        long double depth = 0;
        long double radius = 0;
        WalkInwards([&](const TMeasuredLine& line, long double in, bool outermost) {
            depth = in;
            if (!outermost)
                radius = std::max(radius, in + Total(line) / std::numbers::pi_v<long double>);
        });
        return m_lines.size() > 1 ? std::max(radius, 2 * depth) : depth;
    }

private:
    // The lines in the order they are laid out, each with how far in from the outermost ellipse
    // its baseline lies (mm) and whether it is the outermost.
    template <class F>
    void WalkInwards(F&& visit) const
    {
        long double depth = 0;
        for (size_t k = 0; k < m_lines.size(); ++k) {
            const TMeasuredLine& line = m_lines[m_d.Reverse ? m_lines.size() - 1 - k : k];
            if (k > 0)
                depth += m_d.LineInterval;
            // Upside down, the outermost line hangs inside the box from its baseline.
            if (!(m_d.Reverse && k == 0))
                depth += line.Height;
            visit(line, depth, k == 0);
        }
    }
    bool Measure();
    void MeasureAt(int32_t r);
    TTextExtent Extent(const AnsiString& text);
    static long double Share(const AnsiString& ch, long double interval)
    {
        return ch.size() == 2 ? interval : interval / 2;
    }
    long double StepAfter(const TMeasuredLine& line, size_t i, long double interval) const;
    long double Span(const TMeasuredLine& line) const;
    long double Intervals(const TMeasuredLine& line, long double interval) const;
    long double Total(const TMeasuredLine& line) const { return Span(line) + Intervals(line, m_d.CharInterval); }
    TEllipse Outermost() const { return TEllipse({m_width / 2, m_height / 2}, m_width / 2, m_height / 2); }
    void FindDistributedArc();
    int64_t StartOf(const TEllipse& ellipse, const TMeasuredLine& line, long double& interval) const;
    void PlaceLines();
    bool PlaceLine(const TEllipse& ellipse, const TMeasuredLine& line, int64_t start, long double interval);
    void Place(const TEllipse& ellipse, const AnsiString& ch, int64_t angle, long double width);

    const TFanShapedCharDrawing& m_d;
    long double m_dpiX;
    long double m_dpiY;
    I_CharMeasurer& m_measurer;
    TRect m_box;
    int m_sign;
    long double m_width = 0;
    long double m_height = 0;
    std::vector<TMeasuredLine> m_lines;
    int64_t m_arcFrom = 0; // the span csInterval spreads every line over
    int64_t m_arcTo = 0;
    std::vector<TPlacedChar> m_placed;
};

bool TFanLayout::Measure()
{
    for (int32_t r = MeasuringUnitsPerMM; r > 0; r /= 2) {
        try {
            MeasureAt(r);
            return true;
        } catch (const TMeasuringFailed&) {
        } catch (const ECharDrawingError&) {
        }
    }
    return false;
}

void TFanLayout::MeasureAt(int32_t r)
{
    TCharFont font;
    font.FaceName = m_d.FontName;
    const int64_t height = Round(r * m_d.CharHeight);
    const int64_t width = m_d.CharWidth == 0 ? 0 : Round(r * m_d.CharWidth);
    if (std::llabs(height) >= ExtentLimit || std::llabs(width) >= ExtentLimit)
        throw TMeasuringFailed();
    font.Height = static_cast<int32_t>(height);
    font.Width = static_cast<int32_t>(width);
    font.Bold = m_d.Bold;
    font.Italic = m_d.Italic;
    m_measurer.SelectFont(font);
    m_lines.clear();
    for (const AnsiString& text : m_d.Lines) {
        TMeasuredLine line;
        line.Height = Extent(text).Cy / static_cast<long double>(r);
        line.Chars = SplitSjisCharacters(text);
        for (const AnsiString& ch : line.Chars)
            line.Widths.push_back(Extent(ch).Cx / static_cast<long double>(r));
        m_lines.push_back(std::move(line));
    }
}

TTextExtent TFanLayout::Extent(const AnsiString& text)
{
    TTextExtent e;
    if (!m_measurer.GetTextExtent(text, e) || e.Cx >= ExtentLimit || e.Cy >= ExtentLimit || e.Cx < 0 || e.Cy < 0)
        throw TMeasuringFailed();
    return e;
}

long double TFanLayout::StepAfter(const TMeasuredLine& line, size_t i, long double interval) const
{
    return (Share(line.Chars[i], interval) + line.Widths[i] + line.Widths[i + 1] +
            Share(line.Chars[i + 1], interval)) /
           2;
}

// From the middle of the first character to the middle of the last; a lone character counts
// half its width.
long double TFanLayout::Span(const TMeasuredLine& line) const
{
    const size_t n = line.Widths.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return line.Widths[0] / 2;
    long double span = (line.Widths.front() + line.Widths.back()) / 2;
    for (size_t i = 1; i + 1 < n; ++i)
        span += line.Widths[i];
    return span;
}

long double TFanLayout::Intervals(const TMeasuredLine& line, long double interval) const
{
    long double sum = 0;
    for (size_t i = 0; i + 1 < line.Chars.size(); ++i)
        sum += (Share(line.Chars[i], interval) + Share(line.Chars[i + 1], interval)) / 2;
    return sum;
}

// The longest line (the first of equals), centred on the base angle on its own ellipse, gives
// the arc.
void TFanLayout::FindDistributedArc()
{
    TEllipse ellipse = Outermost();
    long double longest = -1;
    for (const TMeasuredLine& line : m_lines) {
        ellipse.Shrink(line.Height);
        const long double total = Total(line);
        if (total <= longest)
            continue;
        longest = total;
        m_arcFrom = ellipse.Walk(m_d.BaseAngle, -total / 2 * m_sign);
        m_arcTo = ellipse.Walk(m_d.BaseAngle, total / 2 * m_sign);
    }
}

int64_t TFanLayout::StartOf(const TEllipse& ellipse, const TMeasuredLine& line, long double& interval) const
{
    interval = m_d.CharInterval;
    switch (m_d.CharShift) {
    case csLeft:
        return m_d.BaseAngle;
    case csRight:
        return ellipse.Walk(m_d.BaseAngle, -Total(line) * m_sign);
    case csInterval: {
        // The interval that makes the line fill the arc on its own ellipse.
        const long double pairs = Intervals(line, 1);
        if (line.Chars.size() < 2 || pairs == 0)
            interval = 0;
        else
            interval = (ellipse.ArcLength(m_arcFrom, m_arcTo, m_sign) - Span(line)) / pairs;
        return m_arcFrom;
    }
    default:
        return ellipse.Walk(m_d.BaseAngle, -Total(line) / 2 * m_sign);
    }
}

void TFanLayout::PlaceLines()
{
    if (m_d.CharShift == csInterval)
        FindDistributedArc();
    TEllipse ellipse = Outermost();
    const size_t count = m_lines.size();
    for (size_t k = 0; k < count; ++k) {
        const TMeasuredLine& line = m_lines[m_d.Reverse ? count - 1 - k : k];
        // Upside down, the outermost line hangs inside the box from its baseline.
        if (!(m_d.Reverse && k == 0))
            ellipse.Shrink(line.Height);
        if (!ellipse.HasRoom())
            return;
        long double interval = 0;
        const int64_t start = StartOf(ellipse, line, interval);
        if (!PlaceLine(ellipse, line, start, interval))
            return;
        ellipse.Shrink(m_d.LineInterval);
    }
}

// False when the line ran past a whole turn: nothing more is drawn.
bool TFanLayout::PlaceLine(const TEllipse& ellipse, const TMeasuredLine& line, int64_t start, long double interval)
{
    int64_t angle = start;
    for (size_t i = 0; i < line.Chars.size(); ++i) {
        if (std::llabs(angle - start) > StepsPerTurn)
            return false;
        Place(ellipse, line.Chars[i], angle, line.Widths[i]);
        if (i + 1 < line.Chars.size())
            angle = ellipse.Walk(angle, StepAfter(line, i, interval) * m_sign);
    }
    return true;
}

void TFanLayout::Place(const TEllipse& ellipse, const AnsiString& ch, int64_t angle, long double width)
{
    long double escapement = 360 - ellipse.Turn(angle, width) + (m_d.Reverse ? 180 : 0);
    if (escapement > 360)
        escapement -= 360;
    const TMmPoint at = ellipse.At(angle);
    TPlacedChar placed;
    placed.Text = ch;
    placed.Point = Point(m_box.Left + ToDevice(at.X, m_dpiX), m_box.Top + ToDevice(at.Y, m_dpiY));
    placed.Escapement = ClampToInt32(Round(escapement * 10));
    m_placed.push_back(std::move(placed));
}

} // namespace

std::vector<TPlacedChar> TFanShapedCharDrawing::Layout(const TFloatPoint& resolution, I_CharMeasurer& measurer,
                                                       const TRect& box) const
{
    const bool anyText = std::any_of(Lines.begin(), Lines.end(), [](const AnsiString& l) { return !l.empty(); });
    if (!anyText || box.Width() < 1 || box.Height() < 1 || !(resolution.X > 0) || !(resolution.Y > 0))
        return {};
    try {
        return TFanLayout(*this, resolution, measurer, box).Run();
    } catch (const Exception&) {
        // One text that cannot be laid out never stops the page it is on.
        return {};
    }
}

namespace {

// Measuring is done in millimetres; the resolution and box play no part in it.
template <class F>
long double MeasuredLength(const TFanShapedCharDrawing& drawing, I_CharMeasurer& measurer, F&& length)
{
    try {
        TFanLayout layout(drawing, {MillimetersPerInch, MillimetersPerInch}, measurer, TRect{0, 0, 1, 1});
        return length(layout);
    } catch (const Exception&) {
        return -1;
    }
}

} // namespace

long double TFanShapedCharDrawing::LinesDepth(I_CharMeasurer& measurer) const
{
    return MeasuredLength(*this, measurer, [](TFanLayout& layout) { return layout.Depth(); });
}

long double TFanShapedCharDrawing::HoldingRadius(I_CharMeasurer& measurer) const
{
    return MeasuredLength(*this, measurer, [](TFanLayout& layout) { return layout.HoldingRadius(); });
}

bool TFanShapedCharDrawing::DrawingFont(const TFloatPoint& resolution, TCharFont& font) const
{
    font = {};
    font.FaceName = FontName;
    font.Height = ToDevice(CharHeight, resolution.Y);
    font.Width = CharWidth == 0 ? 0 : ToDevice(CharWidth, resolution.X);
    font.Bold = Bold;
    font.Italic = Italic;
    return std::abs(static_cast<int64_t>(font.Height)) >= 2 && (font.Width == 0 || font.Width >= 2);
}

void TFanShapedCharDrawing::Draw(const TFloatPoint& resolution, I_CharMeasurer& measurer, I_CharDevice& device,
                                 const TRect& clip, const TRect& box) const
{
    TCharFont font;
    if (!DrawingFont(resolution, font))
        return;
    for (const TPlacedChar& ch : Layout(resolution, measurer, box)) {
        font.Escapement = ch.Escapement;
        device.SelectFont(font, FontColor);
        device.TextOutBaselineCentre(ch.Point.X, ch.Point.Y, ch.Text, clip);
    }
}

void TFanShapedCharDrawing::Draw(const TFloatPoint& resolution, TCanvas& canvas, const TRect& clip,
                                 const TRect& box) const
{
    QPainter* painter = canvas.Painter();
    if (!painter || !painter->isActive())
        return;
    painter->save();
    TQtCharDevice device(*painter);
    Draw(resolution, ScreenCharMeasurer(), device, clip, box);
    device.Flush();
    painter->restore();
}
