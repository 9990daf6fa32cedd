/*
 * Turns device settings into a signed, versioned block of bytes and back. The block holds the
 * signature and version, the device and driver names, the field flags, the paper, the job and then
 * the counted options. Nothing in it marks which value comes next, so writer and reader must go
 * through the values in the same order and widths. ParseDeviceMode ends by writing what it read
 * and comparing the bytes, so a change to one side alone makes it refuse blocks.
 */
#include "printing/DeviceModeBlock.h"

#include "foundation/BinaryRecords.h"

namespace {

const AnsiString Signature = "CUPSDM";
constexpr int32_t FormatVersion1 = 1;

// Goes out as UTF-8 with its byte length given, so the text is not cut at a NUL.
void WriteText(TStream& stream, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    WriteString(stream, AnsiString(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString ReadText(TStream& stream)
{
    const AnsiString bytes = ReadString(stream);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The word is narrowed to 16 bits before it is taken as signed, so negative values come back as
// written: 0xFFFF reads as -1.
int16_t ReadShort(TStream& stream)
{
    return static_cast<int16_t>(static_cast<uint16_t>(ReadWord(stream)));
}

void WritePaper(TStream& stream, const TDeviceSettings& s)
{
    WriteWord(stream, static_cast<uint16_t>(s.Orientation));
    WriteWord(stream, s.PaperSize);
    WriteLong(stream, s.PaperLength);
    WriteLong(stream, s.PaperWidth);
    WriteText(stream, s.PaperKey);
}

void ReadPaper(TStream& stream, TDeviceSettings& s)
{
    const int16_t orientation = ReadShort(stream);
    // Checked before the cast, so that the settings never hold an orientation outside the
    // enumeration.
    if (orientation != static_cast<int16_t>(TPaperOrientation::Portrait) &&
        orientation != static_cast<int16_t>(TPaperOrientation::Landscape))
        throw EDataFileException();
    s.Orientation = static_cast<TPaperOrientation>(orientation);
    s.PaperSize = static_cast<uint16_t>(ReadWord(stream));
    s.PaperLength = ReadLong(stream);
    s.PaperWidth = ReadLong(stream);
    s.PaperKey = ReadText(stream);
}

void WriteJob(TStream& stream, const TDeviceSettings& s)
{
    WriteWord(stream, static_cast<uint16_t>(s.Copies));
    WriteWord(stream, s.DefaultSource);
    WriteText(stream, s.SourceKeyword);
    WriteWord(stream, static_cast<uint16_t>(s.PrintQuality));
    WriteWord(stream, static_cast<uint16_t>(s.YResolution));
    WriteWord(stream, static_cast<uint16_t>(s.Duplex));
    WriteWord(stream, s.Collate ? 1 : 0);
}

void ReadJob(TStream& stream, TDeviceSettings& s)
{
    s.Copies = ReadShort(stream);
    s.DefaultSource = static_cast<uint16_t>(ReadWord(stream));
    s.SourceKeyword = ReadText(stream);
    s.PrintQuality = ReadShort(stream);
    s.YResolution = ReadShort(stream);
    const int16_t duplex = ReadShort(stream);
    // The range test relies on the duplex modes being numbered without gaps from Simplex to
    // ShortEdge; a mode added outside these bounds would be refused here.
    if (duplex < static_cast<int16_t>(TDuplexMode::Simplex) || duplex > static_cast<int16_t>(TDuplexMode::ShortEdge))
        throw EDataFileException();
    s.Duplex = static_cast<TDuplexMode>(duplex);
    const int32_t collate = ReadWord(stream);
    // WriteJob puts out only 0 or 1, so a larger number cannot come from it.
    if (collate > 1)
        throw EDataFileException();
    s.Collate = collate == 1;
}

} // namespace

std::vector<uint8_t> DeviceModeBytes(const TDeviceSettings& settings)
{
    TMemoryStream stream;
    stream.WriteBuffer(Signature.data(), static_cast<int64_t>(Signature.size()));
    WriteWord(stream, FormatVersion1);
    WriteText(stream, settings.DeviceName);
    WriteText(stream, settings.DriverName);
    WriteLong(stream, static_cast<int32_t>(settings.Fields));
    WritePaper(stream, settings);
    WriteJob(stream, settings);
    // The count is stored in 16 bits: 65536 options would be written as 0 and the reader would
    // stop before them, so the block is refused instead.
    if (settings.Options.size() > 0xFFFF)
        throw EDataFileException();
    WriteWord(stream, static_cast<uint16_t>(settings.Options.size()));
    for (const auto& [name, value] : settings.Options) {
        WriteText(stream, name);
        WriteText(stream, value);
    }
    return stream.Bytes();
}

std::optional<TDeviceSettings> ParseDeviceMode(const std::vector<uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    TDeviceSettings s;
    // An Exception raised while reading becomes "no settings" for the caller, who keeps the bytes.
    try {
        const TFileHeader header = ReadFileHeader(stream, Signature);
        if (header.Signature != Signature || header.Version != FormatVersion1)
            return std::nullopt;
        s.DeviceName = ReadText(stream);
        s.DriverName = ReadText(stream);
        s.Fields = static_cast<uint32_t>(ReadLong(stream));
        ReadPaper(stream, s);
        ReadJob(stream, s);
        const int32_t options = ReadWord(stream);
        for (int32_t i = 0; i < options; ++i) {
            // The name is read in a statement of its own because C++ does not fix the order in
            // which a call's arguments are evaluated; two reads inside emplace_back could swap
            // name and value.
            QString name = ReadText(stream);
            s.Options.emplace_back(std::move(name), ReadText(stream));
        }
    } catch (const Exception&) {
        return std::nullopt;
    }
    // Trailing bytes, a NUL inside a text or a text that is no UTF-8 would not come back as
    // they were: such a block is not one of ours.
    if (stream.Remaining() != 0 || DeviceModeBytes(s) != bytes)
        return std::nullopt;
    return s;
}
