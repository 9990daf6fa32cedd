#pragma once
// The two own properties of lines (the end points and the arrow heads) and the geometry of
// open arrow heads.

#include "document/ObjProperty.h"
#include "foundation/Coordinate.h"

#include <cstdint>

enum class TArrowKind : uint8_t { None = 0, AtStart = 1, AtEnd = 2, Both = 3 };

// Start and End in 1/100 mm. Record: word 0, Start, End (point records).
class TStEdProperty : public TGeometryProperty {
    RM_OBJ_PROPERTY_CLASS(TStEdProperty)
public:
    TCoordPoint Start;
    TCoordPoint End;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;
};

// Record: word 0, ArrowSize, word ArrowAngle, word ArrowKind (beyond 3 is invalid data).
class TArrowProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TArrowProperty)
public:
    TCoordValue ArrowSize{100}; // length of each barb, 1/100 mm
    int32_t ArrowAngle = 30;    // degrees between each barb and the line
    TArrowKind ArrowKind = TArrowKind::None;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    bool HeadAtStart() const { return ArrowKind == TArrowKind::AtStart || ArrowKind == TArrowKind::Both; }
    bool HeadAtEnd() const { return ArrowKind == TArrowKind::AtEnd || ArrowKind == TArrowKind::Both; }
};

// The two barb ends of a head, as offsets from its tip: the direction d from the tip to the
// line's other end turned by +angle and -angle, scaled to size. False when the two ends
// coincide (no head). Any unit, as long as d and size share it.
struct TBarbOffsets {
    long double X[2] = {0, 0};
    long double Y[2] = {0, 0};
};
bool ArrowBarbOffsets(long double dx, long double dy, long double size, int32_t angleDegrees, TBarbOffsets& out);

// Shift on a line's end point: horizontal or vertical within 3 : 1, otherwise 45 degrees
// with the larger of the two extents, towards the pointer.
TPoint ConstrainLineEnd(const TPoint& from, const TPoint& to);
