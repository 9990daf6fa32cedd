#include "document/ole/OleStreams.h"

#include "foundation/BinaryRecords.h"

#include <cstdio>

namespace {

// Texts inside these records are short; anything longer is not one of them.
constexpr int32_t MaxRecordText = 4096;

// Reads a NUL-terminated text of at most MaxRecordText bytes.
AnsiString ReadZeroText(TStream& s)
{
    AnsiString text;
    for (;;) {
        char c = 0;
        s.ReadBuffer(&c, 1);
        if (c == 0)
            return text;
        if (text.size() >= MaxRecordText)
            throw EDataFileException();
        text.push_back(c);
    }
}

void WriteZeroText(TStream& s, const AnsiString& text)
{
    s.WriteBuffer(text.c_str(), static_cast<int64_t>(text.size()) + 1);
}

// A counted text: long length including the NUL, then the bytes.
AnsiString ReadCountedText(TStream& s)
{
    const int32_t length = ReadLong(s);
    if (length < 0 || length > MaxRecordText || length > s.Remaining())
        throw EDataFileException();
    AnsiString text(static_cast<size_t>(length), '\0');
    s.ReadBuffer(text.data(), length);
    return AnsiString(text.c_str());
}

void WriteCountedText(TStream& s, const AnsiString& text)
{
    WriteLong(s, static_cast<int32_t>(text.size() + 1));
    WriteZeroText(s, text);
}

TOleBytes ReadCounted(TStream& s)
{
    const int32_t size = ReadLong(s);
    if (size < 0 || size > s.Remaining())
        throw EDataFileException();
    TOleBytes bytes(static_cast<size_t>(size));
    s.ReadBuffer(bytes.data(), size);
    return bytes;
}

void WriteCounted(TStream& s, const TOleBytes& bytes)
{
    WriteLong(s, static_cast<int32_t>(bytes.size()));
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void Skip(TStream& s, int64_t count)
{
    if (count < 0 || count > s.Remaining())
        throw EDataFileException();
    s.Seek(count, TSeekOrigin::soCurrent);
}

template <class T, class Read>
std::optional<T> ReadOrNone(const TOleBytes& stream, Read read)
{
    TMemoryStream s(stream);
    try {
        return read(s);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

std::string OlePresentationStreamName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "\002OlePres%03d", index % 1000);
    return name;
}

AnsiString ReadCompObjUserType(const TOleBytes& stream)
{
    return ReadOrNone<AnsiString>(stream, [](TStream& s) {
               Skip(s, 28);
               return ReadCountedText(s);
           }).value_or(AnsiString());
}

TOleBytes WriteCompObj(const TOleClassId& classId, const AnsiString& userType, const AnsiString& programId)
{
    TMemoryStream s;
    WriteLong(s, static_cast<int32_t>(0xFFFE0001));
    WriteLong(s, 0x00000A03);
    WriteLong(s, -1);
    s.WriteBuffer(classId.data(), 16);
    WriteCountedText(s, userType);
    WriteLong(s, 0);
    WriteCountedText(s, programId);
    return s.Bytes();
}

std::optional<TOlePresentation> ReadPresentation(const TOleBytes& stream)
{
    return ReadOrNone<TOlePresentation>(stream, [](TStream& s) {
        TOlePresentation p;
        const uint32_t marker = static_cast<uint32_t>(ReadLong(s));
        if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE)
            p.Format = static_cast<uint32_t>(ReadLong(s));
        else
            Skip(s, marker);
        const uint32_t device = static_cast<uint32_t>(ReadLong(s));
        if (device < 4)
            throw EDataFileException();
        Skip(s, int64_t(device) - 4);
        p.Aspect = static_cast<uint32_t>(ReadLong(s));
        Skip(s, 12); // lindex, advise flags, reserved
        p.Width = ReadLong(s);
        p.Height = ReadLong(s);
        p.Data = ReadCounted(s);
        return p;
    });
}

TOleBytes WritePresentation(const TOlePresentation& p)
{
    TMemoryStream s;
    WriteLong(s, -1);
    WriteLong(s, static_cast<int32_t>(p.Format));
    WriteLong(s, 4);
    WriteLong(s, static_cast<int32_t>(p.Aspect));
    WriteLong(s, -1); // lindex
    WriteLong(s, 2);  // advise flags
    WriteLong(s, 0);
    WriteLong(s, p.Width);
    WriteLong(s, p.Height);
    WriteCounted(s, p.Data);
    return s.Bytes();
}

std::optional<TOlePackage> ReadPackage(const TOleBytes& stream)
{
    return ReadOrNone<TOlePackage>(stream, [](TStream& s) {
        const int32_t nativeSize = ReadLong(s);
        if (nativeSize < 0 || nativeSize > s.Remaining() || ReadWord(s) != 2)
            throw EDataFileException();
        TOlePackage package;
        package.Label = ReadZeroText(s);
        package.FileName = ReadZeroText(s);
        if (ReadLong(s) != 0x00030000)
            throw EDataFileException();
        ReadCounted(s); // the temporary path it was made from
        package.Contents = ReadCounted(s);
        return package;
    });
}

TOleBytes WritePackage(const TOlePackage& package)
{
    TMemoryStream native;
    WriteWord(native, 2);
    WriteZeroText(native, package.Label);
    WriteZeroText(native, package.FileName);
    WriteLong(native, 0x00030000);
    WriteCountedText(native, package.FileName);
    WriteCounted(native, package.Contents);
    TMemoryStream s;
    WriteCounted(s, native.Bytes());
    return s.Bytes();
}

const TOleClassId& OlePackageClassId()
{
    static const TOleClassId id{0x0C, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    return id;
}

std::string OleClassIdText(const TOleClassId& c)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", c[3],
                  c[2], c[1], c[0], c[5], c[4], c[7], c[6], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15]);
    return text;
}
