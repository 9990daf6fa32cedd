/*
 * Reads and writes the binary primitives byte by byte with shifts, so the stored order does not
 * depend on the host. Larger records build on smaller ones: a string is a long count and its
 * bytes, a list is a word count and its strings, a file header is the raw signature and a version
 * word. Nothing stored tells its type, so reads must follow the order of the writes. Failures
 * leave as exceptions, which ReadFailureText turns into text for display.
 */
#include "foundation/BinaryRecords.h"

#include "foundation/StartupConstants.h"

#include <algorithm>
#include <limits>

const AnsiString& InvalidDataFileMessage()
{
    static const AnsiString text = Sjis("データファイルが不正です");
    return text;
}

const AnsiString& BrokenFileStructureMessage()
{
    static const AnsiString text = Sjis("ファイル構造が異常です");
    return text;
}

EDataFileException::EDataFileException() : Exception(InvalidDataFileMessage()) {}

namespace {

// The program's messages for the user are Japanese; a text of ASCII only is an internal one
// ("List index out of bounds (15)", "TCardBackImage.LoadFromStream").
bool IsUserMessage(const AnsiString& text)
{
    // Where char is signed, a byte such as 0x83 is negative and would fail the comparison without
    // the cast.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

AnsiString ReadFailureText(const std::exception& error)
{
    const auto* e = dynamic_cast<const Exception*>(&error);
    // EReadError is singled out before its message is looked at, so a short read gets the plain
    // text whatever it carries.
    if (!e || dynamic_cast<const EReadError*>(&error))
        return InvalidDataFileMessage();
    if (IsUserMessage(e->Message()))
        return e->Message();
    return InvalidDataFileMessage() + "\r" + e->Message();
}

void WriteWord(TStream& stream, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    stream.WriteBuffer(bytes, 2);
}

int32_t ReadWord(TStream& stream)
{
    uint8_t bytes[2];
    stream.ReadBuffer(bytes, 2);
    // The result lies in 0 to 65535 and is never negative: bytes 34 12 give 0x1234, which is 4660.
    return bytes[0] | (bytes[1] << 8);
}

void WriteLong(TStream& stream, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                              static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    stream.WriteBuffer(bytes, 4);
}

int32_t ReadLong(TStream& stream)
{
    uint8_t b[4];
    stream.ReadBuffer(b, 4);
    // The top byte is made unsigned before the shift, since from 0x80 up it would reach the sign
    // bit of an int. Bytes FE FF FF FF give -2.
    const uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(u);
}

void WriteString(TStream& stream, const AnsiString& text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw EWriteError(AnsiString("Stream write error"));
    WriteLong(stream, static_cast<int32_t>(text.size()));
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

AnsiString ReadString(TStream& stream)
{
    const int32_t count = ReadLong(stream);
    if (count < 0 || count > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
    AnsiString text(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(text.data(), count);
    // A NUL inside the stored bytes ends the text.
    const size_t nul = text.find('\0');
    // The stream already stands behind all the counted bytes, so cutting the text does not disturb
    // the next read. A count of 3 with bytes 41 00 42 gives "A".
    if (nul != AnsiString::npos)
        text.resize(nul);
    return text;
}

void WriteStrings(TStream& stream, const TStrings& lines)
{
    if (lines.size() > 0xFFFF)
        throw EDataFileException(Sjis("65535 行を超える文字列は保存できません"));
    WriteWord(stream, static_cast<uint16_t>(lines.size()));
    for (const AnsiString& line : lines)
        WriteString(stream, line);
}

void ReadStrings(TStream& stream, TStrings& lines)
{
    const int32_t count = ReadWord(stream);
    // The count is read first, so a failure there leaves the old lines in place; a later failure
    // leaves the lines read so far.
    lines.clear();
    for (int32_t i = 0; i < count; ++i)
        lines.push_back(ReadString(stream));
}

void CheckDataVersion(int32_t version)
{
    if (version != 0)
        throw EDataFileException();
}

void ReadRecordVersion(TStream& stream)
{
    CheckDataVersion(ReadWord(stream));
}

void WriteFileHeader(TStream& stream, const AnsiString& signature)
{
    stream.WriteBuffer(signature.data(), static_cast<int64_t>(signature.size()));
    WriteWord(stream, FormatVersion);
}

TFileHeader ReadFileHeader(TStream& stream, const AnsiString& expectedSignature)
{
    TFileHeader header;
    header.Signature.assign(expectedSignature.size(), '\0');
    stream.ReadBuffer(header.Signature.data(), static_cast<int64_t>(header.Signature.size()));
    // Signature and version are returned as found; comparing them is left to the caller.
    header.Version = ReadWord(stream);
    return header;
}
