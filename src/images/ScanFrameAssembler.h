#pragma once
// Puts the frames a scanner sends together into one picture: grey at 1 bit (1 is black), 8
// or 16 bits, colour at 8 or 16 bits a channel in one frame or in three (red, green and blue
// one after the other), and hand scans whose height is only known at the end. The sizes a
// frame announces are checked before anything is allocated, and memory grows only with the
// bytes that really arrive.

#include "platform/Exceptions.h"
#include "platform/image/Bitmap.h"

#include <QImage>
#include <cstdint>
#include <vector>

enum class TScanFrameFormat { Gray, Rgb, Red, Green, Blue };

struct TScanFrameParameters {
    TScanFrameFormat Format = TScanFrameFormat::Gray;
    bool LastFrame = true;
    int32_t BytesPerLine = 0;
    int32_t PixelsPerLine = 0;
    int32_t Lines = -1;  // -1: not known before the end of the frame
    int32_t Depth = 8;
};

class TScanFrameAssembler {
public:
    // Starts a frame. Raises EInvalidGraphic for sizes beyond the bitmap limits and
    // ETwainException "プロトコルエラー" for parameters no scanner can mean (a depth other
    // than 1, 8, 16, rows shorter than their pixels, a colour frame of another size than the
    // first, a one-channel frame after a full one).
    void BeginFrame(const TScanFrameParameters& parameters);
    // Bytes of the frame, in the order they came. Bytes beyond the announced lines are
    // dropped; a hand scan longer than the bitmap limits raises EInvalidGraphic.
    void Add(const uint8_t* data, size_t size);
    // Ends the frame; the rows that came complete are kept.
    void EndFrame();

    // The picture so far: Format_Mono for 1-bit grey, Format_Grayscale8 for grey, else
    // Format_RGB32. Null before a frame ended with at least one row.
    const QImage& Picture() const { return m_picture; }
    // The pixel format the picture saves in.
    TPixelFormat PictureFormat() const;

private:
    int ChannelsOf(TScanFrameFormat format) const { return format == TScanFrameFormat::Rgb ? 3 : 1; }
    void StoreGray(int rows);
    void StoreColour(int rows);
    void StoreChannel(int rows, int channel);
    uint8_t Sample(const uint8_t* row, int index) const;

    TScanFrameParameters m_frame;
    bool m_inFrame = false;
    bool m_separateChannels = false;
    std::vector<uint8_t> m_bytes;
    QImage m_picture;
};
