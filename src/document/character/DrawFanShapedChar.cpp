#include "document/character/DrawFanShapedChar.h"

#include "foundation/GraphicsContext.h"

// --- TDrawFanShapedCharElement

TDrawFanShapedCharElement::TDrawFanShapedCharElement(const TFloatRect& rect, const TFloatRect& layoutBox,
                                                     std::unique_ptr<TFanShapedCharDrawing> drawing)
    : TRectGraphicsElement(rect), m_layoutBox(layoutBox), m_drawing(std::move(drawing))
{
}

void TDrawFanShapedCharElement::drawOn(I_GraphicsContext& context)
{
    if (!m_drawing)
        return;
    const TRect box = context.toDeviceRect(m_layoutBox);
    const TRect clip = context.toDeviceRect(Box);
    m_drawing->Draw(context.getResolution(), context.getCanvas(), clip, box);
}

// --- TDrawFanShapedChar_Template

TDrawFanShapedChar_Template::TDrawFanShapedChar_Template()
    : FanShapedCharProperty(std::make_unique<TFanShapedCharProperty>())
{
}

TDrawFanShapedChar_Template::~TDrawFanShapedChar_Template() = default;

void TDrawFanShapedChar_Template::ListProperties(TPropertyList& list) const
{
    TDrawCharacter_Template::ListProperties(list);
    list.push_back(FanShapedCharProperty.get());
}

std::unique_ptr<TColorUndoInfo> TDrawFanShapedChar_Template::SetFillColor(TColor color, TGradientKind gradient,
                                                                          TFillTarget target)
{
    if (target == TFillTarget::FontColor)
        return FanShapedCharProperty->SetFontColorUndoable(color);
    return TDrawCharacter_Template::SetFillColor(color, gradient, target);
}

void TDrawFanShapedChar_Template::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    if (target == TFillTarget::FontColor)
        FanShapedCharProperty->RestoreFontColor(dynamic_cast<const TFontColorUndoInfo*>(info));
    else
        TDrawCharacter_Template::RestoreFillColor(info, target);
}

std::unique_ptr<TFanShapedCharDrawing> TDrawFanShapedChar_Template::CreateFanShapedCharDrawing(const TStrings& lines,
                                                                                             bool withReverse) const
{
    const TFanShapedCharProperty& p = *FanShapedCharProperty;
    auto d = std::make_unique<TFanShapedCharDrawing>();
    if (p.FontSize != 0) {
        d->CharWidth = 0;
        d->CharHeight = -p.FontSize * MillimetersPerFontPoint;
    } else {
        d->CharWidth = p.CharWidth.AsMillimeters();
        d->CharHeight = p.CharHeight.AsMillimeters();
    }
    d->CharInterval = p.CharInterval.AsMillimeters();
    d->LineInterval = p.LineInterval.AsMillimeters();
    d->FontName = p.FontName;
    d->FontColor = p.FontColor;
    d->CharShift = p.CharShift;
    d->Bold = p.Bold;
    d->Italic = p.Italic;
    d->BaseAngle = p.BaseAngle;
    d->Reverse = withReverse && p.Reverse;
    d->Lines = lines;
    return d;
}

void TDrawFanShapedChar_Template::PrintLines(I_GraphicsCanvas& canvas, const TFloatPoint& origin,
                                             const TStrings& lines, bool withReverse) const
{
    const TFloatRect frame = FrameOnPage(origin);
    canvas.drawElement(
        std::make_unique<TDrawFanShapedCharElement>(frame, frame, CreateFanShapedCharDrawing(lines, withReverse)));
}

// --- TDrawFanShapedChar

RM_DRAW_OBJECT_CLASS_IMPL(TDrawFanShapedChar)

TDrawFanShapedChar::TDrawFanShapedChar() : StrListProperty(std::make_unique<TStrListProperty>()) {}

TDrawFanShapedChar::~TDrawFanShapedChar() = default;

void TDrawFanShapedChar::ListProperties(TPropertyList& list) const
{
    TDrawFanShapedChar_Template::ListProperties(list);
    list.push_back(StrListProperty.get());
}

void TDrawFanShapedChar::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawFanShapedChar_Template::PrintOn(canvas, origin, context);
    PrintLines(canvas, origin, StrListProperty->Lines, true);
}
