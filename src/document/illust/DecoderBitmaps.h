#pragma once
// The decoder bitmaps: platform bitmaps whose LoadFromStream decodes one image format into
// themselves. GIF comes from the image library (a higher subsystem), which registers its
// decoder here with RegisterImageDecoder; the others are built in.

#include "platform/image/Bitmap.h"

#include <functional>
#include <memory>

// ICO: the icon's picture laid on white at its own size.
class TIconBitmap : public TBitmap {
public:
    const char* ClassName() const override { return "TIconBitmap"; }
    void LoadFromStream(TStream& stream) override;
};

// JPEG at full size (libjpeg-turbo).
class TJpegBitmap : public TBitmap {
public:
    const char* ClassName() const override { return "TJpegBitmap"; }
    void LoadFromStream(TStream& stream) override;
};

// TIFF through libtiff from memory. Its errors carry the library's own text.
class TTiffBitmap : public TBitmap {
public:
    const char* ClassName() const override { return "TTiffBitmap"; }
    void LoadFromStream(TStream& stream) override;
};

using TImageDecoderFactory = std::function<std::unique_ptr<TBitmap>()>;

// Makes factory the decoder of a format code (2 to 6); an empty factory removes it. Answers
// the factory it replaces.
TImageDecoderFactory RegisterImageDecoder(uint8_t formatCode, TImageDecoderFactory factory);
// A new decoder bitmap for the code, or nullptr when no decoder is known for it.
std::unique_ptr<TBitmap> NewImageDecoder(uint8_t formatCode);
