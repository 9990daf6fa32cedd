#include "document/illust/IllustCreator.h"

#include "document/illust/DrawIllust.h"
#include "document/illust/IllustPlugins.h"

#include <algorithm>

void TDrawIllustCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    const std::shared_ptr<I_IllustSelector> selector = DrawIllustPlugins().Selector;
    if (!selector)
        return;
    bool keepAspect = true;
    std::shared_ptr<I_Illust> image = selector->SelectIllust(nullptr, keepAspect);
    if (!image)
        return;
    std::unique_ptr<TDrawIllust> object = CreateDrawObjectOf<TDrawIllust>();
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    if (keepAspect)
        object->RectProp().FitAspect(image->GetWidth(), image->GetHeight());
    object->Illust().KeepAspect = keepAspect;
    object->Illust().SetIllust(std::move(image));
    card->AddObject(std::move(object));
}

TCoordRect ViewCentreSquare(const TCardObject& card)
{
    const TLabelGeometry geometry = card.GetGeometry();
    const int32_t side = std::min(geometry.Width, geometry.Height) / 3;
    const TPoint center = card.ViewCenterOnFace();
    const int32_t left = center.X - side / 2;
    const int32_t top = center.Y - side / 2;
    return TCoordRect(left, top, left + side, top + side);
}

TDrawIllust* TDrawIllustCreator::InsertAtCenter(TCardObject& card, std::shared_ptr<I_Illust> image)
{
    return InsertImageKindAtViewCentre<TDrawIllust>(card, std::move(image));
}

std::unique_ptr<TDrawRectShape> TDrawIllustCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawIllust>();
}

std::unique_ptr<TDrawIllust> NewIllustObjectFromFile(const AnsiString& path)
{
    std::unique_ptr<TDrawIllust> object = CreateDrawObjectOf<TDrawIllust>();
    object->Illust().LoadFromFile(path);
    return object;
}
