/*
 * Implements the group object, which owns its children and answers for them as one object. Boxes
 * are unions of the children's boxes, while moves, scaling, printing and colour changes are passed
 * down the tree. Saving and loading recurse through nested groups until MaxDepth, where both sides
 * flatten what lies deeper into the group at that level. Fill colour changes walk the non-group
 * descendants in a fixed order, and undo relies on meeting them in that same order again.
 */
#include "document/DrawGroup.h"

#include "foundation/BinaryRecords.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <typeinfo>

namespace {

// How deep the group being read is nested; groups from files or the clipboard are outside
// bytes, and a deep enough nest would otherwise exhaust the stack.
thread_local int t_readDepth = 0;

// Counts one level for as long as a group is being read. The destructor also runs when a broken
// record throws, so a failed read does not leave the thread's depth too high for the next one. A
// copy would count down twice for one count up, hence the deleted copy operations.
struct TReadDepthGuard {
    TReadDepthGuard() { ++t_readDepth; }
    ~TReadDepthGuard() { --t_readDepth; }
    TReadDepthGuard(const TReadDepthGuard&) = delete;
    TReadDepthGuard& operator=(const TReadDepthGuard&) = delete;
};


// Gathers the non-group descendants depth first, in child order; the groups themselves are left
// out. SaveAtDepth uses the same walk to flatten groups that lie too deep.
void CollectFillTargets(const TDrawObjList& children, std::vector<TDrawObject*>& targets)
{
    for (TDrawObject* child : children) {
        if (auto* group = dynamic_cast<TDrawGroup*>(child))
            CollectFillTargets(group->Children(), targets);
        else
            targets.push_back(child);
    }
}

} // namespace

RM_DRAW_OBJECT_CLASS_IMPL(TDrawGroup)

TDrawGroup::TDrawGroup() = default;

TDrawGroup::~TDrawGroup()
{
    FreeChildren();
}

void TDrawGroup::FreeChildren()
{
    for (TDrawObject* child : m_children)
        delete child;
    m_children.Clear();
}

void TDrawGroup::AddChild(std::unique_ptr<TDrawObject> child)
{
    // Released only after the list holds the pointer: should Add throw, the unique_ptr still frees
    // the child.
    m_children.Add(child.get());
    child.release();
}

void TDrawGroup::AddChild(TDrawObject* child)
{
    m_children.Add(child);
}

TRect TDrawGroup::GetBoundingBox(const TCoordSystem& system) const
{
    if (m_children.Empty())
        return {};
    // Seeded with a real child's box, so that a default rectangle at the origin does not get into
    // the union.
    TRect box = m_children[0]->GetBoundingBox(system);
    for (int i = 1; i < m_children.Count(); ++i)
        ExtendRect(box, m_children[i]->GetBoundingBox(system));
    return box;
}

TRect TDrawGroup::GetRedrawBox(const TCoordSystem& system) const
{
    if (m_children.Empty())
        return {};
    TRect box = m_children[0]->GetRedrawBox(system);
    for (int i = 1; i < m_children.Count(); ++i)
        ExtendRect(box, m_children[i]->GetRedrawBox(system));
    return box;
}

void TDrawGroup::SetCard(TCardObject* card)
{
    // With a null card the base call already reaches the children through the virtual
    // ReleaseResources, and the loop below releases them again, so releasing must tolerate being
    // repeated.
    TDrawObject::SetCard(card);
    for (TDrawObject* child : m_children)
        child->SetCard(card);
}

void TDrawGroup::ReleaseResources()
{
    TDrawObject::ReleaseResources();
    for (TDrawObject* child : m_children)
        child->ReleaseResources();
}

void TDrawGroup::Assign(const TDrawObject& source, bool editableOnly)
{
    const auto* group = dynamic_cast<const TDrawGroup*>(&source);
    if (!group)
        throw EInvalidCast("Invalid class typecast");
    TDrawObject::Assign(source, editableOnly);
    // Build the copies first, so that a failing child leaves this group as it was.
    std::vector<std::unique_ptr<TDrawObject>> copies;
    for (const TDrawObject* child : group->m_children) {
        // Create makes an object of the child's own kind, and for a nested group Assign recurses,
        // so the whole tree is copied and no child is shared with the source.
        std::unique_ptr<TDrawObject> copy = child->Create();
        copy->Assign(*child, editableOnly);
        copies.push_back(std::move(copy));
    }
    FreeChildren();
    for (auto& copy : copies)
        AddChild(std::move(copy));
}

// A group counts one more than its deepest child: a rectangle gives 0, a group of rectangles 1, a
// group holding that group 2. An empty group gives 1.
int TDrawGroup::DepthOf(const TDrawObject& object)
{
    const auto* group = dynamic_cast<const TDrawGroup*>(&object);
    if (!group)
        return 0;
    int deepest = 0;
    for (const TDrawObject* child : group->m_children)
        deepest = std::max(deepest, DepthOf(*child));
    return deepest + 1;
}

void TDrawGroup::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    SaveAtDepth(stream, shared, 1);
}

void TDrawGroup::SaveAtDepth(TStream& stream, TRecordSharedList& shared, int depth) const
{
    std::vector<TDrawObject*> members(m_children.begin(), m_children.end());
    // At the limit the nested groups are replaced by their non-group descendants, so the loop
    // below meets no further group and the recursion ends.
    if (depth >= MaxDepth) {
        members.clear();
        CollectFillTargets(m_children, members);
    }
    SaveBaseRecord(stream, shared);
    WriteWord(stream, 0);
    // The count is stored in 16 bits; a larger one would be cut off and the reader would lose its
    // place in the stream.
    if (members.size() > 0xFFFF)
        throw EDataFileException();
    WriteWord(stream, static_cast<uint16_t>(members.size()));
    for (const TDrawObject* member : members) {
        if (const auto* group = dynamic_cast<const TDrawGroup*>(member))
            group->SaveAtDepth(stream, shared, depth + 1);
        else
            member->SaveToStream(stream, shared);
    }
}

// Reads what SaveAtDepth writes before the members, except for the leading class id, which the
// caller has already consumed to choose the class.
int32_t TDrawGroup::LoadHead(TStream& stream, TRecordSharedList& shared)
{
    LoadBaseRecord(stream, shared);
    ReadRecordVersion(stream);
    const int32_t count = ReadWord(stream);
    // An empty group cannot be made in the editor and breaks every later box query; a count
    // beyond the bytes left is a broken record.
    if (count <= 0 || count * MinObjectRecordSize > stream.Remaining())
        throw EDataFileException();
    return count;
}

void TDrawGroup::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    TReadDepthGuard depth;
    const int32_t count = LoadHead(stream, shared);
    std::vector<std::unique_ptr<TDrawObject>> children;
    // The guard has already counted this group, so the outermost one reads at depth 1, matching
    // the depth SaveToStream starts with.
    if (t_readDepth >= MaxDepth) {
        LoadMembersFlat(stream, shared, count, children);
    } else {
        for (int32_t i = 0; i < count; ++i)
            children.push_back(ReadDrawObject(stream, shared));
    }
    // The old children go only once all the new ones have been read; a read that throws leaves
    // them in place.
    FreeChildren();
    for (auto& child : children)
        AddChild(std::move(child));
}

void TDrawGroup::LoadMembersFlat(TStream& stream, TRecordSharedList& shared, int32_t count,
                                 std::vector<std::unique_ptr<TDrawObject>>& members)
{
    // The members still to read of each group open beneath this one.
    std::vector<int32_t> left{count};
    // Example: for a rectangle and a group of three lines, left runs {2}, {1} after the rectangle,
    // {0, 3} once the group's head is read, then {0, 0}, and both entries are popped. The result
    // is four members in stream order.
    while (!left.empty()) {
        if (left.back() == 0) {
            left.pop_back();
            continue;
        }
        // Counted before the member is read, while the back entry is still the one of its parent;
        // a nested group pushes its own entry on top.
        --left.back();
        std::unique_ptr<TDrawObject> object = CreateDrawObject(DrawObjManager().ClassByIndex(ReadWord(stream)));
        if (auto* group = dynamic_cast<TDrawGroup*>(object.get())) {
            // The nested group object serves only to read its head and is then dropped; its
            // members follow in the stream and are collected as members of this group.
            left.push_back(group->LoadHead(stream, shared));
            continue;
        }
        object->LoadFromStream(stream, shared);
        members.push_back(std::move(object));
    }
}

void TDrawGroup::MoveBy(const TPoint& delta)
{
    for (TDrawObject* child : m_children)
        child->MoveBy(delta);
}

void TDrawGroup::ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor)
{
    for (TDrawObject* child : m_children)
        child->ResizeBy(left, top, right, bottom, factor);
}

// Each child works out its edges from its own box. The base version would hand the edge shifts of
// the whole group's box to every child, which is wrong for a child that does not fill that box.
void TDrawGroup::ScaleBy(const TPoint& origin, long double factor)
{
    for (TDrawObject* child : m_children)
        child->ScaleBy(origin, factor);
}

void TDrawGroup::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    // Index 0 is topmost, so printing runs from the last child to the first and later ones cover
    // earlier ones.
    for (int i = m_children.Count() - 1; i >= 0; --i)
        m_children[i]->PrintOn(canvas, origin, context);
}

// Only the children are hit; a point in a gap between them misses, although it lies in the group's
// bounding box.
bool TDrawGroup::ContainsPoint(const TCoordSystem& system, const TPoint& point) const
{
    for (const TDrawObject* child : m_children) {
        if (child->ContainsPoint(system, point))
            return true;
    }
    return false;
}

TRect TDrawGroup::GetCoordBox() const
{
    TRect box = m_children.GetItem(0)->GetCoordBox();
    for (int i = 1; i < m_children.Count(); ++i)
        ExtendRect(box, m_children[i]->GetCoordBox());
    return box;
}

void TDrawGroup::DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset)
{
    for (TDrawObject* child : m_children)
        child->DrawGhost(system, canvas, offset);
}

void TDrawGroup::AdjustInCard(TCardObject* card)
{
    // The group first moves as a whole, then each child on its own. Only a group larger than the
    // card changes its layout: on a width of 100, children at 0..50 and 80..130 stay put in the
    // first step, then the second child moves to 50..100.
    TDrawObject::AdjustInCard(card);
    for (TDrawObject* child : m_children)
        child->AdjustInCard(card);
}

std::unique_ptr<TColorUndoInfo> TDrawGroup::SetFillColor(TColor color, TGradientKind gradient,
                                                          TFillTarget target)
{
    auto list = std::make_unique<TGroupFillColorUndoInfoList>();
    std::vector<TDrawObject*> targets;
    CollectFillTargets(m_children, targets);
    // An object without a fill may answer null, and that entry is kept, so that index i in Items
    // stays the i-th object of the walk.
    for (TDrawObject* object : targets)
        list->Items.push_back(object->SetFillColor(color, gradient, target));
    return list;
}

void TDrawGroup::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    auto* list = dynamic_cast<TGroupFillColorUndoInfoList*>(info);
    if (!list)
        return;
    std::vector<TDrawObject*> targets;
    CollectFillTargets(m_children, targets);
    // Entries and objects are paired by position alone, so the children must be in the order they
    // had when the colour was set. The smaller count keeps the loop inside both lists.
    const size_t n = std::min(targets.size(), list->Items.size());
    for (size_t i = 0; i < n; ++i)
        targets[i]->RestoreFillColor(list->Items[i].get(), target);
}
