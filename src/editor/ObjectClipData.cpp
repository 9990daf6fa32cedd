/*
 * Converts drawing objects, their descriptor and text lines to the bytes that clipboard and drags
 * carry, and back. Writer and reader of each format mirror one another field by field, so a change
 * to one needs the same change to the other. Input that cannot be read ends in an exception.
 */
#include "editor/ObjectClipData.h"

#include "document/DrawObject.h"
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "platform/Stream.h"

#include <QDateTime>
#include <QtEndian>
#include <cstring>

QByteArray EncodeClipDescriptor(const TClipDescriptor& descriptor)
{
    QByteArray bytes(ClipDescriptorSize, '\0');
    auto* p = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<uint16_t>(descriptor.Version, p);
    qToLittleEndian<uint16_t>(descriptor.Reserved, p + 2);
    qToLittleEndian<uint32_t>(descriptor.Identity, p + 4);
    uint64_t time = 0;
    // The double's bits are copied unchanged into an integer for the byte order conversion, so the
    // time comes back exactly, as the descriptor's equality test needs.
    std::memcpy(&time, &descriptor.Created, sizeof time);
    qToLittleEndian<uint64_t>(time, p + 8);
    return bytes;
}

TClipDescriptor DecodeClipDescriptor(const QByteArray& bytes)
{
    if (bytes.size() < ClipDescriptorSize)
        throw Exception(Sjis("データが異常です"));
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    TClipDescriptor d;
    d.Version = qFromLittleEndian<uint16_t>(p);
    d.Reserved = qFromLittleEndian<uint16_t>(p + 2);
    d.Identity = qFromLittleEndian<uint32_t>(p + 4);
    const uint64_t time = qFromLittleEndian<uint64_t>(p + 8);
    std::memcpy(&d.Created, &time, sizeof time);
    return d;
}

void CheckForeignDescriptor(const TClipDescriptor& descriptor)
{
    if (descriptor.Reserved != 0 || descriptor.Version > FormatVersion)
        throw Exception(Sjis("データのバージョンが違います"));
}

double ClipTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(now.date()));
    // 86400000 is the number of milliseconds in a day: 18:00 is 64800000 ms and adds 0.75.
    return days + now.time().msecsSinceStartOfDay() / 86400000.0;
}

QByteArray WriteClipObjects(const TDrawObjList& objects)
{
    // The count has 16 bits: 65536 objects would be written as 0, and the reader would return
    // none.
    if (objects.Count() > 0xFFFF)
        throw EDataFileException();
    TMemoryStream stream;
    WriteWord(stream, static_cast<uint16_t>(objects.Count()));
    TRecordSharedList shared;
    for (const TDrawObject* object : objects)
        object->SaveToStream(stream, shared);
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Bytes().size()));
}

std::vector<std::unique_ptr<TDrawObject>> ReadClipObjects(const QByteArray& bytes)
{
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const int32_t count = ReadWord(stream);
    TRecordSharedList shared;
    // The vector owns what has been read, so a later record that throws frees the earlier objects.
    std::vector<std::unique_ptr<TDrawObject>> objects;
    for (int32_t i = 0; i < count; ++i)
        objects.push_back(ReadDrawObject(stream, shared));
    return objects;
}

TStrings SplitForeignText(const QString& text, TTypedTextNote& note)
{
    // CR and LF are never trail bytes: the model text splits where the typed text does.
    const AnsiString sjis = note.Take(QStringLiteral("貼り付けた文字"), text);
    TStrings lines;
    size_t start = 0;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const char c = sjis[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(sjis.substr(start, i - start));
        // Skipping the LF of a pair makes "a\r\nb" two lines, while "a\n\rb" gives three, the
        // middle one empty.
        if (c == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(sjis.substr(start));
    return lines;
}

QByteArray TextForOthers(const TStrings& lines)
{
    QByteArray out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first: "a" and an empty line give "a\n", which
        // splits into the same two lines again.
        if (i > 0)
            out += '\n';
        out += QByteArray::fromStdString(SjisToUtf8(lines[i]));
    }
    return out;
}
