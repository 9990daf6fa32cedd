#pragma once
// The product's face: a face that can stand for a label of the label library. A linked face
// is stored as its tag, shows the library's design in the editor (a red cross when the
// library has none) and prints it. In label-face merge mode each record names the library
// label that is drawn for it.

#include "document/CardObject.h"
#include "mergedata/CardPutinExt.h"

class TCardCache;
class TSheetPutinExt;

class TRMCardObject : public TCardObject {
public:
    // Adds the merge extension.
    explicit TRMCardObject(I_CardOwner* owner = nullptr);

    TCardPutinExt& PutinExt() const { return *FindExtension<TCardPutinExt>(); }

    // A linked face with no content of its own: word 1 and the tag; any other face: its face
    // record (own content is never dropped for a tag).
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    // A first word with bit 0 set: the tag follows; else a face record.
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;

    // Through TRMAddOperation: the face stops being linked.
    void AddObjects(std::vector<std::unique_ptr<TDrawObject>> objects) override;
    // Refused in label-face merge mode (Exception "TCardObject.CopyObjectsFrom"); a linked face
    // first loses its link, in the same step.
    void CopyObjectsFrom(const TCardData& source, const TLabelGeometry* sourceGeometry) override;

    // Sets up the context (merge binding, object frames from the settings) and paints the
    // record's library design in label-face merge mode, the library design of a linked face,
    // or the face's own objects.
    void PaintObjects(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TPoint& offset,
                      bool withoutGrid, const TRect* updateRect, TDrawingContext& context) override;
    // A label with a bleed and no background shows the bleed in pale yellow around a white
    // inside in the editor.
    void PaintBackground(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TPoint& offset,
                         bool withoutGrid, const TRect* updateRect, TColor editorBackColor) override;

    // The link tag this drawing uses: the record's in label-face merge mode, else the face's.
    AnsiString LinkTagFor(const TDrawingContext& context) const;

protected:
    // A linked face prints the library design with the item number moved by the label's
    // printed count, or nothing when the library has none.
    void PrintInside(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context) override;

private:
    TSheetPutinExt* SheetPutinExt() const;
    bool LabelFaceMergeMode() const;
    void PaintLinked(const AnsiString& tag, const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                     const TPoint& offset, const TRect* updateRect, TDrawingContext& context) const;
};

// The library's entry for a tag; none for an empty tag or without a library.
TCardCache* FindLibraryEntry(const AnsiString& tag);
