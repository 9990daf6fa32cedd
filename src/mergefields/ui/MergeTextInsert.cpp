/*
 * Builds a merge text from the editor's page size and stored view centre, then hands it to the
 * card.
 */
#include "mergefields/ui/MergeTextInsert.h"

#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"
#include "mergefields/DrawPutin.h"

#include <algorithm>

TDrawPutin* InsertMergeTextAtViewCentre(TCardEditor& editor, const AnsiString& fieldName)
{
    TCardObject* card = editor.GetCard();
    if (!card)
        return nullptr;
    auto object = CreateDrawObjectOf<TDrawPutin>();
    const TPoint page = editor.GetPageSize();
    // A page of 9100 by 5500 gives side 5500, width 1833 and height 1375.
    const int32_t side = std::min(page.X, page.Y);
    const int32_t width = side / 3;
    const int32_t height = side / 4;
    // The stored centre counts from the plane's corner, the face from the middle of the plane.
    const TPoint stored = editor.GetStoredViewCenter();
    const TPoint& extent = editor.VirtualExtent();
    const int32_t left = stored.X - extent.X / 2 - width / 2;
    const int32_t top = stored.Y - extent.Y / 2 - height / 2;
    object->Frame() = TCoordRect(left, top, left + width, top + height);
    object->Putin().FieldName = fieldName;
    // Taken before the move empties the unique pointer; the change is announced once the card
    // holds the object.
    TDrawPutin* added = object.get();
    card->AddObject(std::move(object));
    added->NotifyChanged();
    return added;
}
