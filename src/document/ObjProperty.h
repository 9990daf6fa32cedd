#pragma once
// Property objects: every drawing object keeps its state in them. A property object is the
// unit that is saved, copied between objects, undone, and edited in the property panels, so
// generic code works on them without knowing the object kind.
//
// Each property class publishes a table of fields (name, kind, accessors), base class fields
// first. The face operations that set one named field on many objects ("Locked" of the flag
// property, a font name of the character property) go through that table.

#include "foundation/Containers.h"
#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/image/Graphic.h" // EInvalidCast, the platform's invalid-cast error

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>


// An entry of the shared list; each kind tells its own entries apart by their type.
class I_RecordShared {
public:
    virtual ~I_RecordShared() = default;
};

// What the property records of one file share: the face reader or writer hands one list to
// every record, so that an image stored once is referred to afterwards. Only the kind that
// puts entries there reads them back.
using TRecordSharedList = TInterfaceList<I_RecordShared>;

RM_DECLARE_EXCEPTION(EObjPropertyException, Exception);

// Kinds of published fields, as the field copy distinguishes them: integer, character,
// enumeration, Boolean and set fields travel as ordinals, floating-point fields as doubles,
// texts as texts. Fields of any other type are listed (they keep their name index) but
// cannot be copied one by one.
enum class TFieldKind { Ordinal, Float, Text, Other };

using TFieldValue = std::variant<int64_t, double, AnsiString>;

class TObjProperty;

struct TPublishedField {
    AnsiString Name;
    TFieldKind Kind = TFieldKind::Other;
    std::function<TFieldValue(const TObjProperty&)> Get;
    std::function<void(TObjProperty&, const TFieldValue&)> Set;
};

using TPublishedFieldList = std::vector<TPublishedField>;

class TObjProperty {
public:
    virtual ~TObjProperty() = default;

    // The class name with its leading "T" ("TFlagProperty"); the published name of the
    // property on its object is this without the "T".
    virtual const char* ClassName() const = 0;
    // A new instance of the same class, in its constructed state (the virtual constructor).
    virtual std::unique_ptr<TObjProperty> Create() const = 0;
    virtual bool IsEditable() const { return true; }

    // Copies every value from another instance of the same class; any other class raises
    // EInvalidCast.
    virtual void Assign(const TObjProperty& source) = 0;

    // Drops caches such as decoded images.
    virtual void ReleaseResources() {}
    // The shared list is handed unchanged from the face reader or writer to every property
    // record of one file, so that a property can store something once and refer to it later.
    virtual void LoadFromStream(TStream& stream, TRecordSharedList& shared) = 0;
    virtual void SaveToStream(TStream& stream, TRecordSharedList& shared) const = 0;

    // Published fields in name-index order (root class first). The base has none.
    virtual const TPublishedFieldList& PublishedFields() const;

    std::unique_ptr<TObjProperty> Clone() const;

    // The name index of the published field; an unknown name raises EObjPropertyException
    // "TObjProperty.GetFieldNumber".
    int GetFieldNumber(const AnsiString& name) const;

    bool SameClass(const TObjProperty& other) const;

protected:
    // Raises EInvalidCast unless source is of this property's class.
    void CheckAssignSource(const TObjProperty& source) const;
};

// Helpers for the field tables of property classes.
template <class P, class V>
TPublishedField OrdinalField(const char* name, V P::*member)
{
    return {name, TFieldKind::Ordinal,
            [member](const TObjProperty& p) -> TFieldValue {
                return static_cast<int64_t>(static_cast<const P&>(p).*member);
            },
            [member](TObjProperty& p, const TFieldValue& v) {
                static_cast<P&>(p).*member = static_cast<V>(std::get<int64_t>(v));
            }};
}

template <class P, class V>
TPublishedField FloatField(const char* name, V P::*member)
{
    return {name, TFieldKind::Float,
            [member](const TObjProperty& p) -> TFieldValue {
                return static_cast<double>(static_cast<const P&>(p).*member);
            },
            [member](TObjProperty& p, const TFieldValue& v) {
                static_cast<P&>(p).*member = static_cast<V>(std::get<double>(v));
            }};
}

template <class P>
TPublishedField TextField(const char* name, AnsiString P::*member)
{
    return {name, TFieldKind::Text,
            [member](const TObjProperty& p) -> TFieldValue { return static_cast<const P&>(p).*member; },
            [member](TObjProperty& p, const TFieldValue& v) {
                static_cast<P&>(p).*member = std::get<AnsiString>(v);
            }};
}

inline TPublishedField OtherField(const char* name)
{
    return {name, TFieldKind::Other, {}, {}};
}

// Copies one published field (by name index) from source to target, which must be of the same
// class. Raises EObjPropertyException "TObjProperty.CopyField" for an index out of range or a
// field that cannot be copied alone.
void CopyPublishedField(TObjProperty& target, const TObjProperty& source, int fieldIndex);

// Declares the class name, the virtual constructor and Assign of a concrete property class.
#define RM_OBJ_PROPERTY_CLASS(Name)                                                   \
public:                                                                               \
    static constexpr const char* StaticClassName() { return #Name; }                  \
    const char* ClassName() const override { return #Name; }                          \
    std::unique_ptr<TObjProperty> Create() const override { return std::make_unique<Name>(); }

// Locked: the object cannot be moved, resized or edited in the face editor. NoPrint: shown
// on screen, left out of printing. Record: one word, bit 0 Locked, bit 1 NoPrint.
class TFlagProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TFlagProperty)
public:
    bool Locked = false;
    bool NoPrint = false;

    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;
};

// Base of the geometry properties, which are never taken from defaults or other objects in
// an editable-only copy.
class TGeometryProperty : public TObjProperty {
public:
    bool IsEditable() const override { return false; }
};

// The object's frame in 1/100 mm relative to the label's top-left corner; left and top
// inclusive, right and bottom exclusive. Record: word 0, then the rectangle record.
class TRectProperty : public TGeometryProperty {
    RM_OBJ_PROPERTY_CLASS(TRectProperty)
public:
    TCoordRect Rect;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // Shrinks the rectangle to the ratio width:height about its centre (natural proportions of
    // images); nothing happens when either number is 0.
    void FitAspect(int32_t width, int32_t height);
};
