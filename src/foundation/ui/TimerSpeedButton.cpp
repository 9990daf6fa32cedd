/*
 * A push button that goes on clicking while it is held. A left press records the hold, runs
 * OnMouseDown and starts a timer made on first need; a tick emits clicked as long as the button is
 * held and shown pressed, and a release or a hide ends the hold and stops the timer. Painting cuts
 * one picture out of the glyph strip, makes its background transparent and centres it on the
 * style's button panel.
 */
#include "foundation/ui/TimerSpeedButton.h"

#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

QImage BuiltInSpinGlyph(TSpinArrow arrow)
{
    QImage glyph(5, 5, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    for (int row = 0; row < 3; ++row) {
        // Up gives rows of 1, 3 and 5 pixels from the top down, Down gives 5, 3 and 1. Rows 0 and
        // 4 stay magenta, so the bottom-left pixel is a background pixel, as Masked needs.
        const int half = arrow == TSpinArrow::Up ? row : 2 - row; // 0, 1, 2 pixels each side
        for (int x = 2 - half; x <= 2 + half; ++x)
            glyph.setPixel(x, row + 1, qRgb(0, 0, 0));
    }
    return glyph;
}

namespace {

// The glyph with its transparent colour (the bottom-left pixel's) made transparent.
QImage Masked(const QImage& glyph)
{
    QImage masked = glyph.convertToFormat(QImage::Format_ARGB32);
    if (masked.isNull())
        return masked;
    // Taken before the loop, because the loop clears this pixel too and the rest of the bottom row
    // must still be compared with its old colour.
    const QRgb transparent = masked.pixel(0, masked.height() - 1);
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x)
            if (masked.pixel(x, y) == transparent)
                masked.setPixel(x, y, 0);
    return masked;
}

// A disabled arrow without a picture of its own: every visible pixel in the shadow colour.
QImage Greyed(const QImage& masked)
{
    QImage grey = masked;
    const QRgb shadow = ColorToQColor(clBtnShadow).rgb();
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (qAlpha(grey.pixel(x, y)))
                grey.setPixel(x, y, shadow);
    return grey;
}

} // namespace

TTimerSpeedButton::TTimerSpeedButton(TSpinArrow kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    SetGlyph(QImage());
}

void TTimerSpeedButton::SetFocusMark(bool mark)
{
    if (m_focusMark == mark)
        return;
    m_focusMark = mark;
    update();
}

void TTimerSpeedButton::SetGlyph(const QImage& glyph, int numGlyphs)
{
    m_glyph = glyph.isNull() ? BuiltInSpinGlyph(m_kind) : glyph;
    // At least 1, because GlyphPart divides by it.
    m_numGlyphs = glyph.isNull() ? 1 : std::max(1, numGlyphs);
    update();
}

QImage TTimerSpeedButton::GlyphPart(int part) const
{
    const int width = m_glyph.width() / m_numGlyphs;
    // A strip with too few pictures falls back on its first: with one picture, part 1 is that
    // picture greyed and part 2 is that picture unchanged.
    if (part >= m_numGlyphs) {
        const QImage up = Masked(m_glyph.copy(0, 0, width, m_glyph.height()));
        return part == 1 ? Greyed(up) : up;
    }
    return Masked(m_glyph.copy(part * width, 0, width, m_glyph.height()));
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_held = true;
    if (OnMouseDown)
        OnMouseDown(this);
    if (!m_repeat)
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            try {
                TimerExpired();
            } catch (const Exception& e) {
                // Nothing above the event loop could catch it: tell the user, as the
                // application does with errors of its handlers.
                ShowError(e.Message());
            }
        });
    }
    m_timer->start(FirstRepeatDelay);
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event); // clicks once more when released over the button
    if (event->button() != Qt::LeftButton)
        return;
    m_held = false;
    StopRepeat();
}

void TTimerSpeedButton::hideEvent(QHideEvent* event)
{
    // Hiding ends the hold as a release does; otherwise the timer would keep ticking on a button
    // that is no longer seen.
    m_held = false;
    StopRepeat();
    QAbstractButton::hideEvent(event);
}

void TTimerSpeedButton::StopRepeat()
{
    if (m_timer)
        m_timer->stop();
}

void TTimerSpeedButton::TimerExpired()
{
    // The first tick comes after 400 ms and the later ones 100 ms apart: a button held for 650 ms
    // repeats at about 400, 500 and 600 ms.
    if (m_timer)
        m_timer->setInterval(RepeatInterval);
    // Dragging the pointer off the button clears isDown but leaves the timer running, so the
    // clicks resume when the pointer comes back.
    if (!(isDown() && m_held))
        return;
    try {
        emit clicked(false);
    } catch (...) {
        // Stopped before the error travels on, or a failing handler would raise it again at every
        // tick.
        StopRepeat();
        throw;
    }
}

void TTimerSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    const int part = !isEnabled() ? 1 : isDown() ? 2 : 0;
    const QImage glyph = GlyphPart(part);
    const int shift = isDown() ? 1 : 0;
    painter.drawImage((width() - glyph.width()) / 2 + shift, (height() - glyph.height()) / 2 + shift, glyph);
    if (m_focusMark) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3).translated(shift, shift);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
