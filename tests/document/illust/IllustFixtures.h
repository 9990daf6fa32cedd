#pragma once
// Image blocks and pictures the tests of the image kinds share.

#include "document/illust/Illust.h"
#include "platform/image/ImageFixtures.h"
#include "platform/metafile/EmfWriter.h"

#include <QPainter>
#include <initializer_list>
#include <memory>

namespace fixtures {

// The image block of a file: format code, reserved word, count, the file's bytes.
inline Bytes ImageBlock(uint16_t code, const Bytes& file)
{
    Bytes b;
    Put16(b, code);
    Put16(b, 0);
    Put32(b, static_cast<uint32_t>(file.size()));
    b.insert(b.end(), file.begin(), file.end());
    return b;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A new holder of the image file's bytes.
inline std::shared_ptr<I_Illust> IllustOfFile(const Bytes& file)
{
    auto illust = NewIllust();
    TMemoryStream s(file);
    illust->LoadFromStream(s);
    return illust;
}

// A picture as the shape folder holds them: a blue star of 20 x 20 pixels with a thin black
// outline, as an enhanced metafile.
inline Bytes StarMetafile()
{
    TEmfPaintDevice device(20, 20);
    {
        QPainter painter(&device);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::blue);
        painter.drawPolygon(QPolygon({QPoint(10, 0), QPoint(13, 7), QPoint(20, 8), QPoint(14, 13), QPoint(16, 20),
                                      QPoint(10, 16), QPoint(4, 20), QPoint(6, 13), QPoint(0, 8), QPoint(7, 7)}));
    }
    const TByteBuffer bytes = device.Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace fixtures
