/*
 * Implements what property objects share, namely cloning, class checks and access to single fields
 * by index, together with the flag and rectangle properties. A field name is turned into an index
 * by GetFieldNumber, and CopyPublishedField uses that index to move one value through the
 * accessors of the published table. Whole-object copies go through Assign, which insists on the
 * same class first.
 */
#include "document/ObjProperty.h"

#include "foundation/BinaryRecords.h"
#include "platform/Rounding.h"

#include <cstring>
#include <typeinfo>

// --- TObjProperty

const TPublishedFieldList& TObjProperty::PublishedFields() const
{
    // Tables are returned by reference, so they are static and outlive the call.
    static const TPublishedFieldList none;
    return none;
}

std::unique_ptr<TObjProperty> TObjProperty::Clone() const
{
    // Create yields the dynamic class of this object, so the class check in Assign is met.
    std::unique_ptr<TObjProperty> copy = Create();
    copy->Assign(*this);
    return copy;
}

int TObjProperty::GetFieldNumber(const AnsiString& name) const
{
    const TPublishedFieldList& fields = PublishedFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Name == name)
            return static_cast<int>(i);
    }
    throw EObjPropertyException("TObjProperty.GetFieldNumber");
}

bool TObjProperty::SameClass(const TObjProperty& other) const
{
    // The exact dynamic types are compared: a derived class does not match its base.
    return typeid(*this) == typeid(other);
}

void TObjProperty::CheckAssignSource(const TObjProperty& source) const
{
    if (!SameClass(source))
        throw EInvalidCast("Invalid class typecast");
}

void CopyPublishedField(TObjProperty& target, const TObjProperty& source, int fieldIndex)
{
    // This must come before the accessors run, because they cast to the concrete class without
    // checking.
    if (!target.SameClass(source))
        throw EInvalidCast("Invalid class typecast");
    const TPublishedFieldList& fields = target.PublishedFields();
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fields.size()))
        throw EObjPropertyException("TObjProperty.CopyField");
    const TPublishedField& field = fields[static_cast<size_t>(fieldIndex)];
    // Fields of kind Other carry empty accessors, and calling an empty std::function would raise a
    // different exception.
    if (field.Kind == TFieldKind::Other || !field.Get || !field.Set)
        throw EObjPropertyException("TObjProperty.CopyField");
    field.Set(target, field.Get(source));
}

// --- TFlagProperty

void TFlagProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TFlagProperty&>(source);
    Locked = s.Locked;
    NoPrint = s.NoPrint;
}

void TFlagProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // Bits other than the lowest two are ignored. A word of 2 gives NoPrint without Locked; 3
    // gives both.
    const int32_t flags = ReadWord(stream);
    Locked = (flags & 1) != 0;
    NoPrint = (flags & 2) != 0;
}

void TFlagProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, static_cast<uint16_t>((Locked ? 1 : 0) | (NoPrint ? 2 : 0)));
}

const TPublishedFieldList& TFlagProperty::PublishedFields() const
{
    // The position is the name index: Locked is 0, NoPrint is 1.
    static const TPublishedFieldList fields{OrdinalField("Locked", &TFlagProperty::Locked),
                                            OrdinalField("NoPrint", &TFlagProperty::NoPrint)};
    return fields;
}

// --- TRectProperty

void TRectProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    Rect = static_cast<const TRectProperty&>(source).Rect;
}

void TRectProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // The result is not used, but the read moves the stream past the word that SaveToStream puts
    // before the rectangle.
    ReadRecordVersion(stream);
    Rect.LoadFromStream(stream);
}

void TRectProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    Rect.SaveToStream(stream);
}

const TPublishedFieldList& TRectProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("Rect")};
    return fields;
}

void TRectProperty::FitAspect(int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return;
    // Widened to 64 bits, since the difference of two 32-bit coordinates can overflow.
    const int64_t w = static_cast<int64_t>(Rect.Right()) - Rect.Left();
    const int64_t h = static_cast<int64_t>(Rect.Bottom()) - Rect.Top();
    const long double ratio = static_cast<long double>(width) / height;
    int64_t newW = w;
    int64_t newH = h;
    // Too wide for the ratio: narrow it; otherwise lower it.
    if (static_cast<long double>(w) > h * ratio)
        newW = Round(h * ratio);
    else
        newH = Round(w / ratio);
    // Half of what was cut goes to each side. A 200 by 100 frame fitted to 1:1 becomes 100 wide,
    // and its left edge moves in by 50.
    const int64_t left = Rect.Left() + (w - newW) / 2;
    const int64_t top = Rect.Top() + (h - newH) / 2;
    Rect = TCoordRect(ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + newW),
                      ClampToInt32(top + newH));
}
