/*
 * Ties a sheet to its merge binding: saves and loads it, passes activation on to it, and picks the
 * record for each label on a printed page. PrintPage gathers the page's values into a TPageRun and
 * hands it to one of two loops, one for a face per label and one for a single repeated face. Both
 * turn a position into a label index, the index into an item number, and that into the record's
 * link tag. TPageRun::Print puts the results into the shared context just before the face is
 * drawn.
 */
#include "mergedata/RMSheetObject.h"

#include "document/DrawingContext.h"
#include "foundation/BinaryRecords.h"
#include "mergedata/PutinContext.h"

#include <algorithm>

namespace {

std::unique_ptr<TSheetObject> CreateRMSheet()
{
    return std::make_unique<TRMSheetObject>();
}

} // namespace

TRMSheetObject::TRMSheetObject()
{
    AddExtension(std::make_unique<TSheetPutinExt>());
}

TSheetClass TRMSheetObject::ClassInfo()
{
    static const TSheetClassInfo info{"TRMSheetObject", &CreateRMSheet, &TSheetObject::Open,
                                      &TRMSheetObject::CanImport, &TRMSheetObject::ImportOld};
    return &info;
}

void TRMSheetObject::SetActive(bool active)
{
    // Leaves early on an unchanged state, so the extension hears of real changes only.
    if (active == IsActive())
        return;
    TSheetObject::SetActive(active);
    PutinExt().SetActive(active);
}

uint32_t TRMSheetObject::GetSaveFlags() const
{
    uint32_t flags = TSheetObject::GetSaveFlags();
    if (PutinExt().LibraryPlacement)
        flags |= sfLibraryPlacement;
    // Must stay the same test as in WriteExtension, because ReadExtension expects a binding record
    // exactly when this bit is set.
    if (PutinExt().PutinInfo())
        flags |= sfPutinInfo;
    return flags;
}

void TRMSheetObject::WriteExtension(TStream& stream, uint32_t flags) const
{
    TSheetObject::WriteExtension(stream, flags);
    if (const TPutinInfo* info = PutinExt().PutinInfo()) {
        WriteWord(stream, 1);
        info->SaveToStream(stream);
    }
}

void TRMSheetObject::ReadExtension(TStream& stream, uint32_t flags)
{
    TSheetObject::ReadExtension(stream, flags);
    if (flags & sfLibraryPlacement)
        PutinExt().LibraryPlacement = 1;
    if (flags & sfPutinInfo) {
        // The leading word has to be consumed even though its value is unused, or the binding
        // record would be read two bytes too early.
        ReadWord(stream);
        auto info = std::make_unique<TPutinInfo>();
        info->LoadFromStream(stream);
        // The binding is handed over only once it has loaded, so a read that raises leaves the
        // present one in place.
        PutinExt().SetPutinInfo(std::move(info));
    }
}

TOldDesignFormat& OldDesignFormat()
{
    static TOldDesignFormat format;
    return format;
}

bool TRMSheetObject::CanImport(const AnsiString& path)
{
    const auto& test = OldDesignFormat().IsOldDesignFile;
    // An empty function counts as no, which sends ImportOld to the base class.
    return test && test(path);
}

void TRMSheetObject::ImportOld(TSheetObject& sheet, const AnsiString& path)
{
    const auto& import = OldDesignFormat().ImportOldDesign;
    if (!import || !CanImport(path))
        TSheetObject::ImportOld(sheet, path);
    else
        import(sheet, path);
}

// --- printing a page

struct TRMSheetObject::TPageRun {
    // The references point at locals of PrintPage and at the sheet's own lists and settings, so a
    // run must not outlive that call.
    I_GraphicsCanvas& Canvas;
    bool PrintFrame;
    bool BackSide;
    int64_t Page;
    const TCardObjList& Cards;
    const TSheetPrintSettings& Settings;
    TDrawingContext& Context;
    TPutinContext& Putin;
    const TFixedPaperType* Grid; // none for the other paper kinds
    int64_t LabelCount;
    int64_t Iterations;
    // Label index of the page's first position.
    int64_t Base;

    void Print(TCardObject& card, const TLabelGeometry& geometry, int64_t itemNumber,
               std::optional<AnsiString> recordLink)
    {
        Context.ItemNumber = static_cast<int32_t>(itemNumber);
        Context.NumberingStart = Settings.NumberingStart;
        // Replaced for every label, also by none, so that no label draws with the tag of the one
        // before it.
        Putin.RecordLinkTag = std::move(recordLink);
        card.PrintOn(Canvas, geometry, PrintFrame, Context);
    }
};

std::optional<AnsiString> TRMSheetObject::RecordLinkTag(int64_t r) const
{
    const TSheetPutinExt& ext = PutinExt();
    if (!ext.LibraryPlacement)
        return std::nullopt;
    TPutinInfo* binding = ext.PutinInfo();
    if (!binding || r >= binding->DataCount())
        return AnsiString();
    // Moves the position of the shared binding although this method is const. Records count from
    // 0: with 5 records, r = 4 is the last one read and r = 5 gives the empty tag.
    binding->SetDataIndex(static_cast<int32_t>(r));
    return binding->GetLinkValue();
}

void TRMSheetObject::PrintPage(I_GraphicsCanvas& canvas, bool printFrame, bool backSide, int32_t pageIndex)
{
    TPaperType* paper = GetPaperType();
    const TCardObjList& cards = backSide ? BackCards() : FrontCards();
    if (!paper || cards.Count() == 0)
        return;
    TDrawingContext context;
    TPutinContext& putin = UsePutinContext(context, PutinExt().PutinInfo());
    const TSheetPrintSettings& settings = PrintingInfo();
    const auto* grid = dynamic_cast<const TFixedPaperType*>(paper);
    const int64_t n = paper->GetLabelCount();
    // The values fill TPageRun by position, so their order must follow its members. Base is the
    // index of position 0: with 10 labels and start label 3 on a grid paper it is -3 on page 0 and
    // 7 on page 1.
    TPageRun run{canvas,  printFrame, backSide, pageIndex, cards,
                 settings, context,   putin,    grid,      n,
                 std::max<int64_t>(1, settings.Iterations),
                 pageIndex * n - (grid ? settings.StartLabel : 0)};
    if (!Layout.PerLabelDesigns)
        PrintRepeatedDesign(run);
    else
        PrintPerLabelDesigns(run);
}

// Each label prints its own face. A grid paper's first sheet may start at a later label; the
// designs then move along with the labels, so a position prints the face of its label index.
void TRMSheetObject::PrintPerLabelDesigns(TPageRun& run)
{
    const int64_t startLabel = run.Settings.StartLabel;
    for (int i = 0; i < run.Cards.Count(); ++i) {
        const int64_t index = run.Base + i;
        // On page 0 the positions before the start label have a negative index. At the other end,
        // Count stands for whole sets of designs: 10 labels, Count 2 and 3 iterations end at index
        // 60, so with start label 3, page 6 still prints positions 0 to 2 (indexes 57 to 59).
        if (run.Grid && ((run.Page == 0 && i < startLabel) ||
                         index >= run.LabelCount * run.Settings.Count * run.Iterations))
            continue;
        TCardObject* printed = run.Cards.GetItem(i);
        TLabelGeometry geometry;
        GetCardObjectGeometry(*printed, geometry);
        int64_t item = run.Page / run.Iterations + run.Settings.StartIndex;
        if (run.Grid && startLabel != 0) {
            // The face is chosen by label index, while the place on the paper stays that of
            // position i, so only size and bleed are copied from the shifted face. With 10 labels
            // and start label 3, position 3 of page 1 has index 10: it prints face 0 with the
            // second item.
            const int64_t s = index % run.LabelCount;
            printed = run.Cards.GetItem(static_cast<int>(s));
            TLabelGeometry shifted;
            GetCardObjectGeometry(*printed, shifted);
            geometry.Width = shifted.Width;
            geometry.Height = shifted.Height;
            geometry.BleedX = shifted.BleedX;
            geometry.BleedY = shifted.BleedY;
            item = index / run.LabelCount / run.Iterations + run.Settings.StartIndex;
        }
        // The library design comes from the record the label's data comes from.
        run.Print(*printed, geometry, item, RecordLinkTag(item));
    }
}

// One face repeated over every position, each with the record of its label index.
void TRMSheetObject::PrintRepeatedDesign(TPageRun& run)
{
    // Exactly one of the two turns mirroring on: the back side without BackSideMirror, or the
    // front side with it.
    const bool mirror = run.BackSide != (Layout.BackSideMirror != 0);
    TCardObject& card = *run.Cards.GetItem(0);
    for (int64_t i = 0; i < run.LabelCount; ++i) {
        // The position i decides where a label sits, and its print order decides which record it
        // gets.
        const int64_t order = LabelPrintOrder(*GetPaperType(), static_cast<int32_t>(i), Layout);
        if (run.Grid && run.Page == 0 && order < run.Settings.StartLabel)
            continue;
        // Count stands for single labels here, not for whole sets as in PrintPerLabelDesigns, and
        // the limit holds for every paper kind.
        if (run.Base + order >= static_cast<int64_t>(run.Settings.Count) * run.Iterations)
            continue;
        // Iterations repeat an item on consecutive labels: with 3 iterations, indexes 0 to 2 give
        // the first item and 3 to 5 the second.
        const int64_t item = (run.Base + order) / run.Iterations + run.Settings.StartIndex;
        TLabelGeometry geometry;
        GetPaperType()->GetLabelGeometry(static_cast<int32_t>(i), Layout.Rotated != 0, mirror,
                                         GetObjectOffset().Value, geometry);
        run.Print(card, geometry, item, RecordLinkTag(item));
    }
}

TDataSheet& GetSheetDataSheet(TSheetObject& sheet)
{
    // The holder is checked by type because only TSheetDataSheetHolder has a real TDataSheet to
    // hand out.
    auto* holder = dynamic_cast<TSheetDataSheetHolder*>(&sheet.GetDataSheet());
    if (!holder)
        throw ESheetObjectException(AnsiString("TSheetObject.GetDataSheet"));
    return *holder->DataSheet;
}
