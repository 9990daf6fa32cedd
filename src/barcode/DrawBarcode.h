#pragma once
// The barcode drawing objects. Every barcode keeps its frame line (none at creation) and its
// barcode settings; the numbering barcode prints a fixed text or one number per label, the
// merge barcode (DrawPutinBarcode.h) the current record's value.
// Record: Flag, Rect, Line, the barcode settings, then the numbering settings that designs
// of the third version kept their data in (kept for them, read back into the data text).

#include "barcode/BarcodeProperty.h"
#include "document/DrawRectShape.h"
#include "document/numbering/NumberingProperty.h"
#include "document/shape/ShapeProperties.h"

#include <memory>

class TDrawBarCode;

// The numbering record of older designs, linked to its barcode. A record that cannot be read
// counts as absent; a format found there becomes the barcode's data text and is then dropped,
// so that it never overwrites later edits of that text.
class TForV3Barcode_NumberingProperty : public TNumberingProperty {
    RM_OBJ_PROPERTY_CLASS(TForV3Barcode_NumberingProperty)
public:
    TForV3Barcode_NumberingProperty() = default;
    explicit TForV3Barcode_NumberingProperty(TDrawBarCode* owner) : m_owner(owner) {}

    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;

private:
    TDrawBarCode* m_owner = nullptr;
};

class TDrawBarcode_Base : public TDrawRectShape {
public:
    TDrawBarcode_Base();
    ~TDrawBarcode_Base() override;

    TLineProperty& Line() { return *LineProperty; }
    const TLineProperty& Line() const { return *LineProperty; }
    TBarcodeProperty& Barcode() { return *BarCodeProperty; }
    const TBarcodeProperty& Barcode() const { return *BarCodeProperty; }

    // The frame with room for the overflow marks outside it, so that a change that makes the
    // symbol pass its frame shows them.
    TRect GetRedrawBox(const TCoordSystem& system) const override;
    // The line colour sets the frame; the fill and text colour set bars and text together.
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;

    // The data a frame is sized for at settings: a merge barcode's sample (no data).
    virtual AnsiString SizingText(const TBarcodeProperty& settings) const;
    // How a frame answers a new symbol: each side the present symbol fills follows it and a
    // roomier side only grows when it needs more (a new value, scale, height or turn), or every
    // side follows it (a new kind, whose symbol has nothing of the one before).
    enum class TSymbolFit { Grow, Follow };
    // The frame for the symbol of settings in place of the object's own, as fit says (sides
    // change to the right and downwards); the result is no larger than a face of faceSize
    // (1/100 mm) and moved back onto it as far as its top-left corner allows. The frame itself
    // when no side changes; a side stays for a symbol of data its kind refuses.
    TCoordRect FrameHoldingSymbol(const TBarcodeProperty& settings, const TPoint& faceSize,
                                  TSymbolFit fit = TSymbolFit::Grow) const;
    // Whether the frame holds the whole symbol of the barcode's own settings.
    bool HoldsWholeSymbol() const;

protected:
    void ListProperties(TPropertyList& list) const override;
    // The barcode of text in the frame, tagged as one piece, with the frame line when it has one.
    void AddBarcodeElements(I_GraphicsCanvas& canvas, const TFloatPoint& origin, const AnsiString& text,
                            const TBarcodeRecord& record) const;

private:
    std::unique_ptr<TLineProperty> LineProperty;
    std::unique_ptr<TBarcodeProperty> BarCodeProperty;
};

class TDrawBarCode : public TDrawBarcode_Base {
public:
    TDrawBarCode();
    ~TDrawBarCode() override;

    TForV3Barcode_NumberingProperty& OlderNumbering() { return *ForV3Barcode_NumberingProperty; }

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TForV3Barcode_NumberingProperty> ForV3Barcode_NumberingProperty;
};

class TDrawNumberingBarcode : public TDrawBarCode {
    RM_DRAW_OBJECT_CLASS(TDrawNumberingBarcode)
public:
    // The object frame, then the label's text (its number from the label's place in the run,
    // its dates at the current moment) as a barcode.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // The first label's text.
    AnsiString SizingText(const TBarcodeProperty& settings) const override;
};
