/*
 * Holds the end points and arrow settings of a line with their stream records, and the geometry
 * shared by drawing and dragging. Both records start with a version word, and loading fills local
 * values before it touches the fields, so a failed read leaves the property as it was.
 */
#include "document/line/LineProperties.h"

#include "foundation/BinaryRecords.h"
#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// --- TStEdProperty

void TStEdProperty::Assign(const TObjProperty& source)
{
    // Has to come before the cast, which checks nothing itself.
    CheckAssignSource(source);
    const auto& s = static_cast<const TStEdProperty&>(source);
    Start = s.Start;
    End = s.End;
}

void TStEdProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadRecordVersion(stream);
    TCoordPoint start, end;
    start.LoadFromStream(stream);
    end.LoadFromStream(stream);
    Start = start;
    End = end;
}

void TStEdProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    Start.SaveToStream(stream);
    End.SaveToStream(stream);
}

const TPublishedFieldList& TStEdProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("Start"), OtherField("End")};
    return fields;
}

// --- TArrowProperty

void TArrowProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TArrowProperty&>(source);
    ArrowSize = s.ArrowSize;
    ArrowAngle = s.ArrowAngle;
    ArrowKind = s.ArrowKind;
}

void TArrowProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadRecordVersion(stream);
    TCoordValue size;
    size.LoadFromStream(stream);
    const int32_t angle = ReadWord(stream);
    const int32_t kind = ReadWord(stream);
    // Rejects a kind beyond the last enum value before the cast and before any field is set. The
    // angle is taken as read.
    if (kind > static_cast<int32_t>(TArrowKind::Both))
        throw EDataFileException();
    ArrowSize = size;
    ArrowAngle = angle;
    ArrowKind = static_cast<TArrowKind>(kind);
}

void TArrowProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    ArrowSize.SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(ArrowAngle));
    WriteWord(stream, static_cast<uint16_t>(ArrowKind));
}

const TPublishedFieldList& TArrowProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("ArrowSize"),
                                            OrdinalField("ArrowAngle", &TArrowProperty::ArrowAngle),
                                            OrdinalField("ArrowKind", &TArrowProperty::ArrowKind)};
    return fields;
}

// --- geometry

bool ArrowBarbOffsets(long double dx, long double dy, long double size, int32_t angleDegrees, TBarbOffsets& out)
{
    const long double length = std::hypot(dx, dy);
    // Guards the division below; out is left unset, so callers must not use it after false.
    if (length == 0)
        return false;
    const long double a = angleDegrees * std::numbers::pi_v<long double> / 180;
    const long double scale = size / length;
    for (int i = 0; i < 2; ++i) {
        const long double turn = i == 0 ? a : -a;
        // Turns the direction by plus and minus the angle and scales it to size. For (100,0), size
        // 10 and 30 degrees the offsets are about (8.66,5) and (8.66,-5).
        out.X[i] = (dx * std::cos(turn) - dy * std::sin(turn)) * scale;
        out.Y[i] = (dx * std::sin(turn) + dy * std::cos(turn)) * scale;
    }
    return true;
}

TPoint ConstrainLineEnd(const TPoint& from, const TPoint& to)
{
    const int64_t dx = std::llabs(static_cast<int64_t>(to.X) - from.X);
    const int64_t dy = std::llabs(static_cast<int64_t>(to.Y) - from.Y);
    // A drag at least three times as wide as high becomes horizontal: (90,30) does, (90,40) does
    // not. No movement at all also ends here and returns the start point.
    if (dx >= 3 * dy)
        return {to.X, from.Y};
    if (dy >= 3 * dx)
        return {from.X, to.Y};
    // On a diagonal the longer distance wins and the shorter is stretched to it, keeping its sign:
    // from (0,0), a pointer at (90,40) gives (90,90). The 64-bit sum is clamped because stretching
    // can leave the int32 range.
    if (dy < dx)
        return {to.X, ClampToInt32(to.Y <= from.Y ? from.Y - dx : from.Y + dx)};
    return {ClampToInt32(to.X <= from.X ? from.X - dy : from.X + dy), to.Y};
}
