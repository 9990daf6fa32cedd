// Draws the pictures the image library ships into the program's data folder, so that no
// binary picture lives in the source tree. Each set is one folder of pictures drawn from
// outlines; a new set is one more entry of ImageSets().
//
//   MakeImageData <data folder> <paper folder>
//
// Sets:
//   CutPats  the image editor's trimming shapes: white shapes on black, 1 bit, 128 x 128.
//            The editor keeps what is white and cuts away what is black.
//   ImageLib the image library: the locator "rmdat" naming the folder "Illust", whose
//            category folders hold coloured pictures on white (BMP and JPEG, 240 x 240).
//   Parts    "登録図形": registered shapes, black silhouettes as enhanced metafiles;
//            "背景": face backgrounds (JPEG and BMP, 400 x 300).
//   Template design templates on papers of the catalogue in <paper folder>.

#include "platform/Stream.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/metafile/EmfWriter.h"

#include "ShippedTemplates.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using TOutline = std::function<QPainterPath(const QRectF& box)>;

// The encoding of FileName depends on the reader: WriteSet takes it as Latin-1,
// WriteRegisteredShapes as UTF-8, so a Japanese name belongs only in the latter's table. Outline
// gets the box to fill and returns its path in the same coordinates.
struct TDrawnPicture {
    const char* FileName;
    TOutline Outline;
};

// Folder is relative to the data folder, and Size is the side in pixels of the square pictures.
// WriteSet wipes the folder before it writes, so two sets must not share one.
struct TImageSet {
    const char* Folder;
    int Size;
    std::vector<TDrawnPicture> Pictures;
};

// The corners lie on a circle of half the box's width about its centre; the box's height only
// moves that centre. Y grows downwards, so a start of -90 degrees puts the first corner at the
// top. With innerRatio below 1 every second point is pulled inwards, which makes a star: 5 corners
// at 0.45 in a box 112 wide give 10 points 36 degrees apart, at radius 56 and 25.2 in turn.
QPainterPath Polygon(const QRectF& box, int corners, double startDegrees, double innerRatio = 1)
{
    QPolygonF points;
    const QPointF centre = box.center();
    const double radius = box.width() / 2;
    const int steps = innerRatio < 1 ? corners * 2 : corners;
    for (int i = 0; i < steps; ++i) {
        const double r = (innerRatio < 1 && i % 2) ? radius * innerRatio : radius;
        const double angle = qDegreesToRadians(startDegrees + 360.0 * i / steps);
        points << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// Joins overlapping ellipses into one outline. Under the winding rule the overlaps count as
// inside, where the odd-even rule would punch holes, and simplified() drops the inner edges, which
// the pen in WriteLibrary would otherwise draw across the shape.
QPainterPath Circles(const std::vector<QRectF>& circles)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& circle : circles)
        path.addEllipse(circle);
    return path.simplified();
}

// Runs from the notch, 28 % down the middle, round the left lobe to the bottom tip and back up the
// right side, so the path ends where it began. The control points all lie within the box, which
// keeps the curves within it too.
QPainterPath Heart(const QRectF& b)
{
    const double x = b.left(), y = b.top(), w = b.width(), h = b.height();
    QPainterPath path(QPointF(x + w / 2, y + h * 0.28));
    path.cubicTo(x + w * 0.5, y, x, y, x, y + h * 0.32);
    path.cubicTo(x, y + h * 0.6, x + w * 0.35, y + h * 0.78, x + w / 2, y + h);
    path.cubicTo(x + w * 0.65, y + h * 0.78, x + w, y + h * 0.6, x + w, y + h * 0.32);
    path.cubicTo(x + w, y, x + w * 0.5, y, x + w / 2, y + h * 0.28);
    return path;
}

// The petal centres lie half the width less r from the middle, so the petals reach out exactly
// half the width. In a box 200 wide r is 40: the centres are 60 out, the petals leave a gap of
// radius 20 in the middle, and the disc of radius 52 added last covers it.
QPainterPath Flower(const QRectF& b)
{
    std::vector<QRectF> petals;
    const double r = b.width() * 0.2;
    for (int i = 0; i < 6; ++i) {
        const double angle = qDegreesToRadians(60.0 * i - 90);
        const QPointF c = b.center() + QPointF(std::cos(angle), std::sin(angle)) * (b.width() / 2 - r);
        petals.emplace_back(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    petals.emplace_back(b.center().x() - r * 1.3, b.center().y() - r * 1.3, r * 2.6, r * 2.6);
    return Circles(petals);
}

// The body spans 5 to 75 % of the height and the tail starts at 70 %, so the two overlap and
// simplified() fuses them without a seam. The corner radius of 20 is fixed and does not scale with
// the box.
QPainterPath Balloon(const QRectF& b)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(b.left(), b.top() + b.height() * 0.05, b.width(), b.height() * 0.7), 20, 20);
    QPolygonF tail;
    tail << QPointF(b.left() + b.width() * 0.25, b.top() + b.height() * 0.7)
         << QPointF(b.left() + b.width() * 0.2, b.bottom())
         << QPointF(b.left() + b.width() * 0.5, b.top() + b.height() * 0.7);
    path.addPolygon(tail);
    return path.simplified();
}

// At size 128 each outline gets a box of 112 x 112. The hexagon starts at 0 degrees and so has
// corners at left and right; the octagon's 22.5 gives it level and upright sides. The triangle is
// moved down by 8 because it reaches a full radius above its centre but only half a radius below:
// it spans y 16 to 100 instead of 8 to 92.
std::vector<TImageSet> ImageSets()
{
    return {
        {"CutPats",
         128,
         {
             {"01circle.bmp", [](const QRectF& b) { return Circles({b}); }},
             {"02ellipse.bmp", [](const QRectF& b) { return Circles({b.adjusted(0, b.height() / 6, 0, -b.height() / 6)}); }},
             {"03rounded.bmp",
              [](const QRectF& b) {
                  QPainterPath p;
                  p.addRoundedRect(b, b.width() / 5, b.width() / 5);
                  return p;
              }},
             {"04star.bmp", [](const QRectF& b) { return Polygon(b, 5, -90, 0.45); }},
             {"05heart.bmp", Heart},
             {"06diamond.bmp", [](const QRectF& b) { return Polygon(b, 4, -90); }},
             {"07hexagon.bmp", [](const QRectF& b) { return Polygon(b, 6, 0); }},
             {"08octagon.bmp", [](const QRectF& b) { return Polygon(b, 8, 22.5); }},
             {"09triangle.bmp", [](const QRectF& b) { return Polygon(b.adjusted(0, 8, 0, 8), 3, -90); }},
             {"10cloud.bmp",
              [](const QRectF& b) {
                  const double w = b.width(), x = b.left(), y = b.top();
                  // The puffs have to overlap for Circles() to return one closed cloud; the last,
                  // wide and low, ties the others together along the bottom.
                  return Circles({{x, y + w * 0.35, w * 0.42, w * 0.42},
                                  {x + w * 0.22, y + w * 0.15, w * 0.5, w * 0.5},
                                  {x + w * 0.55, y + w * 0.3, w * 0.45, w * 0.45},
                                  {x + w * 0.2, y + w * 0.45, w * 0.6, w * 0.35}});
              }},
             {"11flower.bmp", Flower},
             {"12balloon.bmp", Balloon},
         }},
    };
}

// A white shape on black without antialiasing has just these two colours, so the 1-bit file
// WriteSet makes of it loses nothing.
QImage Draw(const TOutline& outline, int size)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A sixteenth of the size stays black on each side: 8 of 128 pixels.
    const double margin = size / 16.0;
    painter.drawPath(outline(QRectF(margin, margin, size - 2 * margin, size - 2 * margin)));
    return picture;
}

// Rebuilds one set from nothing and stops at the first failure, leaving the pictures written so
// far. The removal takes everything in the folder, so files added by hand do not survive a run.
bool WriteSet(const QDir& data, const TImageSet& set)
{
    QDir folder(data.filePath(QString::fromLatin1(set.Folder)));
    // Pictures of an earlier run that are no longer drawn must not linger.
    if (folder.exists() && !folder.removeRecursively())
        return false;
    // mkpath also creates missing parents, so the data folder itself need not exist yet.
    if (!data.mkpath(QString::fromLatin1(set.Folder)))
        return false;
    for (const TDrawnPicture& picture : set.Pictures) {
        TMemoryStream bmp;
        WriteBmp(bmp, Draw(picture.Outline, set.Size), TPixelFormat::pf1bit);
        QFile file(folder.filePath(QString::fromLatin1(picture.FileName)));
        // A write that takes fewer bytes than the encoded picture has counts as a failure, just
        // like a file that cannot be opened.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bmp.Memory()), qint64(bmp.Bytes().size())) !=
                qint64(bmp.Bytes().size()))
            return false;
    }
    return true;
}

// Category is UTF-8 and becomes a folder under Illust, while FileName is read as Latin-1. Colour
// fills the outline, and a darker shade of it draws the edge.
struct TLibraryPicture {
    const char* Category;
    const char* FileName;  // ".bmp" or ".jpg" chooses the writer
    TOutline Outline;
    QRgb Colour;
};

std::vector<TLibraryPicture> LibraryPictures()
{
    const auto star = [](const QRectF& b) { return Polygon(b, 5, -90, 0.45); };
    const auto circle = [](const QRectF& b) { return Circles({b}); };
    const auto diamond = [](const QRectF& b) { return Polygon(b, 4, -90); };
    // Moved down for the same reason as the trimming triangle: in the 200 wide box of WriteLibrary
    // it spans y 35 to 185 of 240 instead of 20 to 170.
    const auto triangle = [](const QRectF& b) { return Polygon(b.adjusted(0, 15, 0, 15), 3, -90); };
    return {
        {"図形", "circle.bmp", circle, qRgb(220, 40, 40)},
        {"図形", "diamond.jpg", diamond, qRgb(40, 120, 220)},
        {"図形", "triangle.bmp", triangle, qRgb(40, 170, 60)},
        {"記号", "heart.jpg", Heart, qRgb(230, 60, 120)},
        {"記号", "star.bmp", star, qRgb(240, 190, 20)},
        {"季節", "flower.jpg", Flower, qRgb(250, 140, 170)},
        {"季節", "balloon.bmp", Balloon, qRgb(90, 180, 230)},
    };
}

// Opening for writing empties a file that already exists. The result is true only when the whole
// size was taken.
bool WriteBytes(const QString& path, const uint8_t* bytes, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes), qint64(size)) == qint64(size);
}

// A ".jpg" path gets a JPEG, any other a 24-bit BMP.
bool WritePicture(const QString& path, const QImage& image)
{
    // The comparison heeds case: a name ending in ".JPG" would get BMP data.
    if (path.endsWith(QLatin1String(".jpg"))) {
        const std::vector<uint8_t> jpeg = EncodeJpeg(image, 90);
        return WriteBytes(path, jpeg.data(), jpeg.size());
    }
    TMemoryStream bmp;
    WriteBmp(bmp, image, TPixelFormat::pf24bit);
    return WriteBytes(path, bmp.Memory(), bmp.Bytes().size());
}

bool WriteLibrary(const QDir& data)
{
    QDir library(data.filePath(QStringLiteral("ImageLib")));
    if (library.exists() && !library.removeRecursively())
        return false;
    const char locator[] = "DataPathName=Illust\r\n";
    // sizeof counts the terminating zero of the literal, so one is taken off: 21 of the array's 22
    // bytes go into the file.
    if (!data.mkpath(QStringLiteral("ImageLib")) ||
        !WriteBytes(library.filePath(QStringLiteral("rmdat")), reinterpret_cast<const uint8_t*>(locator), sizeof(locator) - 1))
        return false;
    constexpr int size = 240;
    for (const TLibraryPicture& picture : LibraryPictures()) {
        const QString folder = QStringLiteral("Illust/") + QString::fromUtf8(picture.Category);
        // Pictures share categories, and mkpath also succeeds for a folder that is already there,
        // so the first of a category needs no special case.
        if (!library.mkpath(folder))
            return false;
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The pen straddles the outline, so 2 of its 4 pixels fall outside the box; the margin of
        // 20 leaves room for them.
        painter.setPen(QPen(QColor(picture.Colour).darker(150), 4));
        painter.setBrush(QColor(picture.Colour));
        painter.drawPath(picture.Outline(QRectF(20, 20, size - 40, size - 40)));
        // The painter has to let go of the image before WritePicture reads it.
        painter.end();
        if (!WritePicture(library.filePath(folder + QLatin1Char('/') + QString::fromLatin1(picture.FileName)), image))
            return false;
    }
    return true;
}

// Clears only its own subfolder of Parts, so this and WriteBackgrounds can run in either order
// without deleting each other's files.
bool WriteRegisteredShapes(const QDir& data)
{
    const QString name = QStringLiteral("Parts/登録図形");
    QDir folder(data.filePath(name));
    if ((folder.exists() && !folder.removeRecursively()) || !data.mkpath(name))
        return false;
    const std::vector<TDrawnPicture> shapes = {
        {"ハート.emf", Heart},
        {"星.emf", [](const QRectF& b) { return Polygon(b, 5, -90, 0.45); }},
        {"花.emf", Flower},
        {"吹き出し.emf", Balloon},
        {"六角形.emf", [](const QRectF& b) { return Polygon(b, 6, 0); }},
    };
    constexpr int size = 240;
    for (const TDrawnPicture& shape : shapes) {
        TEmfPaintDevice device(size, size);
        {
            // The painter lives in an inner block so that drawing has ended before Bytes() is
            // asked for the metafile.
            QPainter painter(&device);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawPath(shape.Outline(QRectF(10, 10, size - 20, size - 20)));
        }
        const TByteBuffer bytes = device.Bytes();
        if (!WriteBytes(folder.filePath(QString::fromUtf8(shape.FileName)), bytes.data(), bytes.size()))
            return false;
    }
    return true;
}

// Paint has to cover the whole area itself: WriteBackgrounds hands it an image whose pixels are
// not initialised. That is why each entry begins by filling the area.
struct TBackground {
    const char* FileName;  // ".bmp" or ".jpg" chooses the writer
    std::function<void(QPainter& painter, const QRect& area)> Paint;
};

bool WriteBackgrounds(const QDir& data)
{
    const QString name = QStringLiteral("Parts/背景");
    QDir folder(data.filePath(name));
    if ((folder.exists() && !folder.removeRecursively()) || !data.mkpath(name))
        return false;
    const std::vector<TBackground> backgrounds = {
        {"空.jpg",
         [](QPainter& p, const QRect& area) {
             QLinearGradient sky(area.topLeft(), area.bottomLeft());
             sky.setColorAt(0, QColor(120, 180, 240));
             sky.setColorAt(1, QColor(235, 245, 255));
             p.fillRect(area, sky);
         }},
        {"水玉.bmp",
         [](QPainter& p, const QRect& area) {
             p.fillRect(area, QColor(255, 245, 235));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(250, 190, 200));
             // Every second row is shifted by half the spacing: the rows at y 0, 100 and 200 start
             // at x 0, those at 50, 150 and 250 at x 25.
             for (int y = 0; y < area.height(); y += 50)
                 for (int x = (y / 50) % 2 * 25; x < area.width(); x += 50)
                     p.drawEllipse(QPoint(x, y), 10, 10);
         }},
        {"ストライプ.bmp",
         [](QPainter& p, const QRect& area) {
             p.fillRect(area, QColor(240, 255, 240));
             // Bands 20 wide every 40 pixels, so the ground shows through in equal stripes; 400
             // pixels hold ten of each.
             for (int x = 0; x < area.width(); x += 40)
                 p.fillRect(QRect(x, 0, 20, area.height()), QColor(200, 235, 200));
         }},
        {"額縁.jpg",
         [](QPainter& p, const QRect& area) {
             p.fillRect(area, QColor(250, 248, 240));
             p.setPen(QPen(QColor(170, 130, 70), 12));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(area.adjusted(16, 16, -16, -16), 24, 24);
         }},
    };
    for (const TBackground& background : backgrounds) {
        QImage image(400, 300, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            background.Paint(painter, image.rect());
        }
        if (!WritePicture(folder.filePath(QString::fromUtf8(background.FileName)), image))
            return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong argument count, 1 as soon as one part fails and 0 when all are written.
// Parts done before a failure stay on disk, and later ones are not tried.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeImageData <data folder> <paper folder>\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    for (const TImageSet& set : ImageSets()) {
        if (!WriteSet(data, set)) {
            std::fprintf(stderr, "MakeImageData: cannot write %s under %s\n", set.Folder, argv[1]);
            return 1;
        }
    }
    if (!WriteLibrary(data)) {
        std::fprintf(stderr, "MakeImageData: cannot write ImageLib under %s\n", argv[1]);
        return 1;
    }
    if (!WriteRegisteredShapes(data) || !WriteBackgrounds(data)) {
        std::fprintf(stderr, "MakeImageData: cannot write Parts under %s\n", argv[1]);
        return 1;
    }
    // This also fails when the paper catalogue cannot be opened or lacks a paper, not only when
    // writing goes wrong.
    if (!WriteTemplates(data, QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "MakeImageData: cannot write Template under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
