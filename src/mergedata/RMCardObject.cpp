/*
 * Draws, stores and edits a label face that may show a library entry's design instead of its own
 * objects. Painting and printing first settle on a link tag, the record's before the face's own,
 * then look the entry up and let its card draw itself; the own objects are drawn when no tag
 * applies. A tag that leads to no design shows a red cross in a view but prints nothing. The sheet
 * that owns the face supplies the binding and the library placement mode, and edits go through the
 * performer as operations.
 */
#include "mergedata/RMCardObject.h"

#include "document/DrawingContext.h"
#include "document/SheetObject.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Environ.h"
#include "mergedata/PutinContext.h"
#include "mergedata/RMCardOperations.h"
#include "mergedata/SheetPutinExt.h"

#include <QtGlobal>
#include <optional>

namespace {

constexpr uint16_t kLinkedFace = 1;
constexpr TColor kBleedColor = RGBColor(255, 255, 220);

void DrawMissingLinkCross(TCanvas& canvas, const TRect& label)
{
    canvas.Pen = TPen{clRed, 1, psSolid, pmCopy};
    // between the corner pixels (the right and bottom edges lie outside the rectangle)
    canvas.MoveTo(label.Left, label.Top);
    canvas.LineTo(label.Right - 1, label.Bottom - 1);
    canvas.MoveTo(label.Left, label.Bottom - 1);
    canvas.LineTo(label.Right - 1, label.Top);
}

bool ShowObjectFrames()
{
    return AppEnviron && AppEnviron->EtcSetting().VisibleObjFrame;
}

} // namespace

// None for an empty tag or when there is no library. An entry can come back without CardData, so
// callers test both before drawing.
TCardCache* FindLibraryEntry(const AnsiString& tag)
{
    if (tag.empty())
        return nullptr;
    auto* library = FindLabelDBExtension<TLabelDBPutinExt>();
    return library ? &library->FindOrCreateCache(tag) : nullptr;
}

TRMCardObject::TRMCardObject(I_CardOwner* owner) : TCardObject(owner)
{
    AddExtension(std::make_unique<TCardPutinExt>());
}

// None when the owner is not a sheet; the face then has no binding and is not in merge mode.
TSheetPutinExt* TRMCardObject::SheetPutinExt() const
{
    const auto* sheet = dynamic_cast<const TSheetObject*>(Owner());
    return sheet ? sheet->FindExtension<TSheetPutinExt>() : nullptr;
}

bool TRMCardObject::LabelFaceMergeMode() const
{
    const TSheetPutinExt* ext = SheetPutinExt();
    return ext && ext->LibraryPlacement;
}

// A face is written as a bare link, a flag word and the tag, only when it has no content of its
// own; otherwise the full face is written.
void TRMCardObject::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    const AnsiString& tag = PutinExt().LinkTag();
    if (tag.empty() || HasContent()) {
        TCardObject::SaveToStream(stream, shared);
        return;
    }
    WriteWord(stream, kLinkedFace);
    WriteString(stream, tag);
}

void TRMCardObject::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    if (ReadWord(stream) & kLinkedFace) {
        PutinExt().SetCardLinkTag(ReadString(stream));
        return;
    }
    // The word just read belongs to the full face's own data, so step back over its two bytes
    // before the base class reads. This holds only while that data starts with a word whose lowest
    // bit is clear.
    stream.Seek(-2, TSeekOrigin::soCurrent);
    TCardObject::LoadFromStream(stream, shared);
}

void TRMCardObject::AddObjects(std::vector<std::unique_ptr<TDrawObject>> objects)
{
    Performer().Perform(std::make_unique<TRMAddOperation>(*this, std::move(objects)));
}

void TRMCardObject::CopyObjectsFrom(const TCardData& source, const TLabelGeometry* sourceGeometry)
{
    if (LabelFaceMergeMode())
        throw Exception(AnsiString("TCardObject.CopyObjectsFrom"));
    // Removing the link and adding the copies form one sequence, with the removal first. When the
    // copy operations cannot be added nothing is performed, and the face keeps its link.
    auto sequence = std::make_unique<TOpeSequence>();
    if (!PutinExt().LinkTag().empty())
        sequence->Add(std::make_unique<TRemoveLibraryLink>(*this));
    if (AddCopyOperations(*sequence, source, sourceGeometry) && sequence->GetCount() > 0)
        Performer().Perform(std::move(sequence));
}

AnsiString TRMCardObject::LinkTagFor(const TDrawingContext& context) const
{
    const TPutinContext* putin = context.FindExtension<TPutinContext>();
    // A record tag that is set but empty still overrides the face's own link; PrintInside then
    // prints the face's own objects.
    if (putin && putin->RecordLinkTag)
        return *putin->RecordLinkTag;
    return PutinExt().LinkTag();
}

void TRMCardObject::PrintInside(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context)
{
    // A context shared with the views (the face output's) may last have drawn another
    // design's face: the records come from this face's design.
    if (const TSheetPutinExt* sheetExt = SheetPutinExt())
        UsePutinContext(context, sheetExt->PutinInfo());
    const AnsiString tag = LinkTagFor(context);
    if (tag.empty()) {
        PrintFace(canvas, label, context);
        return;
    }
    const TCardCache* entry = FindLibraryEntry(tag);
    if (!entry || !entry->CardData)
        return;
    // The item number is shifted on a clone, so the caller's context keeps its number for the
    // faces that follow. With Printed at 30, item 2 is drawn as item 32.
    std::unique_ptr<TDrawingContext> copy = context.Clone();
    copy->ItemNumber += entry->Printed;
    entry->CardData->PrintFace(canvas, label, *copy);
}

void TRMCardObject::PaintLinked(const AnsiString& tag, const TCoordSystem& system, TCanvas& canvas,
                                const TRect& labelRect, const TPoint& offset, const TRect* updateRect,
                                TDrawingContext& context) const
{
    const TCardCache* entry = FindLibraryEntry(tag);
    if (entry && entry->CardData)
        entry->CardData->PaintFaceObjects(system, canvas, offset, updateRect, context);
    else
        DrawMissingLinkCross(canvas, labelRect);
}

// Tries the record's link, then the face's own link, then the own objects, and stops at the first
// that applies.
void TRMCardObject::PaintObjects(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                                 const TPoint& offset, bool, const TRect* updateRect, TDrawingContext& context)
{
    const TSheetPutinExt* sheetExt = SheetPutinExt();
    TPutinInfo* binding = sheetExt ? sheetExt->PutinInfo() : nullptr;
    UsePutinContext(context, binding);
    auto* frames = context.FindExtension<TObjFrameContext>();
    if (!frames) {
        // Added once and then found again on later paints of the same context. The context takes
        // ownership, so the plain pointer is taken before the move.
        auto added = std::make_unique<TObjFrameContext>();
        frames = added.get();
        context.AddExtension(std::move(added));
    }
    // Set on every paint, so that a changed setting shows even in a context used before.
    frames->ShowFrames = ShowObjectFrames();

    if (LabelFaceMergeMode() && binding) {
        // The record's choice is for this view only; when it cannot be had, the face's own
        // link or design shows.
        std::optional<AnsiString> recordTag;
        // SetDataIndex raises for an item beyond the labels, such as item 10 of 10, and
        // GetLinkValue raises without a link field; either leaves recordTag unset. On success the
        // binding stays on this label.
        try {
            binding->SetDataIndex(context.ItemNumber);
            recordTag = binding->GetLinkValue();
        } catch (const Exception&) {
        }
        // An empty link value counts as the record's choice too: it finds no entry, so the cross
        // is drawn.
        if (recordTag) {
            PaintLinked(*recordTag, system, canvas, labelRect, offset, updateRect, context);
            return;
        }
    }
    if (!PutinExt().LinkTag().empty()) {
        PaintLinked(PutinExt().LinkTag(), system, canvas, labelRect, offset, updateRect, context);
        return;
    }
    try {
        PaintFaceObjects(system, canvas, offset, updateRect, context);
    } catch (const std::exception& e) {
        // a broken object must not take the view with it
        qWarning("face painting failed: %s", e.what());
    }
}

void TRMCardObject::PaintBackground(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                                    const TPoint& offset, bool withoutGrid, const TRect* updateRect,
                                    TColor editorBackColor)
{
    const TLabelGeometry g = GetGeometry();
    // The bleed is marked only on a face with background kind 0, with the grid wanted and a bleed
    // in at least one direction; all else is the base class's.
    if (Background->Kind != 0 || withoutGrid || (g.BleedX == 0 && g.BleedY == 0)) {
        TCardObject::PaintBackground(system, canvas, labelRect, offset, withoutGrid, updateRect, editorBackColor);
        return;
    }
    // The whole label is tinted first and the area inside the bleed painted white over it, which
    // leaves the tint as a border. A 1000 by 600 label with bleeds of 30 turns white from (30, 30)
    // to (970, 570), in label units before ToDevice.
    canvas.Brush = TBrush{kBleedColor, bsSolid};
    canvas.FillRect(labelRect);
    const TPoint a = system.ToDevice({g.BleedX, g.BleedY}, true);
    const TPoint b = system.ToDevice({g.Width - g.BleedX, g.Height - g.BleedY}, true);
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.FillRect({a.X, a.Y, b.X, b.Y});
}
