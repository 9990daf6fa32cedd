#include "document/text/QtCharDevice.h"

#include "document/text/CharDrawing.h"
#include "platform/Canvas.h"
#include "platform/Font.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

QString CharToQString(const AnsiString& ch)
{
    static QHash<QByteArray, QString> cache;
    QByteArray key(ch.data(), static_cast<qsizetype>(ch.size()));
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    QString text;
    try {
        text = SjisToQString(ch);
    } catch (const EConvertError&) {
        // Bytes without a character still take a cell, as the platform draws them.
        text = QString(QChar(0x30FB));
    }
    cache.insert(key, text);
    return text;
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

std::vector<TTextChar> TextCharsOf(const AnsiString& text)
{
    std::vector<TTextChar> chars;
    for (size_t i = 0; i < text.size();) {
        bool wide = IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        size_t len = wide ? 2 : 1;
        chars.push_back({CharToQString(text.substr(i, len)), wide});
        i += len;
    }
    return chars;
}

void TQtCharMeasurer::SelectFont(const TCharFont& font)
{
    TTextFont made(FontRequestFor(font));
    if (!made.IsValid()) {
        m_font.reset();
        throw ECharDrawingError("CreateFontIndirect Error");
    }
    m_font.emplace(std::move(made));
}

bool TQtCharMeasurer::GetTextExtent(const AnsiString& text, TTextExtent& extent)
{
    if (!m_font)
        return false;
    int64_t cx = m_font->Advance(TextCharsOf(text));
    extent.Cx = static_cast<int32_t>(std::clamp<int64_t>(cx, -32767, 32767));
    extent.Cy = std::min<int32_t>(m_font->CellHeight(), 32767);
    return true;
}

void TQtCharDevice::SelectFont(const TCharFont& font, TColor color)
{
    m_font.emplace(FontRequestFor(font));
    m_escapement = font.Escapement;
    m_color = ColorToQColor(color);
}

int32_t TQtCharDevice::SpaceWidth()
{
    return m_font ? m_font->Advance(TTextChar{QStringLiteral(" "), false}) : 0;
}

void TQtCharDevice::TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip)
{
    if (!m_font || !m_font->IsValid() || clip.IsEmpty())
        return;
    TPainterState state(m_painter);
    m_painter.setClipRect(clip.ToQRect(), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.translate(x, y);
    // Escapement turns counter-clockwise on the page; the painter's y axis points down.
    m_painter.rotate(-m_escapement / 10.0);
    m_painter.setPen(m_color);
    m_font->Draw(m_painter, QPointF(0, 0), TextCharsOf(text));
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
        const QRect area = painter.transform().inverted().mapRect(QRect(0, 0, target->width(), target->height()));
        const TRect device = TRect::FromQRect(area);
        visible = {std::max(clip.Left, device.Left), std::max(clip.Top, device.Top), std::min(clip.Right, device.Right),
                   std::min(clip.Bottom, device.Bottom)};
        if (visible.IsEmpty())
            return;
    }
    TPainterState state(painter);
    TQtCharDevice device(painter);
    Draw(resolution, ScreenCharMeasurer(), device, visible, box);
}

void TCharDrawing::Draw(const TFloatPoint& resolution, TCanvas& canvas, const TRect& clip, const TRect& box)
{
    QPainter* painter = canvas.Painter();
    if (!painter || !painter->isActive())
        return;
    Draw(resolution, *painter, clip, box);
}
