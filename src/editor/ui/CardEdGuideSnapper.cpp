/*
 * Collects from the editor and its sheet what the snapping arithmetic needs, and runs the grid and
 * guide dialogs. Points and boxes take the same path: Axis and Switches are read afresh on each
 * call, then SnapAxis or SnapEdges works out X and Y separately. Nothing is cached, so a changed
 * guide, switch or page size counts from the next call on. A missing editor or sheet is tolerated
 * throughout.
 */
#include "editor/ui/CardEdGuideSnapper.h"

#include "document/SheetObject.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/GuideDialogs.h"

TSnapAxis TCardEdGuideSnapper::Axis(bool x) const
{
    TSnapAxis axis;
    const TCardEditor* editor = Editor();
    if (!editor)
        return axis;
    const TCoordSystem& system = editor->CoordSystem();
    axis.Virtual = x ? editor->VirtualExtent().X : editor->VirtualExtent().Y;
    axis.Pixels = x ? editor->width() : editor->height();
    axis.Origin = x ? system.OriginX : system.OriginY;
    axis.PageOrigin = x ? editor->GetPageOrigin().X : editor->GetPageOrigin().Y;
    axis.PageSize = x ? editor->GetPageSize().X : editor->GetPageSize().Y;
    // Without a sheet the guide list stays empty, but the extents and page edges filled in above
    // still count.
    if (const TSheetObject* sheet = editor->GetSheet()) {
        // A vertical guide fixes an x position, so the X axis takes the vertical list and the Y
        // axis the horizontal one.
        const TGuideLineList& guides = x ? sheet->VerticalGuides : sheet->HorizontalGuides;
        for (int i = 0; i < guides.Count(); ++i)
            axis.Guides.push_back(guides.GetItem(i).Value);
    }
    return axis;
}

TSnapSwitches TCardEdGuideSnapper::Switches() const
{
    const TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr;
    if (!sheet)
        return {};
    return {sheet->GridSnap, sheet->GuideSnap, sheet->GridStep.Value};
}

void TCardEdGuideSnapper::SnapPoint(const TPoint& pixel, bool raw, TPoint& document, TPoint& snappedPixel) const
{
    const TCardEditor* editor = Editor();
    // A raw point keeps its pixel and is only converted. With no editor there is nothing to
    // convert by, so document keeps what the caller passed in.
    if (raw || !editor) {
        snappedPixel = pixel;
        if (editor)
            editor->CoordSystem().FromDevice(pixel, true, document);
        return;
    }
    const TSnapSwitches switches = Switches();
    // The axes are independent: one point may be caught by a guide in X and by something else, or
    // nothing, in Y.
    const TAxisSnap x = SnapAxis(Axis(true), switches, pixel.X);
    const TAxisSnap y = SnapAxis(Axis(false), switches, pixel.Y);
    document = {x.Document, y.Document};
    snappedPixel = {x.Pixel, y.Pixel};
}

TPoint TCardEdGuideSnapper::SnapRect(const TRect& documentBox, const TRect& movedPixelBox, const TPoint& rawOffset) const
{
    const TSnapSwitches switches = Switches();
    return {SnapEdges(Axis(true), switches, movedPixelBox.Left, movedPixelBox.Right, documentBox.Left,
                      documentBox.Right, rawOffset.X),
            SnapEdges(Axis(false), switches, movedPixelBox.Top, movedPixelBox.Bottom, documentBox.Top,
                      documentBox.Bottom, rawOffset.Y)};
}

bool TCardEdGuideSnapper::GetGridSnap() const
{
    const TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr;
    return sheet && sheet->GridSnap;
}

void TCardEdGuideSnapper::SetGridSnap(bool snap)
{
    // Only the sheet's switch is written; no repaint or Changed call follows from here.
    if (TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr)
        sheet->GridSnap = snap;
}

bool TCardEdGuideSnapper::GetGuideSnap() const
{
    const TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr;
    return sheet && sheet->GuideSnap;
}

void TCardEdGuideSnapper::SetGuideSnap(bool snap)
{
    if (TSheetObject* sheet = Editor() ? Editor()->GetSheet() : nullptr)
        sheet->GuideSnap = snap;
}

void TCardEdGuideSnapper::ExecGridSettings()
{
    TCardEditor* editor = Editor();
    TSheetObject* sheet = editor ? editor->GetSheet() : nullptr;
    if (!sheet || !editor->GuideDialogs())
        return;
    if (editor->GuideDialogs()->ExecGridSettings(*sheet)) {
        sheet->SetModified();
        editor->update();
        editor->Changed();
    }
}

void TCardEdGuideSnapper::ExecGuideSettings()
{
    TCardEditor* editor = Editor();
    TSheetObject* sheet = editor ? editor->GetSheet() : nullptr;
    if (!sheet || !editor->GuideDialogs())
        return;
    if (editor->GuideDialogs()->ExecGuideSettings(*sheet, editor->GetPageSize(), editor->GetPageOrigin())) {
        // The handles mirror the sheet's lists one for one, so they are rebuilt after an accepted
        // dialog, before the repaint and the notification.
        if (TCardEdGuideManager* guides = editor->GuideManager())
            guides->RebuildGuideHandles();
        editor->update();
        editor->Changed();
    }
}
