#pragma once
// A folder of 1,000 photographs of 4,000 x 3,000 as JPEG files: ten drawn and encoded, the
// others hard links to them, made once per benchmark program and removed when it ends.

#include "platform/image/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <unistd.h>

namespace bench_photos {

inline QImage Photo(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7 + seed * 20) & 0xFF, (y / 5) & 0xFF, ((x * y) >> 12) & 0xFF);
    }
    return image;
}

inline QString PhotoFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        const auto name = [](int i) { return dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))); };
        for (int i = 0; i < 10; ++i) {
            const std::vector<uint8_t> jpeg = EncodeJpeg(Photo(i), 90);
            QFile file(name(i));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(reinterpret_cast<const char*>(jpeg.data()), qint64(jpeg.size()));
        }
        for (int i = 10; i < 1000; ++i) {
            if (::link(QFile::encodeName(name(i % 10)).constData(), QFile::encodeName(name(i)).constData()) != 0)
                return false;
        }
        return true;
    }();
    if (!made)
        std::abort();
    return dir.path();
}

} // namespace bench_photos
