#pragma once
// Pictures and a pattern folder for the image editor's dialog tests.

#include "document/illust/Illust.h"
#include "images/ImageResize.h"
#include "platform/Stream.h"
#include "platform/image/BmpCodec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace editor_test {

// No pixel is white, so none is taken for the white back colour.
inline QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 200, (y * 23) % 200, 60 + (x + y) % 100));
    return image;
}

inline QImage Disc(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8));
    return image;
}

inline std::shared_ptr<I_Illust> BmpIllust(const QImage& image)
{
    TMemoryStream s;
    WriteBmp(s, image, TPixelFormat::pf24bit);
    s.SetPosition(0);
    auto illust = NewIllust();
    illust->LoadFromStream(s);
    return illust;
}

// The picture an image holder shows, pixel for pixel.
inline QImage Pixels(I_Illust& image)
{
    return DrawIllustOnWhite(image, image.GetWidth(), image.GetHeight(), {0, 0, image.GetWidth(), image.GetHeight()});
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline void WritePicture(const QString& path, const QImage& image)
{
    TMemoryStream s;
    WriteBmp(s, image, TPixelFormat::pf1bit);
    WriteFile(path, QByteArray(reinterpret_cast<const char*>(s.Memory()), qsizetype(s.Bytes().size())));
}

// A program data folder of its own, whose CutPats holds the given number of shapes
// ("a_disc.bmp" first, then squares); the program reads it while the folder lives.
class TPatternFolder {
public:
    explicit TPatternFolder(int shapes, bool broken = false)
    {
        QDir(m_data.path()).mkdir(QStringLiteral("CutPats"));
        const QDir cut(m_data.filePath(QStringLiteral("CutPats")));
        WritePicture(cut.filePath(QStringLiteral("a_disc.bmp")), Disc(64));
        for (int i = 1; i < shapes; ++i) {
            QImage square(32, 32, QImage::Format_RGB32);
            square.fill(Qt::black);
            QPainter(&square).fillRect(4 + i % 8, 4, 20, 20, Qt::white);
            WritePicture(cut.filePath(QStringLiteral("b_square%1.bmp").arg(i, 2, 10, QLatin1Char('0'))), square);
        }
        if (broken)
            WriteFile(cut.filePath(QStringLiteral("c_broken.bmp")), QByteArray("BM this is no picture"));
        qputenv("PERMARO3_DATA_DIR", m_data.path().toUtf8());
    }
    ~TPatternFolder() { qunsetenv("PERMARO3_DATA_DIR"); }

private:
    QTemporaryDir m_data;
};

} // namespace editor_test
