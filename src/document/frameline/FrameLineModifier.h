#pragma once
// The grab handles of a ruled table. A drag moves the edges its handle names, never closer
// than 3 mm beyond the fixed columns and rows, and the last column and row fill the box. The
// drag works on a copy of the table, which the release commits with the rectangle as one
// undoable step, so undo, redo and a cancelled drag keep the box and the last column and row
// together. Resizing with other objects changes the rectangle only.

#include "document/RectShapeModifier.h"
#include "document/frameline/FrameLineProperty.h"

#include <optional>

class TDrawFrameLine;

class TFrameLineRectShapeModifier : public TRectShapeModifier {
    RM_OBJECT_MODIFIER_CLASS(TFrameLineRectShapeModifier)
public:
    TFrameLineRectShapeModifier(I_ObjectGestureSite& site, TDrawFrameLine& table);

    // The smallest width of the last column and height of the last row a drag leaves.
    static constexpr int64_t MinLastSize = 300;

    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    void Cancel() override;
    // The table as the drag has made it; none outside a drag.
    const TFrameLineProperty* WorkingTable() const { return m_table ? &*m_table : nullptr; }

protected:
    // The edges go to the point whatever Shift says.
    void DragHandle(const TPoint& point, bool shift) override;
    // The rectangle and the table.
    std::vector<std::unique_ptr<TObjProperty>> DraggedProperties() const override;

private:
    TDrawFrameLine& Table() const;
    void KeepMinimumSize();

    std::optional<TFrameLineProperty> m_table;
};
