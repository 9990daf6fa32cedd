/*
 * Creates merge images in two ways that both end in the card owning the object. CreateObject
 * builds one from the registered class, gives it the dragged frame and adds it only if its dialog
 * is confirmed. InsertPutinIllustObject skips the dialog and binds the field itself.
 */
#include "mergefields/PutinIllustCreator.h"

#include "document/CardObject.h"
#include "mergefields/DrawPutinIllust.h"

#include <algorithm>

TDrawPutinIllustPlugins& DrawPutinIllustPlugins()
{
    static TDrawPutinIllustPlugins plugins{&TDrawPutinIllust::StaticClass()};
    return plugins;
}

std::unique_ptr<TDrawRectShape> TDrawPutinIllustCreator::MakeObject() const
{
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*DrawPutinIllustPlugins().IllustClass);
    // The cast is unchecked, so IllustClass has to name a class derived from TDrawRectShape.
    return std::unique_ptr<TDrawRectShape>(static_cast<TDrawRectShape*>(object.release()));
}

void TDrawPutinIllustCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    object->SetCard(card);
    if (object->EditProperties())
        card->AddObject(std::move(object));
}

TDrawPutinIllust* InsertPutinIllustObject(TCardObject& card, const TPoint& pageSize, const TPoint& viewCenter,
                                          const TPoint& workAreaSize, const AnsiString& fieldName)
{
    auto object = std::make_unique<TDrawPutinIllust>();
    // With a page of 21000 by 29700 the side is 7000; a view centre X of 20000 and a work area
    // 10000 wide then give left = 20000 - 5000 - 3500 = 11500.
    const int32_t side = std::min(pageSize.X, pageSize.Y) / 3;
    const int32_t left = viewCenter.X - workAreaSize.X / 2 - side / 2;
    const int32_t top = viewCenter.Y - workAreaSize.Y / 2 - side / 2;
    object->Frame() = TCoordRect(left, top, left + side, top + side);
    TPutinProperty binding;
    binding.FieldName = fieldName;
    object->Putin().Assign(binding);
    // Taken before the move, which empties the unique_ptr.
    TDrawPutinIllust* added = object.get();
    card.AddObject(std::move(object));
    added->NotifyChanged();
    return added;
}
