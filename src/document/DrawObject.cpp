/*
 * Holds the behaviour shared by the drawing objects, the list that keeps them and the registry of
 * their kinds. An object's state lies in its published properties, and saving, loading, copying
 * and releasing all walk that list. A record starts with the class id; ReadDrawObject looks the id
 * up in the registry, creates the object with the kind's current defaults and lets it read the
 * rest. Kinds must therefore be registered before objects are saved or read. Geometry methods that
 * a kind has to supply throw here.
 */
#include "document/DrawObject.h"

#include "document/CardObject.h"
#include "foundation/BinaryRecords.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(AnsiString("List index out of bounds (") + std::to_string(index) + ")");
}

} // namespace

// --- TDrawObject

const TDrawObjClass& TDrawObject::StaticClass()
{
    // The registry compares descriptors by address, so there must be exactly one per class; the
    // local static gives that, made on first use.
    static const TDrawObjClass cls{"TDrawObject", []() -> TDrawObject* { return new TDrawObject(); }};
    return cls;
}

// A kind must answer its own descriptor: Create and the id written by SaveBaseRecord both follow
// from it.
const TDrawObjClass& TDrawObject::ClassType() const
{
    return StaticClass();
}

TDrawObject::TDrawObject() : FlagProperty(std::make_unique<TFlagProperty>()) {}

TDrawObject::~TDrawObject() = default;

std::unique_ptr<TDrawObject> TDrawObject::Create() const
{
    return CreateDrawObject(ClassType());
}

// The order of the list is the order of the properties in the record, so changing it in a kind
// breaks reading of existing data. The pointers stay owned by the object.
void TDrawObject::ListProperties(TPropertyList& list) const
{
    list.push_back(FlagProperty.get());
}

TPropertyList TDrawObject::PublishedProperties() const
{
    TPropertyList list;
    ListProperties(list);
    return list;
}

TRect TDrawObject::GetBoundingBox(const TCoordSystem&) const
{
    throw EDrawObjectException("TDrawObject.GetBoundingBox");
}

TRect TDrawObject::GetRedrawBox(const TCoordSystem& system) const
{
    return GetBoundingBox(system);
}

void TDrawObject::SetCard(TCardObject* card)
{
    // The old card is told before the object leaves it and the new one after it has arrived, so
    // m_card names the notified card in both calls. An object left without a card gives up its
    // resources.
    if (m_card)
        m_card->NotifyObjectChanged(this);
    m_card = card;
    if (m_card)
        m_card->NotifyObjectChanged(this);
    else
        ReleaseResources();
}

void TDrawObject::NotifyChanged()
{
    if (m_card)
        m_card->NotifyObjectChanged(this);
}

bool TDrawObject::EditProperties()
{
    if (!HasPropertyDialog())
        return false;
    // Holding a shared_ptr here keeps the editor alive until the edit ends, even if the registry's
    // editor is replaced meanwhile.
    const std::shared_ptr<I_DrawObjPropertyEditor> editor = DrawObjManager().PropertyEditor;
    return editor ? editor->EditObject(*this) : false;
}

void TDrawObject::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    LoadBaseRecord(stream, shared);
}

// Expects the class id to have been read already; the stream stands at the version word, and the
// properties follow in published order.
void TDrawObject::LoadBaseRecord(TStream& stream, TRecordSharedList& shared)
{
    ReadRecordVersion(stream);
    for (TObjProperty* property : PublishedProperties())
        property->LoadFromStream(stream, shared);
}

void TDrawObject::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    SaveBaseRecord(stream, shared);
}

void TDrawObject::SaveBaseRecord(TStream& stream, TRecordSharedList& shared) const
{
    // The id is looked up before anything is written, so an unregistered kind throws without
    // leaving part of its record in the stream.
    WriteWord(stream, static_cast<uint16_t>(DrawObjManager().IndexOfClass(ClassType())));
    WriteWord(stream, 0);
    for (const TObjProperty* property : PublishedProperties())
        property->SaveToStream(stream, shared);
}

void TDrawObject::ReleaseResources()
{
    for (TObjProperty* property : PublishedProperties())
        property->ReleaseResources();
}

void TDrawObject::PrintOn(I_GraphicsCanvas&, const TFloatPoint&, TDrawingContext&)
{
    throw Exception("TDrawObject.PrintOn Called !!!");
}

bool TDrawObject::ContainsPoint(const TCoordSystem& system, const TPoint& point) const
{
    const TRect box = GetBoundingBox(system);
    // Left and top belong to the box, right and bottom do not: a box from 10 to 20 contains 10 but
    // not 20.
    return point.X >= box.Left && point.X < box.Right && point.Y >= box.Top && point.Y < box.Bottom;
}

bool TDrawObject::IsInsideRect(const TCoordSystem& system, const TRect& rect) const
{
    const TRect box = GetBoundingBox(system);
    // A box that touches the edges of the rectangle still counts as inside.
    return box.Left >= rect.Left && box.Top >= rect.Top && box.Right <= rect.Right &&
           box.Bottom <= rect.Bottom;
}

bool TDrawObject::IntersectsRect(const TCoordSystem& system, const TRect& rect) const
{
    const TRect box = GetBoundingBox(system);
    // Sharing only an edge is no intersection: 0..10 and 10..20 do not meet.
    return box.Left < rect.Right && box.Right > rect.Left && box.Top < rect.Bottom &&
           box.Bottom > rect.Top;
}

TRect TDrawObject::GetCoordBox() const
{
    throw EDrawObjectException("TDrawObject.GetCoordBox");
}

void TDrawObject::DrawGhost(const TCoordSystem&, TCanvas&, const TPoint&)
{
    throw Exception("TDrawObject.DrawGhost Called !!!");
}

void TDrawObject::MoveBy(const TPoint&)
{
    throw EDrawObjectException("TDrawObject.MoveBy");
}

void TDrawObject::AdjustInCard(TCardObject* card)
{
    // The message names the line object: it is the text the program has always shown.
    if (!card)
        throw EDrawObjectException("TDrawLine.AdjustInCard");
    const TLabelGeometry geometry = card->GetGeometry();
    const TRect box = GetCoordBox();
    // Answers the shift for one axis: first back from the far edge, then never past 0, so the near
    // edge wins for an object larger than the card. With size 100, 90..120 gives -20 and ends at
    // 70..100; 10..130 first gives -30, which would put the near edge at -20, so the shift becomes
    // -10 and the object ends at 0..120.
    auto shift = [](int32_t low, int32_t high, int32_t size) {
        int64_t d = 0;
        if (size < high)
            d = static_cast<int64_t>(size) - high;
        if (low + d < 0)
            d = -static_cast<int64_t>(low);
        return ClampToInt32(d);
    };
    const int32_t dx = shift(box.Left, box.Right, geometry.Width);
    const int32_t dy = shift(box.Top, box.Bottom, geometry.Height);
    // An object that has to be shifted loses its lock; one that already fits keeps it.
    if (dx != 0 || dy != 0)
        Flags().Locked = false;
    MoveBy({dx, dy});
}

void TDrawObject::ScaleBy(const TPoint& origin, long double factor)
{
    const TRect box = GetCoordBox();
    // Scales about zero and then adds the origin as an offset. With factor 1.5 and origin 10, a
    // box from 20 to 40 becomes 40 to 70, so ResizeBy gets +20 and +30. Edges are rounded rather
    // than sizes, so objects that share an edge still share it afterwards.
    auto scaled = [factor](int32_t v, int32_t o) {
        return ClampToInt32(Round(factor * v) + o);
    };
    const int32_t l = scaled(box.Left, origin.X);
    const int32_t t = scaled(box.Top, origin.Y);
    const int32_t r = scaled(box.Right, origin.X);
    const int32_t b = scaled(box.Bottom, origin.Y);
    ResizeBy(l - box.Left, t - box.Top, r - box.Right, b - box.Bottom, factor);
}

// A kind that does not override this is left unchanged by ScaleBy too.
void TDrawObject::ResizeBy(int32_t, int32_t, int32_t, int32_t, long double) {}

std::unique_ptr<TColorUndoInfo> TDrawObject::SetFillColor(TColor, TGradientKind, TFillTarget)
{
    // Null means that there is nothing to undo; RestoreFillColor below ignores what it is given.
    return nullptr;
}

void TDrawObject::RestoreFillColor(TColorUndoInfo*, TFillTarget) {}

void TDrawObject::BeginInPlaceEdit(TCardEditor&)
{
    throw EAbstractError("Abstract Error");
}

// Properties are matched by class name, not by position, so the source may be of another kind as
// long as it has every property of this object; its extra ones are ignored. A missing one throws,
// and the properties assigned before it keep their new values.
void TDrawObject::Assign(const TDrawObject& source, bool editableOnly)
{
    for (TObjProperty* property : PublishedProperties()) {
        TObjProperty* from = GetPropertyByClassName(source, property->ClassName());
        if (!from)
            throw EDrawObjectException("TDrawObject.Assign");
        // With editableOnly, properties that the source marks as not editable keep the value they
        // have here.
        if (editableOnly && !from->IsEditable())
            continue;
        property->Assign(*from);
    }
}

void TDrawObject::GetDataFlavors(TDataFlavorList&) const {}

void TDrawObject::SetFlavorObject(const TDataFlavor&, std::unique_ptr<TFlavorObject>&)
{
    throw EDrawObjectException(Sjis("データフレーバオブジェクトを設定できません"));
}

TFlavorObject* TDrawObject::GetFlavorObject(const TDataFlavor&, bool&)
{
    throw EDrawObjectException(Sjis("データフレーバオブジェクトを取得できません"));
}

// --- free functions

std::unique_ptr<TDrawObject> CreateDrawObject(const TDrawObjClass& cls)
{
    std::unique_ptr<TDrawObject> object(cls.Construct());
    // Registered kinds start with the user-changeable defaults, of which only the editable
    // properties are taken. A class that is not registered has no defaults and keeps its
    // constructor's values.
    if (const TDrawObject* defaults = DrawObjManager().GetDefaultObject(cls))
        object->Assign(*defaults, true);
    return object;
}

std::unique_ptr<TDrawObject> CloneDrawObject(const TDrawObject& object)
{
    std::unique_ptr<TDrawObject> copy = object.Create();
    // All properties are copied, not just the editable ones, so nothing remains of the defaults
    // that Create applied.
    copy->Assign(object, false);
    return copy;
}

std::unique_ptr<TDrawObject> ReadDrawObject(TStream& stream, TRecordSharedList& shared)
{
    const int32_t id = ReadWord(stream);
    // An id from the stream that is out of range or has no registered class throws EListError
    // before any object is made.
    const TDrawObjClass& cls = DrawObjManager().ClassByIndex(id);
    std::unique_ptr<TDrawObject> object = CreateDrawObject(cls);
    object->LoadFromStream(stream, shared);
    return object;
}

// Answers the first match, so a kind should publish at most one property of each class; a second
// would never be found by Assign.
TObjProperty* GetPropertyByClassName(const TDrawObject& object, const AnsiString& className)
{
    for (TObjProperty* property : object.PublishedProperties()) {
        if (className == property->ClassName())
            return property;
    }
    return nullptr;
}

// --- TDrawObjList

TDrawObject* TDrawObjList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return m_items[static_cast<size_t>(index)];
}

// The list does not own its objects: the one replaced here, like one removed by Delete, is not
// freed.
void TDrawObjList::SetItem(int index, TDrawObject* object)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    m_items[static_cast<size_t>(index)] = object;
}

void TDrawObjList::Insert(int index, TDrawObject* object)
{
    // An index equal to Count is allowed and appends.
    if (index < 0 || index > Count())
        ListIndexError(index);
    m_items.insert(m_items.begin() + index, object);
}

void TDrawObjList::Delete(int index)
{
    if (index < 0 || index >= Count())
        ListIndexError(index);
    m_items.erase(m_items.begin() + index);
}

int TDrawObjList::IndexOf(const TDrawObject* object) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

TRect TDrawObjList::GetCoordBox() const
{
    // An empty list has no box to start the union from, so it throws instead of answering an empty
    // rectangle.
    if (m_items.empty())
        throw Exception("TDrawObjList.GetCoordBox");
    TRect box = m_items.front()->GetCoordBox();
    for (size_t i = 1; i < m_items.size(); ++i)
        ExtendRect(box, m_items[i]->GetCoordBox());
    return box;
}

// --- TDrawObjManager

TDrawObjManager::TDrawObjManager() : m_slots(DrawObjClassIdCount) {}

TDrawObjManager::~TDrawObjManager() = default;

void TDrawObjManager::RegisterClass(TDrawObjClassId id, const TDrawObjClass& cls)
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= Count())
        ListIndexError(index);
    TSlot& slot = m_slots[static_cast<size_t>(index)];
    // Refuses both a second class for one id and a second id for one class; otherwise the id
    // written for a class would be ambiguous.
    if (slot.Class || FindClass(cls) >= 0)
        throw Exception("Double Initialization");
    // Made before the class is registered: both carry the constructor's built-in values.
    std::unique_ptr<TDrawObject> initial(cls.Construct());
    std::unique_ptr<TDrawObject> defaults(cls.Construct());
    defaults->Assign(*initial, true);
    // The slot is filled only after both objects exist, so a constructor that throws leaves it
    // free. The descriptor's address is kept, so it must outlive the registry.
    slot.Initial = std::move(initial);
    slot.Defaults = std::move(defaults);
    slot.Class = &cls;
}

int TDrawObjManager::FindClass(const TDrawObjClass& cls) const
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].Class == &cls)
            return static_cast<int>(i);
    }
    return -1;
}

int TDrawObjManager::IndexOfClass(const TDrawObjClass& cls) const
{
    const int index = FindClass(cls);
    if (index < 0)
        throw Exception(Sjis("認識できないオブジェクトです"));
    return index;
}

// Tells a free slot from a bad index no further: both raise the same EListError.
const TDrawObjClass& TDrawObjManager::ClassByIndex(int id) const
{
    if (id < 0 || id >= Count() || !m_slots[static_cast<size_t>(id)].Class)
        ListIndexError(id);
    return *m_slots[static_cast<size_t>(id)].Class;
}

const AnsiString& TDrawObjManager::GetDisplayName(const TDrawObjClass& cls) const
{
    return DrawObjClassDisplayName(static_cast<TDrawObjClassId>(IndexOfClass(cls)));
}

// The initial object is handed out as const and keeps the built-in values, whereas changing the
// object from GetDefaultObject changes what CreateDrawObject makes from then on. Both answer null
// for an unregistered class.
const TDrawObject* TDrawObjManager::GetInitialObject(const TDrawObjClass& cls) const
{
    const int index = FindClass(cls);
    return index < 0 ? nullptr : m_slots[static_cast<size_t>(index)].Initial.get();
}

TDrawObject* TDrawObjManager::GetDefaultObject(const TDrawObjClass& cls) const
{
    const int index = FindClass(cls);
    return index < 0 ? nullptr : m_slots[static_cast<size_t>(index)].Defaults.get();
}

// Exchanges the contents, not the registries themselves, so references from DrawObjManager() stay
// valid and see the other set of kinds.
void TDrawObjManager::Swap(TDrawObjManager& other) noexcept
{
    m_slots.swap(other.m_slots);
    PropertyEditor.swap(other.PropertyEditor);
}

TDrawObjManager& DrawObjManager()
{
    static TDrawObjManager manager;
    return manager;
}

AnsiString DrawObjectKindName(const TDrawObject& object)
{
    // An unregistered kind makes the lookup throw; a general word for an object is answered
    // instead, so that callers get a name to show.
    try {
        return DrawObjManager().GetDisplayName(object.ClassType());
    } catch (const Exception&) {
        return Sjis("オブジェクト");
    }
}

const AnsiString& DrawObjClassDisplayName(TDrawObjClassId id)
{
    // Indexed by the class id, so the order must follow TDrawObjClassId. Kinds have a name here
    // whether or not they are registered.
    static const AnsiString names[DrawObjClassIdCount] = {
        Sjis("グループ"),   Sjis("線"),           Sjis("文字"),           Sjis("四角形"),
        Sjis("楕円"),       Sjis("画像"),         Sjis("OLE"),            Sjis("ナンバリング"),
        Sjis("差込文字"),   Sjis("バーコード"),   Sjis("差込バーコード"), Sjis("差込画像"),
        Sjis("扇状文字"),   Sjis("表枠"),         Sjis("差込扇状文字"),   Sjis("登録図形"),
    };
    const int index = static_cast<int>(id);
    if (index < 0 || index >= DrawObjClassIdCount)
        ListIndexError(index);
    return names[index];
}
