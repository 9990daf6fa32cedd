/*
 * Both ways of inserting a registered shape hand its class to shared templates, so only the type
 * is chosen here.
 */
#include "document/autoshape/AutoShapeCreator.h"

#include "document/autoshape/DrawAutoShape.h"
#include "document/illust/IllustCreator.h"

TDrawAutoShape* TDrawAutoShapeCreator::InsertAtCenter(TCardObject& card, std::shared_ptr<I_Illust> image)
{
    return InsertImageKindAtViewCentre<TDrawAutoShape>(card, std::move(image));
}

std::unique_ptr<TDrawRectShape> TDrawAutoShapeCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawAutoShape>();
}
