/*
 * Adapts the sheet editor's painting and dragging to merged data. When labels take successive
 * records, the record for a plane is worked out from the current record and the plane's place on
 * the page; painting switches the drawing context to it for a moment, selecting makes it current.
 * Dragging is refused for linked cards and for sheets with library placement.
 */
#include "mergedata/ui/RMSheetEdModules.h"

#include "document/DrawingContext.h"
#include "editor/ui/SheetEditor.h"
#include "editor/ui/SheetPlane.h"
#include "mergedata/CardPutinExt.h"
#include "mergedata/SheetPutinExt.h"
#include "paper/PaperType.h"

namespace {

// The labels the design's merge binding fills; without a binding, as many as can be.
int32_t MergeLabelCount(const TSheetObject* sheet)
{
    const auto* ext = sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
    return ext ? ext->DataCount() : TSheetPutinExt::UnboundDataCount;
}

// The paper's label count when each label takes the next record, else 0 (a sheet shares one).
int32_t SuccessiveLabels(const TSheetObject* sheet)
{
    if (!sheet || !sheet->GetPaperType() || !sheet->LabelsTakeSuccessiveRecords())
        return 0;
    return sheet->GetPaperType()->GetLabelCount();
}

} // namespace

// Steps back to the first record of the current page and adds the plane's order. With 10 labels,
// record 23 and order 4 this gives 23 - 3 + 4 = 24. The sum is 64-bit so that it cannot overflow
// near the largest index.
int64_t TRMSheetEdPainter::PlaneLabel(const TSheetPlane& plane, int32_t current) const
{
    const int32_t labels = SuccessiveLabels(Editor->Sheet());
    if (labels <= 0 || current < 0)
        return current;
    return int64_t{current} - current % labels + plane.LabelOrder;
}

// Reads the sources again only when the sheet or page changes. With 10 labels, records 20 to 29
// are all page 2, so moving among them reads nothing; without successive labels each record is its
// own page.
void TRMSheetEdPainter::CheckPageSource(int32_t current)
{
    TSheetObject* sheet = Editor->Sheet();
    const int32_t labels = SuccessiveLabels(sheet);
    const int64_t page = labels > 0 ? current / labels : current;
    if (sheet == m_checkedSheet && page == m_checkedPage)
        return;
    m_checkedSheet = sheet;
    m_checkedPage = page;
    if (sheet)
        ReadAgainAfterViewStep(*sheet);
}

void TRMSheetEdPainter::SelectCard(TSheetPlane* plane)
{
    TDrawingContext& context = Editor->GetDrawingContext();
    const int64_t label = PlaneLabel(*plane, context.ItemNumber);
    // A plane beyond the last record leaves the current record alone, but the base class still
    // selects its card. The limit also keeps the narrowing casts below within range.
    if (label != context.ItemNumber && label < MergeLabelCount(Editor->Sheet())) {
        if (TEditingUnit* unit = Editor->EditingUnit())
            unit->SetRecordIndex(static_cast<int32_t>(label));
        else
            context.ItemNumber = static_cast<int32_t>(label);
        Editor->Sheet()->NotifyChanged();
    }
    TSheetEdPainter::SelectCard(plane);
}

void TRMSheetEdPainter::PaintPlane(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect,
                                   TDrawingContext& context)
{
    if (PaintPutOff(plane, updateRect))
        return;
    const int32_t current = context.ItemNumber;
    CheckPageSource(current);
    const int64_t label = PlaneLabel(*plane, current);
    if (label >= MergeLabelCount(Editor->Sheet())) {
        FillPlane(plane, canvas); // beyond the last record the label stays empty
        return;
    }
    context.ItemNumber = static_cast<int32_t>(label);
    // The context is shared, and the next plane derives its label from the current record. The
    // destructor puts that record back even if painting raises.
    struct TRestore {
        TDrawingContext& Context;
        int32_t Current;
        ~TRestore() { Context.ItemNumber = Current; }
    } restore{context, current};
    PaintLabel(plane, canvas, updateRect, context);
}

bool TRMSheetEdDragDropper::CanDrag(TSheetPlane* plane)
{
    if (!TSheetEdDragDropper::CanDrag(plane) || !plane->Card())
        return false;
    const auto* link = plane->Card()->FindExtension<TCardPutinExt>();
    // A card without the extension, or with an empty link tag, can be dragged.
    return !link || link->LinkTag().empty();
}

void TRMSheetEdDragDropper::DragOver(TSheetPlane* target, QWidget* source, TDragState state, bool& accept)
{
    const TSheetObject* sheet = Editor->Sheet();
    const auto* ext = sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
    if (ext && ext->LibraryPlacement) {
        accept = false;
        return;
    }
    TSheetEdDragDropper::DragOver(target, source, state, accept);
}

TSheetViewModules MergeSheetViewModules()
{
    return {[] { return std::make_unique<TRMSheetEdPainter>(); },
            [] { return std::make_unique<TRMSheetEdDragDropper>(); }};
}
