#pragma once
// Embedded objects as another program stores them, written through libgsf: a compound file
// with a class id, "\001CompObj" and presentation streams (a WMF or a DIB), wrapped in the
// OLE stream of a design. The fuzz target of the OLE stream takes its seeds from here.

#include "document/ole/OleClientItem.h"
#include "document/ole/OleStorage.h"
#include "document/ole/OleStreams.h"
#include "foundation/BinaryRecords.h"
#include "platform/Stream.h"
#include "platform/image/BmpCodec.h"
#include "platform/metafile/MetafileFixtures.h"

#include <QImage>
#include <vector>

namespace olefixtures {

// {00020820-0000-0000-C000-000000000046}, a worksheet's class.
inline const TOleClassId SheetClassId{0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// A 100 x 50 window, its left half filled red, without an outline.
inline TOleBytes LeftRedWmf()
{
    TWmfBuilder wmf;
    wmf.Window(0, 0, 100, 50)
        .Brush(0, 0x0000FF)
        .Select(0)
        .Pen(5, 0, 0)
        .Select(1)
        .Rectangle(0, 0, 51, 51);
    return wmf.Bits();
}

// Red, green / blue, black.
inline QImage FourColours()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    return image;
}

// A DIB: the BMP file without its 14-byte file header.
inline TOleBytes DibOf(const QImage& image)
{
    TMemoryStream bmp;
    WriteBmp(bmp, image, TPixelFormat::pf24bit);
    return TOleBytes(bmp.Bytes().begin() + 14, bmp.Bytes().end());
}

inline TOlePresentation Presentation(uint32_t format, uint32_t aspect, int32_t w, int32_t h, TOleBytes data)
{
    TOlePresentation p;
    p.Format = format;
    p.Aspect = aspect;
    p.Width = w;
    p.Height = h;
    p.Data = std::move(data);
    return p;
}

inline TOlePresentation WmfContent() { return Presentation(OleFormatMetafilePict, OleAspectContent, 4000, 2000, LeftRedWmf()); }
inline TOlePresentation DibContent() { return Presentation(OleFormatDib, OleAspectContent, 3000, 1500, DibOf(FourColours())); }
inline TOlePresentation DibIcon() { return Presentation(OleFormatDib, OleAspectIcon, 846, 846, DibOf(FourColours())); }

// A compound file of the worksheet class with its user type and the presentations, in order.
inline TOleBytes Storage(const std::vector<TOlePresentation>& presentations, const char* userType = "Worksheet")
{
    TOleStorageImage image;
    image.ClassId = SheetClassId;
    image.Streams.push_back({OleCompObjStream, WriteCompObj(SheetClassId, userType, "Sheet.8")});
    for (size_t i = 0; i < presentations.size(); ++i)
        image.Streams.push_back({OlePresentationStreamName(int(i)), WritePresentation(presentations[i])});
    return WriteOleStorage(image);
}

// The OLE stream of a design: "BDOC", the aspect, the size, the compound file.
inline TOleBytes OleStream(int32_t aspect, const TOleBytes& storage)
{
    TMemoryStream s;
    WriteLong(s, 0x434F4442);
    WriteLong(s, aspect);
    WriteLong(s, static_cast<int32_t>(storage.size()));
    s.WriteBuffer(storage.data(), static_cast<int64_t>(storage.size()));
    return s.Bytes();
}

// A new item loaded from the OLE stream.
inline std::shared_ptr<I_OleClientItem> ItemOf(const TOleBytes& stream)
{
    auto item = NewOleClientItem();
    TMemoryStream s(stream);
    item->LoadFromStream(s);
    return item;
}

// An open copy standing for the user's program: it answers the bytes it was given, changed
// when the test changes them.
class THeldCopy : public I_OleOpenCopy {
public:
    explicit THeldCopy(TOleBytes bytes) : Bytes(std::move(bytes)) {}
    TOleBytes CurrentBytes() override { return Bytes; }
    TOleBytes Bytes;
};

inline uint32_t U32At(const TOleBytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

inline void SetU32At(TOleBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The compound file with the FAT entry of its first directory sector changed: pointing at
// itself makes the directory's chain endless, a number beyond the file sends it outside.
inline TOleBytes WithDirectoryChainEntry(TOleBytes storage, uint32_t next)
{
    const uint32_t directory = U32At(storage, 0x30);
    const uint32_t firstFat = U32At(storage, 0x4C);
    SetU32At(storage, (firstFat + 1) * 512 + directory * 4, next == 0xFFFFFFFF ? directory : next);
    return storage;
}

// The OLE streams the fuzz target starts from: each presentation kind, an icon, no picture.
inline std::vector<TOleBytes> SeedStreams()
{
    return {OleStream(1, Storage({WmfContent()})), OleStream(1, Storage({DibContent()})),
            OleStream(4, Storage({DibContent(), DibIcon()})), OleStream(1, Storage({}))};
}

} // namespace olefixtures
