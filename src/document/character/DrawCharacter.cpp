/*
 * Turns text settings into a layout in millimetres and hands it to the canvas with the frame and
 * the box inside the margins. The template keeps the margins and character settings and does the
 * conversion; the text object adds the lines, supplies them when drawing and exchanges them
 * through the text flavour. Colour calls split by target: the font colour goes to the character
 * settings, anything else to the rectangle template, so an undo must name the same target as the
 * change it reverses.
 */
#include "document/character/DrawCharacter.h"

#include "document/ObjectElements.h"
#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsContext.h"

// --- TDrawCharacter_Template

TDrawCharacter_Template::TDrawCharacter_Template()
    : MarginProperty(std::make_unique<TMarginProperty>()), CharProperty(std::make_unique<TCharProperty>())
{
    Line().PenStyle = psClear;
}

TDrawCharacter_Template::~TDrawCharacter_Template() = default;

void TDrawCharacter_Template::ListProperties(TPropertyList& list) const
{
    // Base entries come first, then margins and characters, as the record order requires.
    TDrawRectangle_Template::ListProperties(list);
    list.push_back(MarginProperty.get());
    list.push_back(CharProperty.get());
}

void TDrawCharacter_Template::ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor)
{
    TDrawRectangle_Template::ResizeBy(left, top, right, bottom, factor);
    CharProperty->ScaleSizes(factor);
}

std::unique_ptr<TColorUndoInfo> TDrawCharacter_Template::SetFillColor(TColor color, TGradientKind gradient,
                                                                      TFillTarget target)
{
    if (target == TFillTarget::FontColor)
        return CharProperty->SetFontColorUndoable(color);
    return TDrawRectangle_Template::SetFillColor(color, gradient, target);
}

void TDrawCharacter_Template::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    // The cast gives null when info is missing or of another kind, and RestoreFontColor then
    // leaves the colour alone.
    if (target == TFillTarget::FontColor)
        CharProperty->RestoreFontColor(dynamic_cast<const TFontColorUndoInfo*>(info));
    else
        TDrawRectangle_Template::RestoreFillColor(info, target);
}

std::unique_ptr<TCharDrawing> TDrawCharacter_Template::CreateCharDrawing(const TStrings& lines) const
{
    const TCharProperty& c = *CharProperty;
    auto d = std::make_unique<TCharDrawing>();
    // A point size is passed as a negative height with width 0: 10 points become about -3.528 mm.
    // With size 0 the stored width and height are passed with the sign they have.
    if (c.FontSize != 0) {
        d->CharWidth = 0;
        d->CharHeight = -c.FontSize * MillimetersPerFontPoint;
    } else {
        d->CharWidth = c.CharWidth.AsMillimeters();
        d->CharHeight = c.CharHeight.AsMillimeters();
    }
    d->CharInterval = c.CharInterval.AsMillimeters();
    d->LineInterval = c.LineInterval.AsMillimeters();
    d->FontName = c.FontName;
    d->FontColor = c.FontColor;
    d->Bold = c.Bold;
    d->Italic = c.Italic;
    d->Underline = c.Underline;
    d->CharShift = c.CharShift;
    d->CharVShift = c.CharVShift;
    d->Rotation = c.Rotation;
    d->Vertical = c.Vertical;
    d->WrapMode = c.WrapMode;
    d->ForceRatio = c.ForceRatio;
    d->FixedFrame = c.FixedFrame;
    d->AutoReduction = c.AutoReduction;
    d->VertInHorz = c.VertInHorz;
    d->FixedFrameAutoSize = c.FixedFrameAutoSize;
    d->Lines = lines;
    return d;
}

TFloatRect TDrawCharacter_Template::LayoutBoxOnPage(const TFloatPoint& origin) const
{
    // A frame from 10 to 60 mm across, with a left margin of 2 mm and a right one of 3 mm, gives a
    // box from 12 to 57 mm.
    const TFloatRect r = FrameOnPage(origin);
    auto mm = [this](int side) { return static_cast<float>(MarginProperty->GetMargin(side).AsMillimeters()); };
    return FloatRect(r.Left + mm(TMarginProperty::Left), r.Top + mm(TMarginProperty::Top),
                     r.Right - mm(TMarginProperty::Right), r.Bottom - mm(TMarginProperty::Bottom));
}

// --- TDrawCharacter

RM_DRAW_OBJECT_CLASS_IMPL(TDrawCharacter)

TDrawCharacter::TDrawCharacter() : StrListProperty(std::make_unique<TStrListProperty>()) {}

TDrawCharacter::~TDrawCharacter() = default;

void TDrawCharacter::ListProperties(TPropertyList& list) const
{
    TDrawCharacter_Template::ListProperties(list);
    list.push_back(StrListProperty.get());
}

void TDrawCharacter::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    // The base draws first so that the text lies over the fill.
    TDrawCharacter_Template::PrintOn(canvas, origin, context);
    const TStrings& lines = StrListProperty->Lines;
    // The test counts lines, not characters: a single blank line is still text and brings up no
    // placeholder.
    if (!lines.empty())
        canvas.drawElement(std::make_unique<TDrawCharElement>(FrameOnPage(origin), LayoutBoxOnPage(origin),
                                                              CreateCharDrawing(lines)));
    else if (!canvas.isRecording())
        canvas.drawElement(std::make_unique<TDrawEmptyObjElement>(FrameOnPage(origin), Sjis("文字"), Char().Vertical));
}

void TDrawCharacter::GetDataFlavors(TDataFlavorList& flavors) const
{
    // TextFlavor is null until the transfer manager sets it, and until then this class offers no
    // flavour of its own.
    if (TextFlavor)
        flavors.push_back(TextFlavor);
}

void TDrawCharacter::SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object)
{
    // Flavours are compared by address, so only the very object that TextFlavor points to matches.
    // If the flavour or the type of the object differs, the object goes on to the base class
    // untouched.
    auto* lines = dynamic_cast<TStringsFlavorObject*>(object.get());
    if (&flavor != TextFlavor || !lines) {
        TDrawCharacter_Template::SetFlavorObject(flavor, object);
        return;
    }
    // The lines are moved out rather than copied, since the carrier is freed straight after. The
    // caller's pointer is then null.
    StrListProperty->Lines = std::move(lines->Lines);
    object.reset();
}

TFlavorObject* TDrawCharacter::GetFlavorObject(const TDataFlavor& flavor, bool& owned)
{
    if (&flavor != TextFlavor)
        return TDrawCharacter_Template::GetFlavorObject(flavor, owned);
    // The carrier gets its own lines, so later edits to the text do not reach it. It is released
    // as a raw pointer, and owned tells the caller to free it; for other flavours the base class
    // sets that answer.
    auto* lines = new TStringsFlavorObject();
    lines->Lines = StrListProperty->Lines;
    owned = true;
    return lines;
}
