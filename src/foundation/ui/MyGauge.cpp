#include "foundation/ui/MyGauge.h"

#include "platform/Rounding.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>

TMyGauge::TMyGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
}

template <class T>
void TMyGauge::Store(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    repaint();
}

void TMyGauge::SetValue(double percent) { Store(m_value, percent); }
void TMyGauge::SetFigures(int figures) { Store(m_figures, std::clamp(figures, 0, 15)); }
void TMyGauge::SetShowText(bool show) { Store(m_showText, show); }
void TMyGauge::SetBorderStyle(TGaugeBorderStyle style) { Store(m_border, style); }
void TMyGauge::SetForeColor(TColor color) { Store(m_foreColor, color); }
void TMyGauge::SetBackColor(TColor color) { Store(m_backColor, color); }

QString TMyGauge::PercentText() const
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions); // with thousands separators
    return locale.toString(m_value, 'f', m_figures) + u'%';
}

// Inclusive corners, as the bar's arithmetic counts them.
QRect TMyGauge::Inner() const
{
    const QRect client(0, 0, width(), height());
    return m_border == TGaugeBorderStyle::bsSingle ? client.adjusted(1, 1, -1, -1) : client;
}

QImage TMyGauge::Render() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect inner = Inner();
    // The bar and the text are each drawn on black and combined by XOR, so the text comes
    // out as the inverse of what lies under it.
    QImage bar(size(), QImage::Format_RGB32);
    bar.fill(Qt::black);
    {
        QPainter p(&bar);
        p.fillRect(inner, ColorToQColor(m_backColor));
        // Counted with the exclusive right edge plus one, as the bar always was.
        const int w = inner.width() + 1;
        const int b = std::min<int64_t>(w, Round(static_cast<long double>(m_value) * w / 100));
        if (b > 0)
            p.fillRect(QRect(QPoint(inner.left(), inner.top()), QPoint(b - 1, inner.bottom())), ColorToQColor(m_foreColor));
    }
    QPainter out(&image);
    out.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    out.drawImage(0, 0, bar);
    if (m_showText) {
        QImage text(size(), QImage::Format_RGB32);
        text.fill(Qt::black);
        {
            QPainter p(&text);
            QFont f = font();
            f.setStyleStrategy(QFont::NoAntialias);
            p.setFont(f);
            p.setPen(Qt::white);
            p.setClipRect(inner);
            const QString caption = PercentText();
            const QFontMetrics metrics(f);
            // Centred in the inner box's size, measured from the bitmap's corner.
            const int x = (inner.width() - metrics.horizontalAdvance(caption) + 1) / 2;
            const int y = (inner.height() - metrics.height() + 1) / 2;
            p.drawText(x, y + metrics.ascent(), caption);
        }
        out.drawImage(0, 0, text);
    }
    return image;
}

void TMyGauge::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, Render());
}
