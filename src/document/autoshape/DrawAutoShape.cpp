/*
 * Ties a registered shape's picture, line and fill settings to its records, its drawing and its
 * colour changes. The constructor makes the three property objects, and the same objects then
 * serve the record list, each draw and the colour calls, so a change to one shows at the next
 * draw.
 */
#include "document/autoshape/DrawAutoShape.h"

#include "document/ObjectElements.h"
#include "document/autoshape/AutoShapeElement.h"
#include "foundation/GraphicsContext.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawAutoShape)

TDrawAutoShape::TDrawAutoShape()
    : IllustProperty(std::make_unique<TIllustProperty>()), LineProperty(std::make_unique<TLineProperty>()),
      FillProperty(std::make_unique<TFillProperty>())
{
    FillProperty->BrushStyle = bsSolid;
    FillProperty->Color = clSilver;
}

TDrawAutoShape::~TDrawAutoShape() = default;

void TDrawAutoShape::ListProperties(TPropertyList& list) const
{
    // The base class adds its entries first, which keeps the list in the record order: flag and
    // rectangle before image, line and fill.
    TDrawImage::ListProperties(list);
    list.push_back(IllustProperty.get());
    list.push_back(LineProperty.get());
    list.push_back(FillProperty.get());
}

void TDrawAutoShape::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext&)
{
    if (IllustProperty->HasIllust())
        canvas.drawElement(std::make_unique<TAutoShapeElement>(FrameOnPage(origin), *IllustProperty, *LineProperty,
                                                               *FillProperty, canvas.isRecording()));
    else if (!canvas.isRecording())
        canvas.drawElement(std::make_unique<TDrawEmptyObjElement>(FrameOnPage(origin), Sjis("登録図形"), false));
}

// The line settings go along because a target may name the line colour.
std::unique_ptr<TColorUndoInfo> TDrawAutoShape::SetFillColor(TColor color, TGradientKind gradient, TFillTarget target)
{
    return SetShapeColor(LineProperty.get(), FillProperty.get(), color, gradient, target);
}

void TDrawAutoShape::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    RestoreShapeColor(LineProperty.get(), FillProperty.get(), info, target);
}
