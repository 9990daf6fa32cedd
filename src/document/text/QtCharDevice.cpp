#include "document/text/QtCharDevice.h"

#include "document/text/CharDrawing.h"
#include "platform/Canvas.h"
#include "platform/CurrencyText.h"
#include "platform/Font.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// The character a single- or double-byte Shift-JIS code stands for, converted once per code.
char32_t CodeOf(uint16_t sjis)
{
    static std::vector<char32_t> codes(size_t{1} << 16, TTextChar::None);
    char32_t& code = codes[sjis];
    if (code == TTextChar::None) {
        const char bytes[2] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
        const std::string_view text = sjis > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
        try {
            const QString converted = SjisToQString(text);
            code = converted.isEmpty() ? 0x30FB : converted.toUcs4().value(0);
        } catch (const EConvertError&) {
            // Bytes without a character still take a cell, as the platform draws them.
            code = 0x30FB;
        }
    }
    return code;
}

// Walks the characters of Shift-JIS text (double-byte characters are the wide ones).
template <typename Visit>
void ForEachChar(const AnsiString& text, bool numberText, Visit visit)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool wide = IsSjisLeadByte(lead) && i + 1 < text.size();
        const auto sjis = static_cast<uint16_t>(wide ? (lead << 8) | static_cast<unsigned char>(text[i + 1]) : lead);
        const char32_t code = CodeOf(sjis);
        visit(TTextChar(numberText ? NumberTextChar(code) : code, wide));
        i += wide ? 2 : 1;
    }
}

// The font a logical font draws with, made once for the few a design's texts ask for in
// turn: every text of every label selects its font again.
std::shared_ptr<const TTextFont> DrawingFontFor(const TCharFont& font)
{
    constexpr size_t kKept = 8;
    struct TMade {
        TCharFont Font;
        std::shared_ptr<const TTextFont> Made;
    };
    static std::vector<TMade> recent; // the latest first
    auto found = std::find_if(recent.begin(), recent.end(), [&](const TMade& m) { return m.Font == font; });
    if (found == recent.end()) {
        if (recent.size() >= kKept)
            recent.pop_back();
        recent.insert(recent.begin(), {font, std::make_shared<const TTextFont>(FontRequestFor(font))});
    } else if (found != recent.begin()) {
        std::rotate(recent.begin(), found, found + 1);
    }
    return recent.front().Made;
}

// Restores the painter however the drawing ends.
class TPainterState {
public:
    explicit TPainterState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~TPainterState() { m_painter.restore(); }
    TPainterState(const TPainterState&) = delete;
    TPainterState& operator=(const TPainterState&) = delete;

private:
    QPainter& m_painter;
};

} // namespace

TFontRequest FontRequestFor(const TCharFont& font)
{
    TFontRequest request;
    AnsiString face = font.FaceName;
    if (!face.empty() && face[0] == '@') {
        request.VerticalForms = true;
        face.erase(0, 1);
    }
    request.Family = SubstituteFontFace(face);
    request.Height = font.Height;
    request.Width = font.Width;
    request.Bold = font.Bold;
    request.Italic = font.Italic;
    request.Underline = font.Underline;
    return request;
}

void TQtCharMeasurer::SelectFont(const TCharFont& font)
{
    if (m_font && m_selected == font)
        return;
    TTextFont made(FontRequestFor(font));
    if (!made.IsValid()) {
        m_font.reset();
        m_selected.reset();
        throw ECharDrawingError("CreateFontIndirect Error");
    }
    m_font.emplace(std::move(made));
    m_selected = font;
}

bool TQtCharMeasurer::GetTextExtent(const AnsiString& text, TTextExtent& extent)
{
    if (!m_font)
        return false;
    int64_t cx = 0;
    ForEachChar(text, m_selected->NumberText, [&](const TTextChar& ch) { cx += m_font->Advance(ch); });
    extent.Cx = static_cast<int32_t>(std::clamp<int64_t>(cx, -32767, 32767));
    extent.Cy = std::min<int32_t>(m_font->CellHeight(), 32767);
    return true;
}

void TQtCharDevice::SelectFont(const TCharFont& font, TColor color)
{
    const QColor qcolor = ColorToQColor(color);
    if (m_font && m_selected == font && m_color == qcolor)
        return;
    Flush();
    m_run.reset();
    m_font = DrawingFontFor(font);
    m_selected = font;
    m_escapement = font.Escapement;
    m_color = qcolor;
}

int32_t TQtCharDevice::SpaceWidth()
{
    return m_font ? m_font->Advance(TTextChar(U' ', false)) : 0;
}

void TQtCharDevice::TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip)
{
    AddToRun(x, y, text, clip, false);
}

void TQtCharDevice::TextOutBaselineCentre(int32_t x, int32_t y, const AnsiString& text, const TRect& clip)
{
    AddToRun(x, y, text, clip, true);
}

void TQtCharDevice::AddToRun(int32_t x, int32_t y, const AnsiString& text, const TRect& clip, bool baselineCentre)
{
    if (!m_font || !m_font->IsValid() || clip.IsEmpty())
        return;
    if (m_run && !m_run->IsEmpty() && !(clip == m_runClip))
        Flush();
    if (!m_run)
        m_run.emplace(*m_font);
    if (m_run->IsEmpty()) {
        m_runOrigin = Point(x, y);
        m_runClip = clip;
    }
    // The run's frame turns with the escapement about the first character's point; the
    // others are placed in that frame, a quarter turn being exact.
    QTransform turn;
    turn.rotate(m_escapement / 10.0);
    QPointF origin =
        turn.map(QPointF(static_cast<qreal>(x) - m_runOrigin.X, static_cast<qreal>(y) - m_runOrigin.Y));
    m_chars.clear();
    ForEachChar(text, m_selected->NumberText, [&](const TTextChar& ch) { m_chars.push_back(ch); });
    if (baselineCentre)
        origin -= QPointF(static_cast<qreal>(m_font->Advance(m_chars)) / 2.0, m_font->Ascent());
    m_run->Add(origin, m_chars);
}

bool TQtCharDevice::RunNeedsClip(const QTransform& frame) const
{
    // A run whose ink lies inside its clip looks the same without it, and a printer or PDF
    // is then given no clip of its own for it.
    const QTransform device = m_painter.combinedTransform();
    if (device.type() > QTransform::TxScale)
        return true;
    const QRectF clip(m_runClip.Left, m_runClip.Top, m_runClip.Width(), m_runClip.Height());
    const QRectF ink = device.mapRect(m_run->InkBounds(frame)).adjusted(-2, -2, 2, 2);
    return !device.mapRect(clip).contains(ink);
}

void TQtCharDevice::Flush()
{
    if (!m_run || m_run->IsEmpty())
        return;
    // Escapement turns counter-clockwise on the page; the painter's y axis points down.
    QTransform frame = QTransform::fromTranslate(m_runOrigin.X, m_runOrigin.Y);
    frame.rotate(-m_escapement / 10.0);
    if (RunNeedsClip(frame)) {
        TPainterState state(m_painter);
        m_painter.setClipRect(m_runClip.ToQRect(), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.setPen(m_color);
        m_run->Draw(m_painter, frame);
    } else {
        // Only what differs is set, and put back after.
        const QPen pen = m_painter.pen();
        const QPainter::CompositionMode mode = m_painter.compositionMode();
        if (mode != QPainter::CompositionMode_SourceOver)
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (pen != QPen(m_color))
            m_painter.setPen(m_color);
        m_run->Draw(m_painter, frame);
        if (m_painter.pen() != pen)
            m_painter.setPen(pen);
        if (mode != QPainter::CompositionMode_SourceOver)
            m_painter.setCompositionMode(mode);
    }
    m_run->Clear();
}

// ---------------------------------------------------------------------------------------

I_CharMeasurer& ScreenCharMeasurer()
{
    static TQtCharMeasurer measurer;
    return measurer;
}

void TCharDrawing::Draw(const TFloatPoint& resolution, QPainter& painter, const TRect& clip, const TRect& box)
{
    // Nothing outside the device can show: the clip is kept to it, so a frame far larger than
    // the device costs no more than one that fits.
    TRect visible = clip;
    if (const QPaintDevice* target = painter.device()) {
        const QRect area = painter.transform().inverted().mapRect(DeviceArea(*target).toAlignedRect());
        const TRect device = TRect::FromQRect(area);
        visible = {std::max(clip.Left, device.Left), std::max(clip.Top, device.Top), std::min(clip.Right, device.Right),
                   std::min(clip.Bottom, device.Bottom)};
        if (visible.IsEmpty())
            return;
    }
    TPainterState state(painter);
    TQtCharDevice device(painter);
    Draw(resolution, ScreenCharMeasurer(), device, visible, box);
    device.Flush();
}

void TCharDrawing::Draw(const TFloatPoint& resolution, TCanvas& canvas, const TRect& clip, const TRect& box)
{
    // Nothing of the text reaches past its clip.
    QPainter* painter = canvas.PainterWithin(clip);
    if (!painter || !painter->isActive())
        return;
    Draw(resolution, *painter, clip, box);
}
