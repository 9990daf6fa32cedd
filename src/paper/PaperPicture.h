#pragma once
// Pictures of a paper (shape picture, front and back guide pictures) as the paper keeps
// them: the stored image block, untouched, so that a catalogue saved again is the same
// byte for byte. Decoding and drawing belong to the image library, a higher subsystem;
// it installs an I_PaperPictureRenderer, and until then the pictures Qt itself can read
// are drawn.

#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRect;

class TPaperPicture {
public:
    // Format code of the block (0 WMF, 1 EMF, 2 BMP, 3 ICO, 4 JPEG, 5 GIF, 6 TIFF).
    uint16_t FormatCode = 0;
    // The image file's bytes as stored in the block.
    std::vector<uint8_t> Data;

    static std::shared_ptr<TPaperPicture> FromBytes(uint16_t formatCode, std::vector<uint8_t> data);

    // Image block: format word, reserved word 0, 32-bit byte count, bytes.
    void ReadBlock(TStream& stream);
    void WriteBlock(TStream& stream) const;
    // Remembers where the block starts and moves past it without keeping its bytes.
    int64_t SkipBlock(TStream& stream);
    // Reads the block skipped before from the same stream (or one with the same content).
    void LoadSkippedBlock(TStream& stream);

    bool IsDeferred() const { return m_deferredPosition >= 0; }
    int64_t DeferredPosition() const { return m_deferredPosition; }

private:
    int64_t m_deferredPosition = -1;
};

using TPaperPictureRef = std::shared_ptr<TPaperPicture>;

// Reads a picture block, or skips it while DeferPaperImages is on.
TPaperPictureRef ReadPaperPicture(TStream& stream);

// Draws paper pictures; the image library installs its own, which also knows metafiles.
class I_PaperPictureRenderer {
public:
    virtual ~I_PaperPictureRenderer() = default;
    // Draws the picture stretched over target. A picture it cannot draw is left out.
    virtual void Draw(const TPaperPicture& picture, QPainter& painter, const QRect& target) = 0;
};

// The renderer in use (never null); SetPaperPictureRenderer(nullptr) restores the
// built-in one. The caller keeps ownership.
I_PaperPictureRenderer& PaperPictureRenderer();
void SetPaperPictureRenderer(I_PaperPictureRenderer* renderer);

// Process-wide switch: paper records skip picture blocks and remember their positions.
extern bool DeferPaperImages;
