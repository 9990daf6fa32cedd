#pragma once
// Drawing objects: everything placed on a label face (texts, shapes, lines, images, OLE
// objects, ruled tables, numbering, barcodes, merge fields, groups). An object keeps its state
// in property objects; generic code (records, copies, undo, property panels) walks them in the
// published order: the root class's properties first, then each subclass's, in declaration
// order. That order is the order of the property records in files and must never change.

#include "document/ObjProperty.h"
#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCanvas;
class TCardObject;
class TCardEditor;
class TDataFlavor;
class TDrawingContext;
class TDrawObject;
class I_GraphicsCanvas;
struct TDrawObjModifierClass; // grab-handle modifier classes (document/ObjectModifier.h)
enum class TGradientKind : uint8_t; // foundation/Gradient.h

RM_DECLARE_EXCEPTION(EDrawObjectException, Exception);

// The class reference of a drawing-object class: what the registry stores and what an object
// record's class id stands for. Classes compare by identity.
struct TDrawObjClass {
    const char* Name;              // "TDrawGroup"
    TDrawObject* (*Construct)();   // plain construction with the built-in values
};

// The object a clipboard flavour carries (a bitmap, a metafile, a line list, an OLE item).
class TFlavorObject {
public:
    virtual ~TFlavorObject() = default;
};

// Which colour of an object a colour change sets (the number is the editor's colour
// command's); a kind without that colour ignores the change.
enum class TFillTarget {
    FillColor = 0,
    LineColor = 1,
    FontColor = 2,
    GradientStart = 3,
    GradientEnd = 4,
};

// What an object's colour change returns so that it can be undone; each object kind defines
// its own.
class TColorUndoInfo {
public:
    virtual ~TColorUndoInfo() = default;
};

using TDataFlavorList = std::vector<const TDataFlavor*>;
using TPropertyList = std::vector<TObjProperty*>;

class TDrawObject {
public:
    TDrawObject();
    virtual ~TDrawObject();
    TDrawObject(const TDrawObject&) = delete;
    TDrawObject& operator=(const TDrawObject&) = delete;

    static const TDrawObjClass& StaticClass();
    virtual const TDrawObjClass& ClassType() const;
    const char* ClassName() const { return ClassType().Name; }
    // The virtual constructor: a new object of this object's class with the current defaults.
    std::unique_ptr<TDrawObject> Create() const;

    // Published property objects in published order.
    TPropertyList PublishedProperties() const;

    TFlagProperty& Flags() { return *FlagProperty; }
    const TFlagProperty& Flags() const { return *FlagProperty; }

    TCardObject* GetCard() const { return m_card; }

    // Device rectangle (pixels) of the object in the coordinate system.
    virtual TRect GetBoundingBox(const TCoordSystem& system) const;
    virtual TRect GetRedrawBox(const TCoordSystem& system) const;
    // Tells the old face's listeners, stores the face, tells the new face's listeners; a face
    // of none releases the object's resources.
    virtual void SetCard(TCardObject* card);

    // Reads the rest of the object record after its class id.
    virtual void LoadFromStream(TStream& stream, TRecordSharedList& shared);
    virtual void ReleaseResources();
    // origin: the label's top-left on the page in mm.
    virtual void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context);
    virtual bool ContainsPoint(const TCoordSystem& system, const TPoint& point) const;
    virtual bool IsInsideRect(const TCoordSystem& system, const TRect& rect) const;
    virtual bool IntersectsRect(const TCoordSystem& system, const TRect& rect) const;
    // Left, top, right, bottom in 1/100 mm.
    virtual TRect GetCoordBox() const;
    virtual void DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset);
    virtual void MoveBy(const TPoint& delta);
    virtual void AdjustInCard(TCardObject* card);
    virtual void ScaleBy(const TPoint& origin, long double factor);
    virtual void ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor);
    // Writes the whole object record: class id, version, property records (groups add their
    // children).
    virtual void SaveToStream(TStream& stream, TRecordSharedList& shared) const;
    // gradient: the kind a gradient colour change gives the fill.
    virtual std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target);
    virtual void RestoreFillColor(TColorUndoInfo* info, TFillTarget target);
    virtual bool HasPropertyDialog() const { return true; }
    virtual void BeginInPlaceEdit(TCardEditor& editor);
    virtual bool CanEditInPlace() const { return false; }
    virtual bool IsOpen() const { return false; }
    virtual void Deactivate() {}
    // Copies the property objects this object has from source (see the .cpp); with
    // editableOnly, properties whose IsEditable is false are left alone.
    virtual void Assign(const TDrawObject& source, bool editableOnly);
    virtual void GetDataFlavors(TDataFlavorList& flavors) const;
    // The object takes the flavour object: on success object is cleared.
    virtual void SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object);
    // owned tells whether the caller must free the answer.
    virtual TFlavorObject* GetFlavorObject(const TDataFlavor& flavor, bool& owned);
    virtual const TDrawObjModifierClass* ModifierClass() const { return nullptr; }

    // Callers call it before and after a geometric change so that both areas are repainted.
    void NotifyChanged();
    // Hands the object to the registry's property editor when it has a dialog.
    bool EditProperties();

protected:
    // Appends this class's published properties after those of its base; every class that
    // publishes a property overrides it and calls its base first.
    virtual void ListProperties(TPropertyList& list) const;
    // Writes the record head and the property records (no class extra).
    void SaveBaseRecord(TStream& stream, TRecordSharedList& shared) const;
    // Reads the version and the property records (no class extra).
    void LoadBaseRecord(TStream& stream, TRecordSharedList& shared);

private:
    TCardObject* m_card = nullptr;
    std::unique_ptr<TFlagProperty> FlagProperty;
};

// Declares the class reference of a drawing-object class; RM_DRAW_OBJECT_CLASS_IMPL goes in
// its .cpp.
#define RM_DRAW_OBJECT_CLASS(Name)                                 \
public:                                                            \
    static const TDrawObjClass& StaticClass();                     \
    const TDrawObjClass& ClassType() const override { return StaticClass(); }

#define RM_DRAW_OBJECT_CLASS_IMPL(Name)                                                  \
    const TDrawObjClass& Name::StaticClass()                                            \
    {                                                                                    \
        static const TDrawObjClass cls{#Name, []() -> TDrawObject* { return new Name(); }}; \
        return cls;                                                                      \
    }

// A new object of the class with the current defaults of the registry (when it has them).
std::unique_ptr<TDrawObject> CreateDrawObject(const TDrawObjClass& cls);
template <class T>
std::unique_ptr<T> CreateDrawObjectOf()
{
    return std::unique_ptr<T>(static_cast<T*>(CreateDrawObject(T::StaticClass()).release()));
}
// A full copy (every property, not only the editable ones).
std::unique_ptr<TDrawObject> CloneDrawObject(const TDrawObject& object);
// The smallest object record: class id, version, flag word. A count of records that cannot fit
// in what is left of a stream is refused before anything is read.
constexpr int64_t MinObjectRecordSize = 6;
// Reads one object record. Nothing is left behind when reading fails.
std::unique_ptr<TDrawObject> ReadDrawObject(TStream& stream, TRecordSharedList& shared);
// The object's published property of that class name ("TCharProperty" finds CharProperty),
// or none.
TObjProperty* GetPropertyByClassName(const TDrawObject& object, const AnsiString& className);

template <class P>
P* GetProperty(const TDrawObject& object)
{
    return static_cast<P*>(GetPropertyByClassName(object, P::StaticClassName()));
}

// An ordered list of objects that does not own them. Index 0 is the topmost object; faces and
// groups draw from the last index to the first.
class TDrawObjList {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    // Out-of-range indexes raise EListError.
    TDrawObject* GetItem(int index) const;
    void SetItem(int index, TDrawObject* object);
    TDrawObject* operator[](int index) const { return GetItem(index); }
    void Add(TDrawObject* object) { m_items.push_back(object); }
    void Insert(int index, TDrawObject* object);
    void Delete(int index);
    int IndexOf(const TDrawObject* object) const;
    bool Contains(const TDrawObject* object) const { return IndexOf(object) >= 0; }
    void Clear() { m_items.clear(); }
    void AssignList(const TDrawObjList& other) { m_items = other.m_items; }
    // Union of the objects' boxes; an empty list raises Exception "TDrawObjList.GetCoordBox".
    TRect GetCoordBox() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TDrawObject*> m_items;
};

// One operation, installed by the main window: edit the object in its property dialog and
// answer whether the user confirmed.
class I_DrawObjPropertyEditor {
public:
    virtual ~I_DrawObjPropertyEditor() = default;
    virtual bool EditObject(TDrawObject& object) = 0;
};

// The stored class ids of the drawing-object kinds: the word of every object record. They
// never change; each kind registers its class under its id.
enum class TDrawObjClassId : int32_t {
    Group = 0,
    Line = 1,
    Character = 2,
    Rectangle = 3,
    Ellipse = 4,
    Illust = 5,
    OleObject = 6,
    Numbering = 7,
    Putin = 8,
    NumberingBarcode = 9,
    PutinBarcode = 10,
    PutinIllust = 11,
    FanShapedChar = 12,
    FrameLine = 13,
    PutinFanShapedChar = 14,
    AutoShape = 15,
};
inline constexpr int DrawObjClassIdCount = 16;

// The display name of a class id ("グループ" for Group).
const AnsiString& DrawObjClassDisplayName(TDrawObjClassId id);
// The display name of the object's kind ("差込文字"); "オブジェクト" for a kind not registered.
AnsiString DrawObjectKindName(const TDrawObject& object);

// The registry of object classes. A class's index is its class id; every id has its display
// name from the start, and an id whose kind has not registered stays reserved (reading it fails
// like an unknown id).
class TDrawObjManager {
public:
    TDrawObjManager();
    ~TDrawObjManager();
    TDrawObjManager(const TDrawObjManager&) = delete;
    TDrawObjManager& operator=(const TDrawObjManager&) = delete;

    // Puts the class under its id, with its built-in and current defaults made from the
    // constructor's values. An id taken already, or a class registered under another id,
    // raises Exception "Double Initialization" and changes nothing.
    void RegisterClass(TDrawObjClassId id, const TDrawObjClass& cls);

    // Exact class match; an unregistered class raises Exception "認識できないオブジェクトです".
    int IndexOfClass(const TDrawObjClass& cls) const;
    // An id outside the list, or one still reserved, raises EListError.
    const TDrawObjClass& ClassByIndex(int id) const;
    const AnsiString& GetDisplayName(const TDrawObjClass& cls) const;
    // None for a class not registered.
    const TDrawObject* GetInitialObject(const TDrawObjClass& cls) const;
    TDrawObject* GetDefaultObject(const TDrawObjClass& cls) const;
    int Count() const { return static_cast<int>(m_slots.size()); }

    std::shared_ptr<I_DrawObjPropertyEditor> PropertyEditor;

    // Exchanges the whole content with another registry (TDrawObjRegistryScope).
    void Swap(TDrawObjManager& other) noexcept;

private:
    struct TSlot {
        const TDrawObjClass* Class = nullptr;
        std::unique_ptr<TDrawObject> Initial;
        std::unique_ptr<TDrawObject> Defaults;
    };
    int FindClass(const TDrawObjClass& cls) const;

    std::vector<TSlot> m_slots;
};

// The process's registry.
TDrawObjManager& DrawObjManager();

// Puts another registry in the process's place while it lives, for tests and fuzz targets that
// read records with a class set of their own; the process's registry comes back at its end.
class TDrawObjRegistryScope {
public:
    explicit TDrawObjRegistryScope(TDrawObjManager& replacement) : m_replacement(replacement)
    {
        DrawObjManager().Swap(m_replacement);
    }
    ~TDrawObjRegistryScope() { DrawObjManager().Swap(m_replacement); }
    TDrawObjRegistryScope(const TDrawObjRegistryScope&) = delete;
    TDrawObjRegistryScope& operator=(const TDrawObjRegistryScope&) = delete;

private:
    TDrawObjManager& m_replacement;
};
