/*
 * Draws a picture fetched through the merge binding inside a rectangle object. PrintOn draws the
 * rectangle, then asks LabelPicture, which selects the label's binding and turns a missing
 * binding, a missing picture and a failed read into the same null pointer. PrintOn therefore needs
 * one test for the placeholder case, and past it the picture can be measured and drawn.
 */
#include "mergefields/DrawPutinIllust.h"

#include "foundation/GraphicsContext.h"
#include "mergefields/ImageAspectFit.h"
#include "mergefields/PutinLabel.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawPutinIllust)

TDrawPutinIllust::TDrawPutinIllust()
    : IllustProperty(std::make_unique<TIllustProperty>()), PutinProperty(std::make_unique<TPutinProperty>())
{
    PutinProperty->AcceptedCategories = TPutinProperty::ImageCategories;
}

TDrawPutinIllust::~TDrawPutinIllust() = default;

void TDrawPutinIllust::ListProperties(TPropertyList& list) const
{
    TDrawRectShape::ListProperties(list);
    list.push_back(IllustProperty.get());
    list.push_back(PutinProperty.get());
}

std::shared_ptr<I_Illust> TDrawPutinIllust::LabelPicture(const TDrawingContext& context) const
{
    TPutinInfo* binding = SelectPutinLabel(context);
    if (!binding)
        return nullptr;
    // A blob or image file that fails to read leaves the label without a picture; it never
    // stops a print or raises on a repaint.
    try {
        return PutinProperty->GetPicture(binding);
    } catch (...) {
        return nullptr;
    }
}

void TDrawPutinIllust::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawRectShape::PrintOn(canvas, origin, context);
    const std::shared_ptr<I_Illust> picture = LabelPicture(context);
    if (!picture) {
        if (!canvas.isRecording())
            PrintInvalid(canvas, origin, Sjis("差込画像"));
        return;
    }
    TFloatRect rect = FrameOnPage(origin);
    // Narrows the rectangle about its centre along one side at most; without keep-aspect the
    // picture is given the whole frame.
    if (IllustProperty->KeepAspect)
        rect = FitImageAspect(rect, picture->GetWidth(), picture->GetHeight());
    const uint8_t flags = IllustProperty->Transparent ? RefGraphicDrawTransparent : 0;
    canvas.drawElement(std::make_unique<TRefGraphicElement>(rect, flags, picture));
}
