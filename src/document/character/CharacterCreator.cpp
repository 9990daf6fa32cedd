/*
 * Makes text objects, either for the base creator or directly in the middle of the view.
 */
#include "document/character/CharacterCreator.h"

#include "document/CardObject.h"
#include "document/character/DrawCharacter.h"

#include <algorithm>

std::unique_ptr<TDrawRectShape> TDrawCharacterCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawCharacter>();
}

TDrawCharacter* TDrawCharacterCreator::InsertAtCenter(TCardObject& card)
{
    const TLabelGeometry geometry = card.GetGeometry();
    const int32_t side = std::min(geometry.Width, geometry.Height);
    const int32_t width = side / 3;
    const int32_t height = side / 4;
    const TPoint center = card.ViewCenterOnFace();
    std::unique_ptr<TDrawCharacter> text = CreateDrawObjectOf<TDrawCharacter>();
    // On a face of 90 by 60 the side is 60, so the text is 20 by 15; centred on (45, 30) it runs
    // from (35, 23) to (55, 38).
    const int32_t left = center.X - width / 2;
    const int32_t top = center.Y - height / 2;
    text->Frame() = TCoordRect(left, top, left + width, top + height);
    // Taken before the move, which leaves text empty.
    TDrawCharacter* inserted = text.get();
    card.AddObject(std::move(text));
    inserted->Text().Lines.clear();
    inserted->NotifyChanged();
    return inserted;
}
