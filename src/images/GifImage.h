#pragma once
// The program's own GIF reader. TGifData parses a GIF stream into its frames (an 8-bit
// bitmap per image, with position, disposal and delay) and keeps the bytes as read, since
// GIF files are never written, only saved back as read. TGifBitmap shows the first frame.

#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

RM_DECLARE_EXCEPTION(EGifException, Exception);

class I_GifData {
public:
    virtual ~I_GifData() = default;
    // Writes the bytes as read.
    virtual void SaveToStream(TStream& stream) const = 0;
    virtual int GetFrameCount() const = 0;
    virtual void GetScreenSize(int32_t& width, int32_t& height) const = 0;
    virtual const TBitmap& GetFrameBitmap(int index) const = 0;
    virtual const TBitmap& GetFrameBitmap(int index, int32_t& left, int32_t& top) const = 0;
    virtual uint8_t GetDisposal(int index) const = 0;
    // Milliseconds.
    virtual int32_t GetDelay(int index) const = 0;
};

struct TGifFrame {
    std::unique_ptr<TBitmap> Bitmap;
    int32_t Left = 0;
    int32_t Top = 0;
    uint8_t Disposal = 0;
    int32_t Delay = 0;
};

class TGifData : public I_GifData {
public:
    // Parses the GIF at the stream's position. Raises EGifException "NOT GIF FILE",
    // "Data Error", "No ColorTable"; faults inside one image's compressed data only end
    // that image (what was decoded stays, the rest keeps colour index 0).
    explicit TGifData(TStream& stream);

    void SaveToStream(TStream& stream) const override;
    int GetFrameCount() const override { return static_cast<int>(m_frames.size()); }
    void GetScreenSize(int32_t& width, int32_t& height) const override;
    const TBitmap& GetFrameBitmap(int index) const override;
    const TBitmap& GetFrameBitmap(int index, int32_t& left, int32_t& top) const override;
    uint8_t GetDisposal(int index) const override { return Frame(index).Disposal; }
    int32_t GetDelay(int index) const override { return Frame(index).Delay; }

private:
    const TGifFrame& Frame(int index) const;
    // False when the frame is left out: beyond what the file's bytes can fill.
    bool ReadImage(TStream& stream, const std::vector<QRgb>& globalTable, int transparentIndex);

    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    std::vector<TGifFrame> m_frames;
    int64_t m_decodedPixels = 0;
    TMemoryStream m_bytes;
};

// Persistent wrapper around parsed data; copies share the data.
class TGifImage {
public:
    void LoadFromStream(TStream& stream);
    // Nothing is written while no data is held.
    void SaveToStream(TStream& stream) const;
    void Assign(const TGifImage& source);
    const std::shared_ptr<I_GifData>& Data() const { return m_data; }
    std::function<void(TGifImage&)> OnChange;

private:
    std::shared_ptr<I_GifData> m_data;
};

// A platform bitmap whose loader shows the GIF's first frame, with its transparent colour
// fixed when the frame has a transparent index.
class TGifBitmap : public TBitmap {
public:
    const char* ClassName() const override { return "TGifBitmap"; }
    void LoadFromStream(TStream& stream) override;
};
