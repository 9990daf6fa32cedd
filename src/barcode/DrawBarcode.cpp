/*
 * Keeps a barcode's settings and frame line as properties of a drawing object, prints the label's
 * symbol into the frame and computes how the frame changes with the symbol. Printing turns the
 * settings into a text and passes it to AddBarcodeElements, which emits the barcode and, where
 * there is one, the frame line. Measuring asks the virtual SizingText for a representative text,
 * so overriding that one method changes both FrameHoldingSymbol and HoldsWholeSymbol.
 */
#include "barcode/DrawBarcode.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeGraphicsElement.h"
#include "barcode/BarcodePainting.h"
#include "document/DrawingContext.h"
#include "document/shape/ShapeElements.h"
#include "foundation/CsvUtils.h"
#include "foundation/GraphicsContext.h"
#include "platform/Rounding.h"

#include <QtGlobal>
#include <algorithm>

namespace {

constexpr int32_t kBarcodeTag = 1;

} // namespace

// --- TForV3Barcode_NumberingProperty

void TForV3Barcode_NumberingProperty::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    // The start is remembered because a failed read may stop anywhere in the record; going back to
    // it lets whatever follows be read from the right place.
    const int64_t position = stream.GetPosition();
    try {
        TNumberingProperty::LoadFromStream(stream, shared);
    } catch (const std::exception& error) {
        qDebug("older barcode numbering record absent: %s", error.what());
        stream.SetPosition(position);
        return;
    }
    if (!m_owner || Format.empty())
        return;
    try {
        // Format is cleared only after the text has been taken over: when unquoting fails, both
        // the data text and Format stay.
        m_owner->Barcode().Text = UnquoteCsvField(Format);
    } catch (const std::exception&) {
        return; // the data text stays as it was
    }
    Format.clear();
}

// --- TDrawBarcode_Base

TDrawBarcode_Base::TDrawBarcode_Base()
    : LineProperty(std::make_unique<TLineProperty>()), BarCodeProperty(std::make_unique<TBarcodeProperty>())
{
    LineProperty->PenStyle = psClear;
}

TDrawBarcode_Base::~TDrawBarcode_Base() = default;

void TDrawBarcode_Base::ListProperties(TPropertyList& list) const
{
    TDrawRectShape::ListProperties(list);
    list.push_back(LineProperty.get());
    list.push_back(BarCodeProperty.get());
}

// Returns the undo record of the property that was changed, or null for a target that a barcode
// does not have.
std::unique_ptr<TColorUndoInfo> TDrawBarcode_Base::SetFillColor(TColor color, TGradientKind, TFillTarget target)
{
    switch (target) {
    case TFillTarget::LineColor:
        return LineProperty->SetColorUndoable(color);
    case TFillTarget::FillColor:
    case TFillTarget::FontColor:
        return BarCodeProperty->SetBarColor(color);
    default:
        return nullptr;
    }
}

void TDrawBarcode_Base::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    switch (target) {
    case TFillTarget::LineColor:
        // The cast checks that the undo record fits the target; null or a record of another kind
        // changes nothing.
        if (const auto* line = dynamic_cast<const TLineColorUndoInfo*>(info))
            LineProperty->RestoreColor(*line);
        break;
    case TFillTarget::FillColor:
    case TFillTarget::FontColor:
        if (const auto* bars = dynamic_cast<const TBarColorUndoInfo*>(info))
            BarCodeProperty->RestoreBarColor(*bars);
        break;
    default:
        break;
    }
}

TRect TDrawBarcode_Base::GetRedrawBox(const TCoordSystem& system) const
{
    // A mark stands at most its side out of the frame; one pixel more for rounding.
    constexpr int32_t room = OverflowMarkPixels + 1;
    const TRect box = TDrawRectShape::GetRedrawBox(system);
    return {box.Left - room, box.Top - room, box.Right + room, box.Bottom + room};
}

void TDrawBarcode_Base::AddBarcodeElements(I_GraphicsCanvas& canvas, const TFloatPoint& origin,
                                           const AnsiString& text, const TBarcodeRecord& record) const
{
    const TFloatRect rect = FrameOnPage(origin);
    // The tag covers the barcode and its frame line, and goes back to 0 so that later elements do
    // not join the piece.
    canvas.setTag(kBarcodeTag);
    canvas.drawElement(std::make_unique<TBarcodeGraphicsElement>(rect, text, record));
    if (LineProperty->PenStyle != psClear)
        canvas.drawElement(std::make_unique<TRectangleElement>(rect, *LineProperty, TFillProperty(),
                                                               FloatPoint(0, 0), canvas.isRecording()));
    canvas.setTag(0);
}

AnsiString TDrawBarcode_Base::SizingText(const TBarcodeProperty&) const
{
    return {};
}

namespace {

// One side of a frame whose symbol changes size: a side that follows, or that the old symbol
// filled (or passed), becomes the new symbol's; a roomier one only grows when the new symbol
// needs more; a symbol of nothing (data its symbology refuses) leaves the side as it is, and
// the first symbol after it takes the side, which was sized for another.
int64_t SideHolding(int64_t side, int64_t oldSymbol, int64_t newSymbol, bool follow)
{
    if (newSymbol <= 0)
        return side;
    // With Grow, a side of 5000 around an old symbol of 4000 stays 5000 for a new symbol of 4500
    // and becomes 6000 for one of 6000; a side of 4000 would become 4500.
    return follow || oldSymbol <= 0 || side <= oldSymbol ? newSymbol : std::max(side, newSymbol);
}

} // namespace

TCoordRect TDrawBarcode_Base::FrameHoldingSymbol(const TBarcodeProperty& settings, const TPoint& faceSize,
                                                 TSymbolFit fit) const
{
    const TCoordRect& frame = Frame();
    // The old size comes from the object's own settings, so this has to run before the new
    // settings are stored there; afterwards both sizes would be equal.
    const TPoint before = BarcodeSymbolSize(Barcode().BarcodeRecord, SizingText(Barcode()));
    const TPoint symbol = BarcodeSymbolSize(settings.BarcodeRecord, SizingText(settings));
    // The sides are computed in 64 bits because the difference of two 32-bit coordinates can
    // overflow.
    const int64_t width = int64_t{frame.Right()} - frame.Left();
    const int64_t height = int64_t{frame.Bottom()} - frame.Top();
    const bool follow = fit == TSymbolFit::Follow;
    int64_t w = SideHolding(width, before.X, symbol.X, follow);
    int64_t h = SideHolding(height, before.Y, symbol.Y, follow);
    if (w == width && h == height)
        return frame;
    // No larger than the face; a symbol larger still shows its overflow marks.
    if (faceSize.X > 0)
        w = std::min<int64_t>(w, faceSize.X);
    if (faceSize.Y > 0)
        h = std::min<int64_t>(h, faceSize.Y);
    // Moves a side back just far enough: a start of 3000 with size 4000 on a face of 6000 becomes
    // 2000. A size equal to the face gives 0, and a start that is already negative stays.
    const auto onFace = [](int32_t from, int64_t size, int32_t face) {
        return std::min<int64_t>(from, std::max<int64_t>(0, face - size));
    };
    const int64_t left = onFace(frame.Left(), w, faceSize.X);
    const int64_t top = onFace(frame.Top(), h, faceSize.Y);
    return TCoordRect(ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + w), ClampToInt32(top + h));
}

bool TDrawBarcode_Base::HoldsWholeSymbol() const
{
    const TCoordRect& frame = Frame();
    const TPoint symbol = BarcodeSymbolSize(Barcode().BarcodeRecord, SizingText(Barcode()));
    // A symbol exactly as large as the frame counts as held.
    return symbol.X <= int64_t{frame.Right()} - frame.Left() && symbol.Y <= int64_t{frame.Bottom()} - frame.Top();
}

// --- TDrawBarCode

TDrawBarCode::TDrawBarCode() : ForV3Barcode_NumberingProperty(std::make_unique<TForV3Barcode_NumberingProperty>(this))
{
}

TDrawBarCode::~TDrawBarCode() = default;

void TDrawBarCode::ListProperties(TPropertyList& list) const
{
    // The older numbering record comes after the barcode settings; read before them, the text it
    // supplies would be overwritten.
    TDrawBarcode_Base::ListProperties(list);
    list.push_back(ForV3Barcode_NumberingProperty.get());
}

// --- TDrawNumberingBarcode

RM_DRAW_OBJECT_CLASS_IMPL(TDrawNumberingBarcode)

void TDrawNumberingBarcode::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawRectShape::PrintOn(canvas, origin, context);
    AnsiString text;
    try {
        // A failed conversion puts the error's message in place of the barcode; other exceptions
        // pass to the caller.
        text = Barcode().LabelText(context.ItemNumber, context.NumberingStart, Now());
    } catch (const EConvertError& error) {
        PrintInvalid(canvas, origin, error.Message());
        return;
    }
    AddBarcodeElements(canvas, origin, text, Barcode().BarcodeRecord);
}

AnsiString TDrawNumberingBarcode::SizingText(const TBarcodeProperty& settings) const
{
    try {
        // A text that cannot be converted gives an empty one, so measuring a frame does not fail
        // on settings that PrintOn would report as invalid.
        return settings.LabelText(0, 0, Now());
    } catch (const EConvertError&) {
        return {};
    }
}
