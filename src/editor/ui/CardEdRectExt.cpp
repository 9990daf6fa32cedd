/*
 * Applies panel settings and numeric geometry edits to the selected objects. The commands work on
 * copies: each gathers changed properties in a TPropertyChanges and hands the whole set to
 * ApplyChanges once, after the loop over the selection. Settings pass through ChangeSelected,
 * which asks Reaches whether the mode lets an object take them. Geometry passes through
 * EditSelectionGeometry, which splits a kind into edge edits, runs them on TGeometryCopy objects
 * and turns the results into changes with AddGeometry.
 */
#include "editor/ui/CardEdRectExt.h"

#include "document/DrawGroup.h"
#include "document/illust/FitRectToImage.h"
#include "document/illust/IllustProperty.h"
#include "document/shape/DrawImage.h"
#include "document/shape/ShapeProperties.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int64_t AreaLimit = 50000; // half the editor's virtual area, 1/100 mm

bool IsTextKind(const TDrawObject& object)
{
    return IsDrawObjKind(object, {TDrawObjClassId::Character, TDrawObjClassId::Putin, TDrawObjClassId::Numbering});
}

} // namespace

// Tests the mode and the class only. Whether the object has the property is found out afterwards
// in ChangeSelected, so true for an object without it has no effect.
bool TCardEdRectExt::Reaches(const TDrawObject& object, TShapeSetting setting) const
{
    using Id = TDrawObjClassId;
    if (m_mode == TRectExtMode::Text) {
        if (setting == TShapeSetting::Round || setting == TShapeSetting::Line)
            return IsTextKind(object);
        return true;
    }
    if (m_mode != TRectExtMode::Shape)
        return true;
    switch (setting) {
    case TShapeSetting::Round:
        return IsDrawObjKind(object, {Id::Rectangle});
    case TShapeSetting::Line:
        return IsDrawObjKind(object, {Id::Rectangle, Id::Ellipse, Id::Line});
    case TShapeSetting::Arrow:
        return IsDrawObjKind(object, {Id::Line});
    case TShapeSetting::Fill:
        // An exclusion, unlike the lists above: any class except Line passes, text objects
        // included, if it has a fill property.
        return !IsDrawObjKind(object, {Id::Line});
    }
    return false;
}

template <class P, class F>
void TCardEdRectExt::ChangeSelected(TShapeSetting setting, F change)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection()) {
        // An object out of reach and one without the property both give null here and are passed
        // over.
        const P* own = Reaches(*object, setting) ? GetProperty<P>(*object) : nullptr;
        if (!own)
            continue;
        // The change is made on a copy, so the object's own property can still be compared with it
        // in AddIfChanged.
        std::unique_ptr<P> copy = CopyOfProperty(*own);
        change(*copy);
        AddIfChanged(changes, *object, std::move(copy));
    }
    ApplyChanges(*editor, changes);
}

void TCardEdRectExt::SetRoundSize(TRoundSide side, int32_t value)
{
    ChangeSelected<TRoundProperty>(TShapeSetting::Round, [&](TRoundProperty& round) {
        // Each object's own SameXY decides. A vertical size of 300 sets both radii to 300 where
        // the flag is on, and only Y where it is off, so a mixed selection can end with different
        // results.
        const bool horizontal = side == TRoundSide::Horizontal;
        if (horizontal || round.SameXY)
            round.Radius.X.Value = value;
        if (!horizontal || round.SameXY)
            round.Radius.Y.Value = value;
    });
}

void TCardEdRectExt::ResetRound()
{
    ChangeSelected<TRoundProperty>(TShapeSetting::Round, [](TRoundProperty& round) {
        round.Radius.X.Value = 0;
        round.Radius.Y.Value = 0;
    });
}

void TCardEdRectExt::SetRoundSameXY(bool checked)
{
    // Unequal radii stay unequal when the flag goes on; they become equal at the next
    // SetRoundSize.
    ChangeSelected<TRoundProperty>(TShapeSetting::Round, [&](TRoundProperty& round) { round.SameXY = checked; });
}

void TCardEdRectExt::SetLineKind(int index)
{
    // The range is checked before the cast below, so that no number outside the pen styles gets
    // into the property.
    if (index < psSolid || index > psClear)
        return;
    ChangeSelected<TLineProperty>(TShapeSetting::Line,
                                  [&](TLineProperty& line) { line.PenStyle = static_cast<TPenStyle>(index); });
}

void TCardEdRectExt::SetLineWidth(int32_t width)
{
    ChangeSelected<TLineProperty>(TShapeSetting::Line, [&](TLineProperty& line) { line.Width.Value = width; });
}

void TCardEdRectExt::SetLineColor(TColor color)
{
    ChangeSelected<TLineProperty>(TShapeSetting::Line, [&](TLineProperty& line) { line.Color = color; });
}

void TCardEdRectExt::SetArrowKind(TArrowKind kind)
{
    ChangeSelected<TArrowProperty>(TShapeSetting::Arrow, [&](TArrowProperty& arrow) { arrow.ArrowKind = kind; });
}

void TCardEdRectExt::SetArrowSize(int32_t size)
{
    ChangeSelected<TArrowProperty>(TShapeSetting::Arrow,
                                   [&](TArrowProperty& arrow) { arrow.ArrowSize.Value = size; });
}

void TCardEdRectExt::SetArrowAngle(int32_t degrees)
{
    ChangeSelected<TArrowProperty>(TShapeSetting::Arrow, [&](TArrowProperty& arrow) { arrow.ArrowAngle = degrees; });
}

void TCardEdRectExt::SetFill(const TFillColor& chosen)
{
    ChangeSelected<TFillProperty>(TShapeSetting::Fill, [&](TFillProperty& fill) {
        // Set for all styles: it serves as the plain colour, the first gradient colour or the
        // hatch colour.
        fill.Color = chosen.Color;
        switch (chosen.Style) {
        case TFillColorStyle::csSingleColor:
            fill.FillMode = TFillMode::Brush;
            fill.BrushStyle = chosen.Color == clNone ? bsClear : bsSolid;
            break;
        case TFillColorStyle::csGradColor:
            fill.FillMode = TFillMode::Gradient;
            // Replaces a hatch or clear brush that an earlier fill may have left in the property.
            fill.BrushStyle = bsSolid;
            fill.Color2 = chosen.SecondColor;
            // An index out of range is pulled to the nearest end instead of being refused: 9
            // becomes 5 and -1 becomes 0.
            fill.GradientType = static_cast<TGradientKind>(std::clamp(chosen.GradStyleIndex, 0, 5));
            break;
        case TFillColorStyle::csHatchColor:
            fill.FillMode = TFillMode::Brush;
            fill.BrushStyle = static_cast<TBrushStyle>(std::clamp(chosen.HatchStyleIndex, 0, 7));
            break;
        }
    });
}

void TCardEdRectExt::SetShapeAspectFree(bool checked)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    const bool keep = !checked;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection()) {
        const auto* own = GetProperty<TIllustProperty>(*object);
        const auto* frame = GetProperty<TRectProperty>(*object);
        // A shape whose flag already has the wanted value is skipped whole, so its frame is not
        // fitted again either.
        if (!own || !frame || !IsDrawObjKind(*object, {TDrawObjClassId::AutoShape}) || own->KeepAspect == keep)
            continue;
        std::unique_ptr<TIllustProperty> image = CopyOfProperty(*own);
        image->KeepAspect = keep;
        std::unique_ptr<TRectProperty> fitted = CopyOfProperty(*frame);
        if (keep)
            FitRectToImageAspect(*image, *fitted);
        // The flag is known to differ after the test above, so it is added outright. The frame may
        // be unchanged, because the aspect was freed or already fitted, and goes through the
        // comparison.
        changes.Add(*object, std::move(image));
        AddIfChanged(changes, *object, std::move(fitted));
    }
    ApplyChanges(*editor, changes);
}

void TCardEdRectExt::FitRectToImageAspect(const TIllustProperty& image, TRectProperty& rect)
{
    const TPoint size = image.ImageSize();
    // The fit uses only the proportion of the picture's width to its height, taken from its size
    // in pixels.
    rect.Rect = FitRectToImage(rect.Rect, size.X, size.Y);
}

// --- default buttons

namespace {

template <class P>
void AddInitial(TDrawObject& object, const TDrawObject& initial, TPropertyChanges& changes)
{
    // Both sides must have the property: an object without it is not given one, even if the
    // initial object of its class has it.
    const P* own = GetProperty<P>(object);
    const P* built = GetProperty<P>(initial);
    if (!own || !built)
        return;
    // The initial object serves all objects of its class, so a copy of its property is handed over
    // and the original stays with it.
    AddIfChanged(changes, object, CopyOfProperty(*built));
}

} // namespace

void TCardEdRectExt::ResetGroup(TShapeResetGroup group)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection()) {
        // Looked up by the object's runtime class, so a mixed selection gets different values for
        // each kind. A class without an initial object is passed over.
        const TDrawObject* initial = DrawObjManager().GetInitialObject(object->ClassType());
        if (!initial)
            continue;
        if (group == TShapeResetGroup::FillLineRound)
            AddInitial<TFillProperty>(*object, *initial, changes);
        if (group == TShapeResetGroup::FillLineRound || group == TShapeResetGroup::Line)
            AddInitial<TLineProperty>(*object, *initial, changes);
        if (group == TShapeResetGroup::Arrow)
            AddInitial<TArrowProperty>(*object, *initial, changes);
        if (group == TShapeResetGroup::FillLineRound || group == TShapeResetGroup::Round)
            AddInitial<TRoundProperty>(*object, *initial, changes);
    }
    ApplyChanges(*editor, changes);
}

// --- geometry edits

namespace {

// Takes 64-bit values so that a sum of a coordinate and an amount cannot overflow before it is
// limited. As std::clamp requires, low must not be greater than high.
int32_t Clamped(int64_t value, int64_t low, int64_t high)
{
    return static_cast<int32_t>(std::clamp(value, low, high));
}

// One object's geometry being edited: a copy of its rectangle, or of a line's two ends.
struct TGeometryCopy {
    // Exactly one of Rect and Ends is set, as GeometryCopyOf builds it. Corners and EditEdge rely
    // on this when they use Ends after finding no Rect.
    TDrawObject* Object = nullptr;
    std::unique_ptr<TRectProperty> Rect;
    std::unique_ptr<TStEdProperty> Ends;

    // Left, top, right, bottom; a line's start and end as the two corners, unordered.
    TRect Corners() const
    {
        if (Rect)
            return Rect->Rect.AsRect();
        return {Ends->Start.X.Value, Ends->Start.Y.Value, Ends->End.X.Value, Ends->End.Y.Value};
    }
    // Puts the corners in order, which matters for a line drawn backwards: ends at (500, 0) and
    // (100, 200) give the box 100, 0, 500, 200.
    TRect Box() const
    {
        const TRect c = Corners();
        return {std::min(c.Left, c.Right), std::min(c.Top, c.Bottom), std::max(c.Left, c.Right),
                std::max(c.Top, c.Bottom)};
    }
};

// The size edits keep the middle; the typed size is the new size exactly.
void SetExtent(TCoordValue& low, TCoordValue& high, int64_t amount)
{
    const int64_t lo = std::min(low.Value, high.Value);
    const int64_t hi = std::max(low.Value, high.Value);
    // An odd unit goes to the high side. Edges 100 and 300 with amount 101 have the middle 200, so
    // the start is 200 - 50 = 150 and the other edge 251.
    const int64_t start = lo + (hi - lo) / 2 - amount / 2;
    const int32_t newLow = Clamped(start, -AreaLimit, AreaLimit);
    const int32_t newHigh = Clamped(start + amount, -AreaLimit, AreaLimit);
    // Taken before either value is written, so that a line running right to left or upwards keeps
    // its direction.
    const bool ordered = low.Value <= high.Value;
    low.Value = ordered ? newLow : newHigh;
    high.Value = ordered ? newHigh : newLow;
}

void EditRectEdge(TCoordRect& r, int kind, int64_t a)
{
    TCoordValue& l = r.GetLeft();
    TCoordValue& t = r.GetTop();
    TCoordValue& rt = r.GetRight();
    TCoordValue& b = r.GetBottom();
    // Outward edits stop at the area limit, inward ones at the opposite edge, so the rectangle
    // cannot turn inside out. With left 100 and right 150, kind 2 by 80 puts left at 150 and the
    // width becomes 0.
    switch (kind) {
    case 0: l.Value = Clamped(l.Value - a, -AreaLimit, AreaLimit); break;
    case 1: t.Value = Clamped(t.Value - a, -AreaLimit, AreaLimit); break;
    case 2: l.Value = Clamped(l.Value + a, -AreaLimit, rt.Value); break;
    case 3: t.Value = Clamped(t.Value + a, -AreaLimit, b.Value); break;
    case 4: rt.Value = Clamped(rt.Value - a, l.Value, AreaLimit); break;
    case 5: b.Value = Clamped(b.Value - a, t.Value, AreaLimit); break;
    case 6: rt.Value = Clamped(rt.Value + a, -AreaLimit, AreaLimit); break;
    case 7: b.Value = Clamped(b.Value + a, -AreaLimit, AreaLimit); break;
    case 20: SetExtent(l, rt, a); break;
    case 21: SetExtent(t, b, a); break;
    default: break;
    }
}

// Kinds 0-3 move the start, 4-7 the end: left, up, right, down.
void EditLineEnd(TStEdProperty& ends, int kind, int64_t a)
{
    if (kind == 20 || kind == 21) {
        TCoordPoint& s = ends.Start;
        TCoordPoint& e = ends.End;
        if (kind == 20)
            SetExtent(s.X, e.X, a);
        else
            SetExtent(s.Y, e.Y, a);
        return;
    }
    if (kind < 0 || kind > 7)
        return;
    TCoordPoint& p = kind < 4 ? ends.Start : ends.End;
    // Even kinds are horizontal, odd ones vertical, and the first two of each four go left or up.
    // Kind 6 therefore picks the end, X and +1. Unlike a rectangle's edges, the ends may pass each
    // other, so only the area limits them.
    TCoordValue& v = kind % 2 == 0 ? p.X : p.Y;
    const int64_t sign = kind % 4 < 2 ? -1 : 1;
    v.Value = Clamped(v.Value + sign * a, -AreaLimit, AreaLimit);
}

void EditEdge(TGeometryCopy& copy, int kind, int64_t amount)
{
    if (copy.Rect)
        EditRectEdge(copy.Rect->Rect, kind, amount);
    else
        EditLineEnd(*copy.Ends, kind, amount);
}

int64_t RoundEven(long double value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

// A member of a group follows the group's box edited by one edge edit: it is scaled about the
// opposite edge. A size edit becomes the edge edit of the right or bottom edge.
void EditMember(TGeometryCopy& member, const TRect& group, int kind, int64_t a)
{
    const int64_t w = static_cast<int64_t>(group.Right) - group.Left;
    const int64_t h = static_cast<int64_t>(group.Bottom) - group.Top;
    // The shares below divide by the group's size, so a box without width or height is left as it
    // is.
    if (w == 0 || h == 0)
        return;
    if (kind == 20 || kind == 21) {
        // A width of 400 set to 300 gives change 100 and kind 4, the right edge in by 100; set to
        // 500 it gives -100 and kind 6, out by 100. So a group keeps its left or top edge, where a
        // single object keeps its middle.
        const int64_t change = (kind == 20 ? w : h) - a;
        if (change == 0)
            return;
        kind = (kind == 20 ? 4 : 5) + (change > 0 ? 0 : 2);
        a = change > 0 ? change : -change;
    }
    if (kind < 0 || kind > 7)
        return;
    const TRect m = member.Corners();
    const bool horizontal = kind % 2 == 0;
    // Kinds 0-3 move the left or top edge: the far edge stays.
    const bool aboutFarEdge = kind < 4;
    const int64_t size = horizontal ? w : h;
    const int64_t first = horizontal ? m.Left : m.Top;
    const int64_t second = horizontal ? m.Right : m.Bottom;
    const int64_t anchor = aboutFarEdge ? (horizontal ? group.Right : group.Bottom)
                                        : (horizontal ? group.Left : group.Top);
    // A coordinate moves in proportion to its distance from the edge that stays. In a group from 0
    // to 400 with the right edge moved out by 100, member edges at 200 and 400 move by 50 and 100,
    // to 250 and 500.
    const auto share = [&](int64_t coordinate) {
        const int64_t distance = aboutFarEdge ? anchor - coordinate : coordinate - anchor;
        return RoundEven(static_cast<long double>(distance) * a / size);
    };
    // d1 is for the left or top corner, or a line's start, and d2 for the other. kind % 4 is the
    // edit for the first, and adding 4 gives the edit that moves the second in the same direction.
    const int64_t d1 = share(first);
    const int64_t d2 = share(second);
    // The edge that leads goes first, so that the other one's limit (left not beyond right,
    // right not below left) does not stop it halfway.
    if (kind % 4 >= 2) {
        EditEdge(member, kind % 4 + 4, d2);
        EditEdge(member, kind % 4, d1);
    } else {
        EditEdge(member, kind % 4, d1);
        EditEdge(member, kind % 4 + 4, d2);
    }
}

// The edge edits one kind stands for, in order.
std::vector<std::pair<int, int64_t>> EdgeEdits(int kind, int64_t a)
{
    if (kind >= 0 && kind <= 7)
        return {{kind, a}};
    // A move goes edge by edge, the leading one first: a move further than the object is
    // wide is not stopped by the limit of the other edge.
    if (kind >= 8 && kind <= 15 && kind % 4 >= 2)
        return {{kind % 4 + 4, a}, {kind % 4, a}};
    // Left and up lead with the left or top edge. Moving 100 to 200 left by 500 gives -400 to
    // -300; with the right edge first, it would have stopped at 100.
    if (kind >= 8 && kind <= 15)
        return {{kind % 4, a}, {kind % 4 + 4, a}};
    // One row for each kind from 16 to 19: the first two push both edges of an axis out, the last
    // two pull them in.
    static const int pairs[4][2] = {{0, 6}, {1, 7}, {2, 4}, {3, 5}};
    // The second half takes the remainder, so the two always add up to the amount: Wider by 5
    // moves the left edge by 2 and the right by 3.
    if (kind >= 16 && kind <= 19)
        return {{pairs[kind - 16][0], a / 2}, {pairs[kind - 16][1], a - a / 2}};
    if (kind == 20 || kind == 21)
        return {{kind, a}};
    // An unknown kind gives no edits, which EditSelectionGeometry takes as nothing to do.
    return {};
}

std::unique_ptr<TGeometryCopy> GeometryCopyOf(TDrawObject& object)
{
    auto copy = std::make_unique<TGeometryCopy>();
    copy->Object = &object;
    // A rectangle takes precedence over line ends. With neither the answer is null, and callers
    // leave the object out.
    if (const auto* rect = GetProperty<TRectProperty>(object))
        copy->Rect = CopyOfProperty(*rect);
    else if (const auto* ends = GetProperty<TStEdProperty>(object))
        copy->Ends = CopyOfProperty(*ends);
    else
        return nullptr;
    return copy;
}

// The objects of a group at any depth that have a geometry of their own.
void CollectMembers(const TDrawGroup& group, std::vector<std::unique_ptr<TGeometryCopy>>& members)
{
    // Inner groups are flattened and not stored themselves, so members at all depths are scaled
    // together with the box of the selected group.
    for (TDrawObject* child : group.Children()) {
        if (const auto* inner = dynamic_cast<const TDrawGroup*>(child))
            CollectMembers(*inner, members);
        else if (auto copy = GeometryCopyOf(*child))
            members.push_back(std::move(copy));
    }
}

TRect UnionBox(const std::vector<std::unique_ptr<TGeometryCopy>>& copies)
{
    // Needs at least one copy. It starts from a real box because an empty rectangle at 0, 0 would
    // draw the origin into the union.
    TRect box = copies.front()->Box();
    for (const auto& c : copies)
        ExtendRect(box, c->Box());
    return box;
}

// The changed geometry goes into the step; an image whose frame no longer has its aspect
// changes its flag with it.
void AddGeometry(std::unique_ptr<TGeometryCopy> copy, TPropertyChanges& changes)
{
    TDrawObject& object = *copy->Object;
    if (copy->Ends) {
        AddIfChanged(changes, object, std::move(copy->Ends));
        return;
    }
    // Cannot be null, since copy->Rect was made from this same property.
    const TObjProperty* own = GetProperty<TRectProperty>(object);
    if (SameProperty(*own, *copy->Rect))
        return;
    std::unique_ptr<TObjProperty> flag;
    // Asked before the rectangle is moved into the changes below, after which copy->Rect is empty.
    if (const auto* image = dynamic_cast<const TDrawImage*>(&object))
        flag = image->AspectFlagChangeFor(copy->Rect->Rect);
    changes.Add(object, std::move(copy->Rect));
    if (flag)
        changes.Add(object, std::move(flag));
}

} // namespace

void TCardEdRectExt::EditSelectionGeometry(TGeometryEdit kind, int32_t amount)
{
    TCardEditor* editor = Editor();
    const std::vector<std::pair<int, int64_t>> edits = EdgeEdits(static_cast<int>(kind), amount);
    // A negative amount would turn an outward edit into an inward one that does not stop at the
    // opposite edge.
    if (!editor || amount < 0 || edits.empty())
        return;
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection()) {
        if (object->Flags().Locked)
            continue;
        if (const auto* group = dynamic_cast<const TDrawGroup*>(object)) {
            std::vector<std::unique_ptr<TGeometryCopy>> members;
            CollectMembers(*group, members);
            if (members.empty())
                continue;
            for (const auto& [edge, a] : edits) {
                // Measured again for each edit, because the one before has changed the box. Moving
                // a group from 0 to 400 right by 100 first stretches it to 0 to 500, then pulls
                // the left edge to 100. A member at 200 to 300 passes through 250 to 375 and ends
                // at 300 to 400.
                const TRect box = UnionBox(members);
                for (auto& member : members)
                    EditMember(*member, box, edge, a);
            }
            for (auto& member : members)
                AddGeometry(std::move(member), changes);
        } else if (auto copy = GeometryCopyOf(*object)) {
            // The edits run on the same copy, so the second one's limit sees the edge the first
            // has already moved.
            for (const auto& [edge, a] : edits)
                EditEdge(*copy, edge, a);
            AddGeometry(std::move(copy), changes);
        }
    }
    ApplyChanges(*editor, changes);
}
