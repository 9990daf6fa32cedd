/*
 * Holds the common part of object modifiers: the layout of eight grab handles, the scaling of one
 * axis, the collection of property changes, and the handling of handle presses and states.
 * Pressing a handle makes it current before the gesture starts, and the edges dragged later are
 * looked up from that index. Collected changes reach the card in one call.
 */
#include "document/ObjectModifier.h"

#include "document/CardObject.h"
#include "document/DrawObject.h"
#include "platform/Rounding.h"

#include <array>

namespace {

struct TEightHandle {
    int Edges;
    THandleCursor Cursor;
};

// The index is the handle number, clockwise from the top left corner. Edges, cursor and place are
// all derived from this table, so reordering it renumbers the handles.
constexpr std::array<TEightHandle, 8> kEightHandles{{
    {ebLeft | ebTop, THandleCursor::SizeNWSE},
    {ebTop, THandleCursor::SizeNS},
    {ebTop | ebRight, THandleCursor::SizeNESW},
    {ebRight, THandleCursor::SizeWE},
    {ebRight | ebBottom, THandleCursor::SizeNWSE},
    {ebBottom, THandleCursor::SizeNS},
    {ebLeft | ebBottom, THandleCursor::SizeNESW},
    {ebLeft, THandleCursor::SizeWE},
}};

} // namespace

int EightHandleEdges(int handle)
{
    // An unknown handle drags no edge.
    return handle >= 0 && handle < 8 ? kEightHandles[static_cast<size_t>(handle)].Edges : 0;
}

THandleCursor EightHandleCursor(int handle)
{
    return handle >= 0 && handle < 8 ? kEightHandles[static_cast<size_t>(handle)].Cursor : THandleCursor::Default;
}

TPoint EightHandlePlace(int handle, const TRect& box)
{
    const int32_t mx = box.Left + box.Width() / 2;
    const int32_t my = box.Top + box.Height() / 2;
    const int edges = EightHandleEdges(handle);
    // An axis without a dragged edge uses the middle, so side handles sit halfway along their side
    // and an unknown handle falls on the centre.
    const int32_t x = (edges & ebLeft) ? box.Left : (edges & ebRight) ? box.Right : mx;
    const int32_t y = (edges & ebTop) ? box.Top : (edges & ebBottom) ? box.Bottom : my;
    return {x, y};
}

int32_t TAxisScale::Map(int32_t value) const
{
    // With the edge on the anchor the factor would divide by zero, so values stay as they are.
    if (!Active || Edge == Anchor)
        return value;
    // The anchor maps to itself and the edge to the target. With anchor 100, edge 200 and target
    // 250, the value 150 becomes 150 * 50 / 100 + 100 = 175. A target beyond the anchor mirrors:
    // target 50 gives 75. Differences are taken in 64 bits to avoid overflow.
    const long double scaled = static_cast<long double>(static_cast<int64_t>(Target) - Anchor) *
                               (static_cast<int64_t>(value) - Anchor) / (static_cast<int64_t>(Edge) - Anchor);
    return ClampToInt32(Round(scaled + Anchor));
}

void TPropertyChanges::Add(TDrawObject& object, std::unique_ptr<TObjProperty> property)
{
    // Both lists grow together, so index i pairs an object with its new property. The property is
    // owned here, the object is not.
    Objects.push_back(&object);
    Properties.push_back(std::move(property));
}

void TPropertyChanges::Perform() const
{
    if (Objects.empty())
        return;
    // The first object's card receives all the changes; without a card nothing is performed.
    TCardObject* card = Objects.front()->GetCard();
    if (!card)
        return;
    TDrawObjList list;
    std::vector<const TObjProperty*> properties;
    for (size_t i = 0; i < Objects.size(); ++i) {
        list.Add(Objects[i]);
        // Only borrowed pointers are passed on; Properties keeps ownership during the call.
        properties.push_back(Properties[i].get());
    }
    card->SameChangeProperties(list, properties);
}

// --- TObjectModifier

TObjectModifier::TObjectModifier(I_ObjectGestureSite& site, TDrawObject& object, int handleCount)
    : TObjectGesture(site), m_object(object), m_handles(static_cast<size_t>(handleCount))
{
}

const TGrabHandleInfo& TObjectModifier::Handle(int index) const
{
    // A negative index turns into a huge unsigned one, so at() raises std::out_of_range for it
    // too.
    return m_handles.at(static_cast<size_t>(index));
}

void TObjectModifier::EnterHandle(int index)
{
    if (index < 0 || index >= HandleCount())
        return;
    // Set before the call so that HandleEntered finds the new handle as the current one.
    m_currentHandle = index;
    HandleEntered();
}

bool TObjectModifier::PressHandle(int index, const TGesturePoint& point, bool shift)
{
    // Handles of a locked object are not Active, so a press on them is refused before the current
    // handle changes.
    if (index < 0 || index >= HandleCount() || Handle(index).State != THandleState::Active)
        return false;
    m_currentHandle = index;
    return MouseDown(point, shift);
}

void TObjectModifier::SetMultiSelect(bool multiSelect)
{
    if (m_multiSelect == multiSelect)
        return;
    m_multiSelect = multiSelect;
    UpdateHandles();
}

void TObjectModifier::UpdateHandles()
{
    // The lock is read only when this runs, and all handles then get the same state.
    const THandleState state = m_object.Flags().Locked ? THandleState::Locked : THandleState::Active;
    for (TGrabHandleInfo& handle : m_handles)
        handle.State = state;
}

void TObjectModifier::SetEightHandleCursors()
{
    for (int i = 0; i < 8; ++i)
        SetHandleCursor(i, EightHandleCursor(i));
}

void TObjectModifier::PlaceEightHandles(const TRect& pixelBox)
{
    for (int i = 0; i < 8; ++i)
        SetHandleCenter(i, EightHandlePlace(i, pixelBox));
}

void TObjectModifier::ShowEightHandleMarkers(const TCoordRect& box) const
{
    // A corner marks both rulers, a side handle only its own axis. The unmarked coordinate of the
    // point is not meaningful, and a handle without edges shows nothing.
    const int edges = EightHandleEdges(CurrentHandle());
    TPoint at;
    int markers = rmNone;
    if (edges & (ebLeft | ebRight)) {
        at.X = (edges & ebLeft) ? box.Left() : box.Right();
        markers |= rmX;
    }
    if (edges & (ebTop | ebBottom)) {
        at.Y = (edges & ebTop) ? box.Top() : box.Bottom();
        markers |= rmY;
    }
    if (markers != rmNone)
        Site.ShowRulerMarkers(at, static_cast<TRulerMarkers>(markers));
}

int TObjectModifier::DraggedEdges(const TRect&) const
{
    // In the eight-handle layout the edges depend on the handle alone, so the selection box is
    // ignored.
    return EightHandleEdges(m_currentHandle);
}

std::unique_ptr<TObjectModifier> CreateModifierFor(I_ObjectGestureSite& site, TDrawObject& object)
{
    const TDrawObjModifierClass* cls = object.ModifierClass();
    // An object without a modifier class yields null, which the caller must expect.
    return cls ? cls->Create(site, object) : nullptr;
}
