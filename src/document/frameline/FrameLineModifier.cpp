/*
 * Resizes a ruled table by its handles so that the grid follows the box. MouseDown takes a working
 * copy of the table, DragHandle fits it to the working rectangle, and DraggedProperties adds it to
 * the inherited result. MouseUp and Cancel drop the copy, and the object's own table is not
 * written here.
 */
#include "document/frameline/FrameLineModifier.h"

#include "document/frameline/DrawFrameLine.h"
#include "platform/Rounding.h"

RM_OBJECT_MODIFIER_CLASS_IMPL(TFrameLineRectShapeModifier, TDrawFrameLine)

TFrameLineRectShapeModifier::TFrameLineRectShapeModifier(I_ObjectGestureSite& site, TDrawFrameLine& table)
    : TRectShapeModifier(site, table)
{
}

TDrawFrameLine& TFrameLineRectShapeModifier::Table() const
{
    return static_cast<TDrawFrameLine&>(Object());
}

bool TFrameLineRectShapeModifier::MouseDown(const TGesturePoint& point, bool shift)
{
    m_table.emplace(Table().FrameLine());
    return TRectShapeModifier::MouseDown(point, shift);
}

bool TFrameLineRectShapeModifier::MouseUp(const TGesturePoint& point, bool shift)
{
    // The base call goes first because the copy must still exist if DraggedProperties is asked for
    // during it; otherwise the result would lack the table.
    const bool going = TRectShapeModifier::MouseUp(point, shift);
    m_table.reset();
    return going;
}

void TFrameLineRectShapeModifier::Cancel()
{
    m_table.reset();
    TRectShapeModifier::Cancel();
}

void TFrameLineRectShapeModifier::DragHandle(const TPoint& point, bool)
{
    MoveEdges(point);
    if (!m_table)
        return;
    // The rectangle must be corrected before FillBox, or the table would be fitted to a box too
    // small for its fixed columns and rows.
    KeepMinimumSize();
    m_table->FillBox(ClampToInt32(static_cast<int64_t>(m_working.Right()) - m_working.Left()),
                     ClampToInt32(static_cast<int64_t>(m_working.Bottom()) - m_working.Top()));
}

void TFrameLineRectShapeModifier::KeepMinimumSize()
{
    const TFrameFixedSize fixed = m_table->GetFixedSize();
    // The dragged edge is the one pushed back, so the opposite edge stays put. With a least width
    // of 3100 and the right edge at 5000, a left edge dragged to 2500 returns to 1900. A handle
    // that moves neither side edge leaves the width alone.
    const int edges = EightHandleEdges(CurrentHandle());
    const int64_t minWidth = fixed.Columns + MinLastSize;
    const int64_t minHeight = fixed.Rows + MinLastSize;
    if (static_cast<int64_t>(m_working.Right()) - m_working.Left() < minWidth) {
        if (edges & ebLeft)
            m_working.GetLeft().Value = ClampToInt32(m_working.Right() - minWidth);
        else if (edges & ebRight)
            m_working.GetRight().Value = ClampToInt32(m_working.Left() + minWidth);
    }
    if (static_cast<int64_t>(m_working.Bottom()) - m_working.Top() < minHeight) {
        if (edges & ebTop)
            m_working.GetTop().Value = ClampToInt32(m_working.Bottom() - minHeight);
        else if (edges & ebBottom)
            m_working.GetBottom().Value = ClampToInt32(m_working.Top() + minHeight);
    }
}

std::vector<std::unique_ptr<TObjProperty>> TFrameLineRectShapeModifier::DraggedProperties() const
{
    std::vector<std::unique_ptr<TObjProperty>> properties = TRectShapeModifier::DraggedProperties();
    // Without a copy, outside a gesture, only the inherited properties are returned.
    if (m_table)
        properties.push_back(std::make_unique<TFrameLineProperty>(*m_table));
    return properties;
}
