#pragma once
// A group holds other objects (index 0 topmost) and forwards every geometric operation to
// them. It publishes no property of its own: its record is the flag property, then the
// children.

#include "document/DrawObject.h"

// The undo information of one group colour change: one entry per non-group descendant, in
// walk order (entries may be none).
class TGroupFillColorUndoInfoList : public TColorUndoInfo {
public:
    std::vector<std::unique_ptr<TColorUndoInfo>> Items;
};

class TDrawGroup : public TDrawObject {
    RM_DRAW_OBJECT_CLASS(TDrawGroup)
public:
    TDrawGroup();
    ~TDrawGroup() override;

    const TDrawObjList& Children() const { return m_children; }
    // The group takes ownership.
    void AddChild(std::unique_ptr<TDrawObject> child);
    void AddChild(TDrawObject* child);
    // Empties the list without freeing (the children now belong to the caller).
    void ClearChildren() { m_children.Clear(); }

    TRect GetBoundingBox(const TCoordSystem& system) const override;
    TRect GetRedrawBox(const TCoordSystem& system) const override;
    void SetCard(TCardObject* card) override;
    void Assign(const TDrawObject& source, bool editableOnly) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    void MoveBy(const TPoint& delta) override;
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    bool ContainsPoint(const TCoordSystem& system, const TPoint& point) const override;
    // Union of the children's boxes; a group without children raises EListError.
    TRect GetCoordBox() const override;
    void DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset) override;
    bool HasPropertyDialog() const override { return false; }
    void AdjustInCard(TCardObject* card) override;
    const TDrawObjModifierClass* ModifierClass() const override { return GroupModifierClass; }
    // Answers a TGroupFillColorUndoInfoList.
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient,
                                                     TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;
    void ScaleBy(const TPoint& origin, long double factor) override;
    void ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor) override;
    void ReleaseResources() override;

    // The deepest nesting of groups: the editor groups no deeper, and the writer and the reader
    // take the members of deeper groups into the group at this depth, so nothing is lost.
    static constexpr int MaxDepth = 32;
    // How many groups deep the object's deepest member lies: 0 for an object that is no group.
    static int DepthOf(const TDrawObject& object);

    // The grab-handle modifier of groups; set by the editor unit that defines it.
    static inline const TDrawObjModifierClass* GroupModifierClass = nullptr;

private:
    void FreeChildren();
    void SaveAtDepth(TStream& stream, TRecordSharedList& shared, int depth) const;
    // The group's record up to its members; answers how many follow.
    int32_t LoadHead(TStream& stream, TRecordSharedList& shared);
    // Reads the members, those of groups beneath it as its own, without recursion.
    void LoadMembersFlat(TStream& stream, TRecordSharedList& shared, int32_t count,
                         std::vector<std::unique_ptr<TDrawObject>>& members);

    TDrawObjList m_children;
};
