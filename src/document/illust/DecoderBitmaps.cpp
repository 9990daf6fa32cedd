/*
 * Decodes the picture at a stream's current position into a bitmap, and finds the bitmap class for
 * a format code in a table of factories. Each decoder views the rest of the stream as one block of
 * bytes, decodes it, moves the stream on past what it used and then takes the decoded image.
 */
#include "document/illust/DecoderBitmaps.h"

#include "document/illust/HyperGraphic.h"
#include "platform/Stream.h"
#include "platform/image/IcoCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/TiffCodec.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The rest of the stream, without copying when it already is a memory stream.
struct TStreamBytes {
    explicit TStreamBytes(TStream& stream) : Start(stream.GetPosition())
    {
        // A memory stream is read in place, so Data is valid while that stream lives and its bytes
        // stay unchanged. Other streams are copied and put back at Start.
        if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
            const int64_t size = static_cast<int64_t>(memory->Bytes().size());
            // A position beyond the end is held to the end and gives an empty span.
            Data = memory->Memory() + std::min(Start, size);
            Size = static_cast<size_t>(std::max<int64_t>(0, size - Start));
        } else {
            Copy.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Remaining())));
            stream.ReadBuffer(Copy.data(), static_cast<int64_t>(Copy.size()));
            stream.SetPosition(Start);
            Data = Copy.data();
            Size = Copy.size();
        }
    }
    int64_t Start;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    std::vector<uint8_t> Copy;
};

std::map<uint8_t, TImageDecoderFactory>& Decoders()
{
    // Built at the first call, so a registration made during static initialisation elsewhere finds
    // the table ready.
    static std::map<uint8_t, TImageDecoderFactory> decoders = {
        {ImageFormatBMP, [] { return std::make_unique<TBitmap>(); }},
        {ImageFormatICO, [] { return std::make_unique<TIconBitmap>(); }},
        {ImageFormatJPEG, [] { return std::make_unique<TJpegBitmap>(); }},
        {ImageFormatTIFF, [] { return std::make_unique<TTiffBitmap>(); }},
    };
    return decoders;
}

} // namespace

void TIconBitmap::LoadFromStream(TStream& stream)
{
    TStreamBytes bytes(stream);
    size_t consumed = 0;
    TDecodedBitmap decoded = DecodeIco(bytes.Data, bytes.Size, &consumed);
    // The stream stops right after the icon, so that data following it can be read next.
    stream.SetPosition(bytes.Start + static_cast<int64_t>(consumed));
    SetImage(decoded.Image, decoded.Format);
}

void TJpegBitmap::LoadFromStream(TStream& stream)
{
    TStreamBytes bytes(stream);
    size_t consumed = 0;
    TDecodedBitmap decoded = DecodeJpeg(bytes.Data, bytes.Size, 1, &consumed);
    stream.SetPosition(bytes.Start + static_cast<int64_t>(consumed));
    SetImage(decoded.Image, decoded.Format);
}

void TTiffBitmap::LoadFromStream(TStream& stream)
{
    TStreamBytes bytes(stream);
    TDecodedBitmap decoded = DecodeTiff(bytes.Data, bytes.Size);
    // The TIFF decoder reports no length, so the picture is taken to use the rest of the stream.
    stream.SetPosition(bytes.Start + static_cast<int64_t>(bytes.Size));
    SetImage(decoded.Image, decoded.Format);
}

TImageDecoderFactory RegisterImageDecoder(uint8_t formatCode, TImageDecoderFactory factory)
{
    TImageDecoderFactory previous;
    const auto it = Decoders().find(formatCode);
    if (it != Decoders().end()) {
        previous = std::move(it->second);
        // The entry goes even when no new factory follows. An empty factory is not stored, so
        // NewImageDecoder answers nullptr for that code instead of calling an empty function.
        Decoders().erase(it);
    }
    if (factory)
        Decoders()[formatCode] = std::move(factory);
    return previous;
}

std::unique_ptr<TBitmap> NewImageDecoder(uint8_t formatCode)
{
    const auto it = Decoders().find(formatCode);
    return it == Decoders().end() ? nullptr : it->second();
}
