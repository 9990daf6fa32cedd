/*
 * Collects the raw bytes of scanner frames and turns them into one QImage. The calls go
 * BeginFrame, then Add for each block that arrives, then EndFrame; Add or EndFrame outside a frame
 * raises. BeginFrame checks the parameters on which the row and sample arithmetic of the later
 * steps relies. EndFrame cuts the buffer into rows and passes them to a Store method. The passes
 * of a three-pass scan share m_picture, each replacing its own byte in the pixels.
 */
#include "images/ScanFrameAssembler.h"

#include "images/SimpleTwain.h"

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void RaiseProtocolError()
{
    throw ETwainException(TwainConditionText(9));
}

// Bits are rounded up to whole bytes: 10 pixels of 1 bit need 2 bytes, and 10 pixels of three
// 16-bit channels need 60.
int64_t BytesNeeded(int64_t pixels, int channels, int depth)
{
    return (pixels * channels * depth + 7) / 8;
}

} // namespace

void TScanFrameAssembler::BeginFrame(const TScanFrameParameters& parameters)
{
    const TScanFrameParameters& p = parameters;
    if (p.Depth != 1 && p.Depth != 8 && p.Depth != 16)
        RaiseProtocolError();
    // Sample reads 8 or 16 bits, so 1-bit rows can be stored only by the row copy in StoreGray.
    if (p.Depth == 1 && p.Format != TScanFrameFormat::Gray)
        RaiseProtocolError();
    if (p.Lines < -1 || p.Lines == 0 || p.PixelsPerLine <= 0)
        RaiseProtocolError();
    // An unknown height counts as one row here; Add checks the real height as the bytes come in.
    CheckBitmapSize(p.PixelsPerLine, p.Lines > 0 ? p.Lines : 1);
    const int64_t needed = BytesNeeded(p.PixelsPerLine, ChannelsOf(p.Format), p.Depth);
    // A row may carry padding, but not more than a row's worth of it.
    if (p.BytesPerLine < needed || p.BytesPerLine > needed * 2 + 64)
        RaiseProtocolError();
    const bool channel = p.Format != TScanFrameFormat::Gray && p.Format != TScanFrameFormat::Rgb;
    if (!m_picture.isNull()) {
        // Only the passes of a three-pass scan follow a first frame.
        if (!channel || !m_separateChannels || p.PixelsPerLine != m_picture.width())
            RaiseProtocolError();
    } else {
        // Remembered from the first frame, so that a single channel cannot follow a full grey or
        // colour picture.
        m_separateChannels = channel;
    }
    m_frame = p;
    m_bytes.clear();
    m_inFrame = true;
}

void TScanFrameAssembler::Add(const uint8_t* data, size_t size)
{
    if (!m_inFrame)
        RaiseProtocolError();
    size_t take = size;
    if (m_frame.Lines > 0) {
        const size_t whole = size_t(m_frame.BytesPerLine) * size_t(m_frame.Lines);
        // The inner min keeps the unsigned subtraction from wrapping. With 100 lines of 50 bytes
        // and 4990 bytes held, a block of 30 is cut to 10.
        take = std::min(size, whole - std::min(whole, m_bytes.size()));
    } else {
        // Counts the rows including the new block, so a scan that grows too long raises before the
        // buffer does.
        const int64_t rows = int64_t((m_bytes.size() + size) / size_t(m_frame.BytesPerLine));
        CheckBitmapSize(m_frame.PixelsPerLine, std::max<int64_t>(rows, 1));
    }
    m_bytes.insert(m_bytes.end(), data, data + take);
}

void TScanFrameAssembler::EndFrame()
{
    if (!m_inFrame)
        RaiseProtocolError();
    m_inFrame = false;
    // The division drops an incomplete last row: 1030 bytes at 100 a line make 10 rows.
    int rows = int(m_bytes.size() / size_t(m_frame.BytesPerLine));
    // A later pass writes into the picture of the first, so extra rows would run past its end. A
    // shorter pass leaves its channel at 0 in the remaining rows.
    if (!m_picture.isNull())
        rows = std::min(rows, m_picture.height());
    if (rows > 0) {
        if (m_frame.Format == TScanFrameFormat::Gray)
            StoreGray(rows);
        else if (m_frame.Format == TScanFrameFormat::Rgb)
            StoreColour(rows);
        else
            StoreChannel(rows, m_frame.Format == TScanFrameFormat::Red ? 2 : m_frame.Format == TScanFrameFormat::Green ? 1 : 0);
    }
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<uint8_t>().swap(m_bytes);
}

TPixelFormat TScanFrameAssembler::PictureFormat() const
{
    // The default also covers a null picture, whose format is invalid.
    switch (m_picture.format()) {
    case QImage::Format_Mono: return TPixelFormat::pf1bit;
    case QImage::Format_Grayscale8: return TPixelFormat::pf8bit;
    default: return TPixelFormat::pf24bit;
    }
}

uint8_t TScanFrameAssembler::Sample(const uint8_t* row, int index) const
{
    if (m_frame.Depth == 8)
        return row[index];
    // 16-bit samples come in the host's byte order; the high byte is kept.
    uint16_t sample = 0;
    // The index counts samples, not bytes. memcpy is used because the row may start at an odd
    // address; a sample of 0xABCD gives 0xAB.
    std::memcpy(&sample, row + size_t(index) * 2, 2);
    return uint8_t(sample >> 8);
}

void TScanFrameAssembler::StoreGray(int rows)
{
    const int width = m_frame.PixelsPerLine;
    if (m_frame.Depth == 1) {
        m_picture = QImage(width, rows, QImage::Format_Mono);
        // A set bit is black, as the scanner sends it.
        m_picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Only the bytes holding pixels are copied. The scanner's padding and QImage's four-byte
        // row alignment can differ, so the rows go one at a time.
        const int rowBytes = (width + 7) / 8;
        for (int y = 0; y < rows; ++y)
            std::memcpy(m_picture.scanLine(y), m_bytes.data() + size_t(y) * size_t(m_frame.BytesPerLine), size_t(rowBytes));
        return;
    }
    m_picture = QImage(width, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = m_bytes.data() + size_t(y) * size_t(m_frame.BytesPerLine);
        uchar* out = m_picture.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = Sample(row, x);
    }
}

void TScanFrameAssembler::StoreColour(int rows)
{
    const int width = m_frame.PixelsPerLine;
    m_picture = QImage(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = m_bytes.data() + size_t(y) * size_t(m_frame.BytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(Sample(row, x * 3), Sample(row, x * 3 + 1), Sample(row, x * 3 + 2));
    }
}

void TScanFrameAssembler::StoreChannel(int rows, int channel)
{
    const int width = m_frame.PixelsPerLine;
    if (m_picture.isNull()) {
        m_picture = QImage(width, rows, QImage::Format_RGB32);
        // Starts black and opaque, so channels that have not arrived yet count as 0.
        m_picture.fill(qRgb(0, 0, 0));
    }
    // QRgb is laid out as 0xAARRGGBB, so red (2) shifts by 16, green (1) by 8 and blue (0) not at
    // all. A red sample of 0x80 turns 0xFF000000 into 0xFF800000 and leaves the other bytes alone.
    const int shift = channel * 8;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = m_bytes.data() + size_t(y) * size_t(m_frame.BytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = (out[x] & ~(QRgb(0xFF) << shift)) | (QRgb(Sample(row, x)) << shift);
    }
}
