/*
 * Draws the text template's own part first and then one more element in the same frame: a
 * placeholder, an error element or the finished label. The text is worked out afresh on every
 * print from the context's item number and numbering start, so one object can give different
 * labels their own numbers.
 */
#include "document/numbering/DrawNumbering.h"

#include "document/DrawingContext.h"
#include "document/ObjectElements.h"
#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsContext.h"
#include "platform/Exceptions.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawNumbering)

TDrawNumbering::TDrawNumbering() : NumberingProperty(std::make_unique<TNumberingProperty>()) {}

TDrawNumbering::~TDrawNumbering() = default;

void TDrawNumbering::ListProperties(TPropertyList& list) const
{
    TDrawCharacter_Template::ListProperties(list);
    // The list only borrows the pointer; the object keeps ownership.
    list.push_back(NumberingProperty.get());
}

void TDrawNumbering::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawCharacter_Template::PrintOn(canvas, origin, context);
    const TFloatRect frame = FrameOnPage(origin);
    if (NumberingProperty->Format.empty()) {
        canvas.drawElement(std::make_unique<TDrawEmptyObjElement>(frame, Sjis("ﾅﾝﾊﾞﾘﾝｸﾞ"), Char().Vertical));
        return;
    }
    AnsiString text;
    // Only EConvertError becomes an element on the page; other exceptions pass through to the
    // caller.
    try {
        text = NumberingProperty->LabelText(context.ItemNumber, context.NumberingStart, Now());
    } catch (const EConvertError& error) {
        canvas.drawElement(std::make_unique<TInvalidElement>(frame, error.Message()));
        return;
    }
    canvas.drawElement(std::make_unique<TDrawCharElement>(frame, LayoutBoxOnPage(origin), CreateCharDrawing({text})));
}
