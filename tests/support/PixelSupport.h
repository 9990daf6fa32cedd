#pragma once
// Pixel checks shared by the drawing tests: white test images and the boxes of the pixels
// a drawing touched.

#include "platform/Types.h"

#include <QImage>
#include <functional>
#include <vector>

class QWindow;

// A length in mm as pixels at dpi, rounded as the graphics contexts round.
int32_t PixelsOfMm(double mm, double dpi);
// A white RGB32 image; with dpi > 0 it also carries that resolution.
QImage WhiteImage(int w, int h, int dpi = 0);
// Anything but white.
bool IsInk(const QImage& image, int x, int y);
// Whether two colours differ by at most tolerance, summed over red, green and blue.
bool Near(QRgb pixel, QRgb colour, int tolerance = 60);
// The pixel at p, opaque.
QRgb At(const QImage& image, const QPoint& p);
int InkCount(const QImage& image);
// The smallest rectangle (exclusive right and bottom) holding every pixel for which test
// answers true; empty when there is none.
TRect BoxWhere(const QImage& image, const std::function<bool(QRgb)>& test);
// BoxWhere for pixels that are not white.
TRect InkBox(const QImage& image);
// BoxWhere for pixels of exactly this colour (alpha ignored).
TRect ColourBox(const QImage& image, QRgb colour);
// The window as it is on the screen now, once the repaints already asked for have run: what
// the user sees, where a widget's own grab() would paint everything afresh.
QImage WindowOnScreen(const QWindow& window);
// The number of pixels in which two images of one size differ (alpha ignored).
int DifferingPixels(const QImage& a, const QImage& b);
// What a view drew at a device pixel ratio and lacks of what it drew at ratio 1: the cells of
// cell x cell pixels of atOne that hold dark ink (text, lines) where the same place of
// atRatio (its devicePixelRatio() times larger) holds almost none. Glyphs hinted at another
// size and lines one pixel thicker stay well above the threshold.
std::vector<QRect> InkMissingAtRatio(const QImage& atOne, const QImage& atRatio, int cell = 8);
// Keeps a picture for a person to look at: <build folder>/test-pictures/<name>.png.
void SaveTestPicture(const QImage& image, const QString& name);
