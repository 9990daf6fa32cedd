#include "platform/image/PngCodec.h"

#include "platform/image/Bitmap.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

namespace {

QImage Decode(QIODevice& device)
{
    // Only PNG: without this Qt falls back to guessing from the content and decodes, say,
    // a GIF with a huge screen that came in as PNG bytes.
    static const char signature[] = "\x89PNG\r\n\x1A\n";
    if (device.peek(8) != QByteArray(signature, 8))
        throw EInvalidGraphic(Sjis("PNGファイルが不正です"));
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    // Checked ourselves below; Qt's own limit (in MB) only backs it up.
    reader.setAllocationLimit(static_cast<int>(MaxBitmapPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (!size.isValid())
        throw EInvalidGraphic(Sjis("PNGファイルが不正です"));
    CheckBitmapSize(size.width(), size.height());
    // Qt allocates the whole picture before it finds the data short.
    if (!CompressedDataJustifies(uint64_t(size.width()) * uint64_t(size.height()), uint64_t(device.size())))
        throw EInvalidGraphic(Sjis("PNGファイルが不正です"));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(Sjis("PNGファイルが不正です"));
    return image;
}

} // namespace

QImage DecodePng(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer);
}

QImage LoadPngFile(const QString& path)
{
    int errorCode = 0;
    const std::unique_ptr<QFile> file = OpenRegularQFile(path, errorCode);
    if (!file)
        throw EFOpenError(UnreadableFileMessage(PathToModel(path), errorCode));
    return Decode(*file);
}

QImage LoadPngFile(const AnsiString& path)
{
    return Decode(*OpenRegularQFile(path));
}
