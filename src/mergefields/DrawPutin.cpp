/*
 * Draws a text object whose lines are fetched from the merge binding each time it is drawn.
 * PrintOn lets the template draw first, asks SelectPutinLabel for the binding, then has GetText
 * fill the lines and CreateCharDrawing lay them out. When there is no binding or no text, a
 * recording canvas is left as the template drew it and other canvases get the placeholder.
 */
#include "mergefields/DrawPutin.h"

#include "document/text/CharDrawElement.h"
#include "foundation/GraphicsContext.h"
#include "mergefields/PutinInvalidElement.h"
#include "mergefields/PutinLabel.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawPutin)

TDrawPutin::TDrawPutin() : PutinProperty(std::make_unique<TPutinProperty>())
{
    PutinProperty->AcceptedCategories = TPutinProperty::TextCategories;
}

TDrawPutin::~TDrawPutin() = default;

void TDrawPutin::ListProperties(TPropertyList& list) const
{
    TDrawCharacter_Template::ListProperties(list);
    // The list gets a bare pointer; ownership stays with this object.
    list.push_back(PutinProperty.get());
}

AnsiString TDrawPutin::PlaceholderCaption() const
{
    return PutinProperty->PlaceholderCaption();
}

void TDrawPutin::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawCharacter_Template::PrintOn(canvas, origin, context);
    TStrings lines;
    TPutinInfo* binding = SelectPutinLabel(context);
    if (binding && PutinProperty->GetText(binding, lines)) {
        std::unique_ptr<TCharDrawing> drawing = CreateCharDrawing(lines);
        drawing->NumberText = PutinProperty->GivesNumberText(binding);
        canvas.drawElement(
            std::make_unique<TDrawCharElement>(FrameOnPage(origin), LayoutBoxOnPage(origin), std::move(drawing)));
        return;
    }
    if (canvas.isRecording())
        return;
    const AnsiString caption = PlaceholderCaption();
    // No caption gives a layout without lines, not one with a single blank line.
    auto layout = CreateCharDrawing(caption.empty() ? TStrings{} : TStrings{caption});
    layout->AutoReduction = true;
    canvas.drawElement(std::make_unique<TPutinInvalidElement>(FrameOnPage(origin), std::move(layout)));
}
