#pragma once
// The bytes in which drawing objects travel through the clipboard and drags: the program's
// own descriptor ("VRK-CF") and object data ("VRK-CD"), and the text other programs read and
// give. The data of other programs are outside input: every reader here checks what it reads.

#include "platform/AnsiString.h"
#include "platform/TypedTextNote.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDrawObject;
class TDrawObjList;

// The descriptor: 16 bytes, little-endian.
struct TClipDescriptor {
    uint16_t Version = 0;
    uint16_t Reserved = 0;
    // Unique among the live data objects of the sending process; never an address.
    uint32_t Identity = 0;
    // Days since 30 December 1899, the fraction the local time of day.
    double Created = 0;

    friend bool operator==(const TClipDescriptor&, const TClipDescriptor&) = default;
};
inline constexpr int ClipDescriptorSize = 16;

QByteArray EncodeClipDescriptor(const TClipDescriptor& descriptor);
// Fewer than 16 bytes raise Exception "データが異常です"; bytes after the 16th are ignored.
TClipDescriptor DecodeClipDescriptor(const QByteArray& bytes);
// Data of another process are read only in a version this release knows and with the
// reserved word 0; otherwise Exception "データのバージョンが違います".
void CheckForeignDescriptor(const TClipDescriptor& descriptor);
// The current local date and time as the descriptor stores it.
double ClipTimeNow();

// The object data: a 16-bit count, then the objects' records as the design file writes them,
// with one shared-reference list for the whole block.
QByteArray WriteClipObjects(const TDrawObjList& objects);
// Reads the count and that many records; bytes after the last are ignored. A bad block raises
// the record reader's error and leaves nothing behind.
std::vector<std::unique_ptr<TDrawObject>> ReadClipObjects(const QByteArray& bytes);

// Text from other programs as lines: a line ends at CR LF, CR or LF; text ending with a line
// break gives an empty last line. Characters without a CP932 form take their near form or "?"
// (TypedTextToModel), noted for the user.
TStrings SplitForeignText(const QString& text, TTypedTextNote& note);
// Lines for other programs: UTF-8, joined by LF, no terminating zero.
QByteArray TextForOthers(const TStrings& lines);
