#pragma once
// Object modifiers: the grab handles of one selected object and the gesture that starts when
// one of them is pressed. The model describes the handles (place, state, cursor); the face
// editor draws them and hands the presses on them to the modifier. With several
// objects selected, the multi-object modifier drives every selected modifier at once
// through the scaling and result steps below.

#include "document/ObjectGesture.h"
#include "foundation/Coordinate.h"

#include <cstdint>
#include <memory>
#include <vector>

// Disabled handles are drawn grey, active ones black (they show their cursor and can be
// pressed), locked ones red (default cursor, presses are ignored).
enum class THandleState : uint8_t { Disabled, Active, Locked };
enum class THandleCursor : uint8_t { Default, SizeNWSE, SizeNS, SizeNESW, SizeWE };

struct TGrabHandleInfo {
    TPoint Center; // pixels in the editor
    THandleState State = THandleState::Active;
    THandleCursor Cursor = THandleCursor::Default;
};

// Edges of a box a handle moves.
enum TEdgeBits : int { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };

// The eight handles of a box, clockwise from the top-left corner: which edges each moves,
// its cursor, and its place on a pixel box (the middles with integer halves).
int EightHandleEdges(int handle);
THandleCursor EightHandleCursor(int handle);
TPoint EightHandlePlace(int handle, const TRect& box);

// One axis of the multi-object resize: coordinates scale about a fixed anchor by the factor
// that brings the leader's dragged edge (at Edge) to the pointer (at Target). An inactive
// axis, or one whose dragged edge lies on the anchor, keeps every coordinate.
struct TAxisScale {
    bool Active = false;
    int32_t Anchor = 0;
    int32_t Edge = 0;
    int32_t Target = 0;
    int32_t Map(int32_t value) const;
};

struct TBoxScale {
    TAxisScale X;
    TAxisScale Y;
    TPoint Map(const TPoint& point) const { return {X.Map(point.X), Y.Map(point.Y)}; }
};

// The new property objects of a resize, each for its object, as one undoable change takes
// them.
struct TPropertyChanges {
    std::vector<TDrawObject*> Objects;
    std::vector<std::unique_ptr<TObjProperty>> Properties;
    void Add(TDrawObject& object, std::unique_ptr<TObjProperty> property);
    bool Empty() const { return Objects.empty(); }
    // Performs them on the face of the first object as one step; nothing without a face.
    void Perform() const;
};

class TObjectModifier : public TObjectGesture {
public:
    TObjectModifier(I_ObjectGestureSite& site, TDrawObject& object, int handleCount);

    TDrawObject& Object() const { return m_object; }
    int HandleCount() const { return static_cast<int>(m_handles.size()); }
    const TGrabHandleInfo& Handle(int index) const;
    // The handle last entered or pressed; -1 before any.
    int CurrentHandle() const { return m_currentHandle; }

    // The pointer entered a handle while no press is in progress.
    void EnterHandle(int index);
    // A press on an active handle: it becomes current and the gesture starts there.
    bool PressHandle(int index, const TGesturePoint& point, bool shift);

    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);

    // Gives every handle its state (locked objects: all locked) and its place.
    virtual void UpdateHandles();
    virtual void HandleEntered() {}

    // The edges the dragged handle moves, for the multi-object resize (selectionBox: the
    // union of the selected objects' boxes in 1/100 mm).
    virtual int DraggedEdges(const TRect& selectionBox) const;
    // Takes the object's geometry mapped by the multi-object resize as its working state.
    virtual void TakeScaledGeometry(const TBoxScale& scale) = 0;
    // Adds the new property objects that the working state stands for.
    virtual void CollectChanges(TPropertyChanges& changes) const = 0;

protected:
    void SetHandleCenter(int index, const TPoint& center) { m_handles.at(static_cast<size_t>(index)).Center = center; }
    void SetHandleCursor(int index, THandleCursor cursor) { m_handles.at(static_cast<size_t>(index)).Cursor = cursor; }
    // For modifiers of eight handles on a box: the cursors of the handles, their places on a
    // pixel box, and the ruler markers on the edges of box (1/100 mm) the current handle drags.
    void SetEightHandleCursors();
    void PlaceEightHandles(const TRect& pixelBox);
    void ShowEightHandleMarkers(const TCoordRect& box) const;

private:
    TDrawObject& m_object;
    std::vector<TGrabHandleInfo> m_handles;
    int m_currentHandle = -1;
    bool m_multiSelect = false;
};

// The modifier class a drawing-object class names for its grab handles.
struct TDrawObjModifierClass {
    const char* Name;
    std::unique_ptr<TObjectModifier> (*Create)(I_ObjectGestureSite& site, TDrawObject& object);
};

// Declares the class reference of a modifier class; RM_OBJECT_MODIFIER_CLASS_IMPL goes in its
// .cpp with the object class its constructor takes.
#define RM_OBJECT_MODIFIER_CLASS(Name) \
public:                                \
    static const TDrawObjModifierClass& ClassInfo();

#define RM_OBJECT_MODIFIER_CLASS_IMPL(Name, ObjectClass)                                             \
    const TDrawObjModifierClass& Name::ClassInfo()                                                   \
    {                                                                                                \
        static const TDrawObjModifierClass cls{                                                      \
            #Name, [](I_ObjectGestureSite& site, TDrawObject& object) -> std::unique_ptr<TObjectModifier> { \
                return std::make_unique<Name>(site, static_cast<ObjectClass&>(object));              \
            }};                                                                                      \
        return cls;                                                                                  \
    }

// A new modifier of the class the object names; none for kinds without handles.
std::unique_ptr<TObjectModifier> CreateModifierFor(I_ObjectGestureSite& site, TDrawObject& object);
