/*
 * Reduces images to values a test can assert on: counts of ink or differing pixels, bounding
 * boxes, and the cells whose ink is lost at another scale. The box functions share one scan and
 * differ only in the pixel test they pass to it. Two helpers reach beyond pixel arithmetic: one
 * grabs a live window, the other writes a PNG to disk.
 */
#include "support/PixelSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

int32_t PixelsOfMm(double mm, double dpi)
{
    // In the default rounding mode nearbyint takes halves to the even number; 25.4 mm at 100 dpi
    // gives 100.0004, hence 100.
    return static_cast<int32_t>(std::nearbyint(mm * dpi / 25.3999));
}

QImage WhiteImage(int w, int h, int dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (dpi > 0) {
        // Qt stores dots per metre as an int, so adding 0.5 rounds: 96 dpi is 3779.53, stored as
        // 3780.
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    }
    return image;
}

bool IsInk(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

bool Near(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
               std::abs(qBlue(pixel) - qBlue(colour)) <=
           tolerance;
}

QRgb At(const QImage& image, const QPoint& p)
{
    return image.pixel(p) | 0xFF000000u;
}

namespace {

bool IsDark(QRgb pixel)
{
    // qGray weights green most, so pure red (87) counts as dark while pure green (127) does not.
    return qGray(pixel) < 110;
}

int DarkCount(const QImage& image, const QRect& area)
{
    // Cells at the right and bottom edges may overhang the image; clipping keeps pixel() within
    // bounds. QRect's right() and bottom() are inclusive, hence <= below.
    const QRect inside = area & image.rect();
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += IsDark(image.pixel(x, y));
    return n;
}

} // namespace

std::vector<QRect> InkMissingAtRatio(const QImage& atOne, const QImage& atRatio, int cell)
{
    const qreal ratio = atRatio.devicePixelRatio();
    std::vector<QRect> missing;
    for (int y = 0; y < atOne.height(); y += cell) {
        for (int x = 0; x < atOne.width(); x += cell) {
            const QRect here(x, y, cell, cell);
            const int ink = DarkCount(atOne, here);
            // Too few dark pixels to judge the cell by.
            if (ink < 6)
                continue;
            const QRect there = QRectF(x * ratio, y * ratio, cell * ratio, cell * ratio).toAlignedRect();
            // Ink grows with the area: 10 dark pixels at ratio 2 would become about 40, and the
            // cell is reported below a fifth of that, 8.
            if (DarkCount(atRatio, there) < ink * ratio * ratio / 5)
                missing.push_back(here);
        }
    }
    return missing;
}

int InkCount(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += IsInk(image, x, y);
    return n;
}

TRect BoxWhere(const QImage& image, const std::function<bool(QRgb)>& test)
{
    // The box starts inverted, so the first hit sets all four sides, and r stays -1 without one. A
    // single hit at (3, 5) gives {3, 5, 4, 6}.
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    return r < 0 ? TRect{} : TRect{l, t, r + 1, b + 1};
}

TRect InkBox(const QImage& image)
{
    return BoxWhere(image, [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
}

TRect ColourBox(const QImage& image, QRgb colour)
{
    return BoxWhere(image, [colour](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

QImage WindowOnScreen(const QWindow& window)
{
    QCoreApplication::processEvents();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    // Images of different sizes count as wholly different: 2 x 2 against 3 x 3 gives 13.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u) ? 1 : 0;
    return count;
}

void SaveTestPicture(const QImage& image, const QString& name)
{
    const QString dir = QStringLiteral(RM_TEST_PICTURES_DIR);
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
