#pragma once
// A Windows metafile (placeable WMF, the bare bits of a METAFILEPICT
// or an enhanced metafile) held as its record bytes. Loading walks every record once and
// refuses a file whose records do not fit its bytes, so the player and the rewriter can
// rely on the record table. Copies share the immutable bytes.

#include "platform/Exceptions.h"
#include "platform/metafile/MetafileFormat.h"

#include <QRect>
#include <memory>
#include <span>
#include <vector>

class TStream;

RM_DECLARE_EXCEPTION(EMetafileError, Exception);

// Resolution that sizes are given in when a metafile reports its size in screen pixels.
constexpr int MetafileScreenDpi = 96;
// Handle tables larger than this are refused; no real picture comes near it.
constexpr uint32_t MaxMetafileHandles = 65535;
// Largest metafile accepted, in bytes.
constexpr uint64_t MaxMetafileBytes = uint64_t(1) << 30;

// Answers the message of a metafile that cannot be read.
AnsiString InvalidMetafileMessage();

struct TMetafileRecord {
    uint32_t Type = 0;   // EMR_* or META_* function number
    uint32_t Offset = 0; // into TWinMetafile::Body()
    uint32_t Size = 0;   // bytes, header included
};

// Header facts of an enhanced metafile.
struct TEmfHeaderInfo {
    QRect Bounds;                            // rclBounds, device units, inclusive
    int32_t FrameLeft = 0, FrameTop = 0;     // rclFrame in 0.01 mm
    int32_t FrameRight = 0, FrameBottom = 0;
    int32_t DeviceWidth = 0, DeviceHeight = 0; // reference device, pixels
    double DeviceMmWidth = 0, DeviceMmHeight = 0; // reference device, millimetres
    uint32_t Handles = 0;
    uint32_t HeaderSize = 0;
};

// Header facts of a Windows metafile.
struct TWmfHeaderInfo {
    bool Placeable = false;
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0; // bounding box in logical units
    uint16_t Inch = 0;                                 // logical units per inch
    uint16_t Objects = 0;                              // handle table size
};

class TWinMetafile {
public:
    TWinMetafile();

    bool Empty() const;
    bool Enhanced() const;

    // Reads a placeable WMF or an EMF at the stream's position and leaves the position just
    // after the metafile's last byte. Raises EMetafileError on anything else.
    void LoadFromStream(TStream& stream);
    // Writes the EMF bytes, or a placeable WMF (header rebuilt when there was none).
    void SaveToStream(TStream& stream) const;
    TByteBuffer SavedBytes() const;

    // Parses a whole file (placeable WMF or EMF) from memory; consumed gets its length.
    static TWinMetafile FromBytes(std::span<const uint8_t> bytes, size_t* consumed = nullptr);
    // The bits of a METAFILEPICT (records from the 18-byte header on) with its mapping
    // mode, which must be 8 (anisotropic), and extents in 0.01 mm.
    static TWinMetafile FromWindowsMetafileBits(std::span<const uint8_t> bits, int mapMode,
                                             int xExt, int yExt);

    // Size in screen pixels at MetafileScreenDpi, and in 0.01 mm.
    int Width() const;
    int Height() const;
    int MMWidth() const;
    int MMHeight() const;

    // Record bytes: EMF from its header record, WMF from its 18-byte header.
    std::span<const uint8_t> Body() const;
    const std::vector<TMetafileRecord>& Records() const;
    TRecordView RecordView(const TMetafileRecord& record) const;
    const TEmfHeaderInfo& EmfHeader() const;
    const TWmfHeaderInfo& WmfHeader() const;

    // True when both hold the same bytes (or are both empty).
    bool SameImage(const TWinMetafile& other) const { return m_data == other.m_data; }

    struct TData;

private:
    explicit TWinMetafile(std::shared_ptr<const TData> data) : m_data(std::move(data)) {}
    std::shared_ptr<const TData> m_data;
};

// Multiplies and divides as Windows' MulDiv does: rounded half away from zero, 0 on c = 0.
int32_t MetafileMulDiv(int64_t a, int64_t b, int64_t c);
