/*
 * Makes numbering objects in two ways: from a drag, where the settings callback must answer true,
 * and directly at the view centre with settings taken from a TNumbering. Both create the object
 * from the class held in the process-wide plug-ins, and both fill in frame and settings before the
 * card takes ownership.
 */
#include "document/numbering/NumberingCreator.h"

#include "document/CardObject.h"
#include "document/numbering/DrawNumbering.h"
#include "document/numbering/Numbering.h"

#include <algorithm>

TDrawNumberingPlugins& DrawNumberingPlugins()
{
    static TDrawNumberingPlugins plugins{&TDrawNumbering::StaticClass(), {}};
    return plugins;
}

namespace {

// Of the holder's class, with its class defaults.
std::unique_ptr<TDrawRectShape> NewNumberingObject()
{
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*DrawNumberingPlugins().NumberingClass);
    // The cast is unchecked: NumberingClass must derive from TDrawRectShape, and for
    // InsertAtCenter from TDrawNumbering.
    return std::unique_ptr<TDrawRectShape>(static_cast<TDrawRectShape*>(object.release()));
}

} // namespace

std::unique_ptr<TDrawRectShape> TDrawNumberingCreator::MakeObject() const
{
    return NewNumberingObject();
}

void TDrawNumberingCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    const auto& edit = DrawNumberingPlugins().EditSettings;
    if (!edit)
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    auto* settings = GetProperty<TNumberingProperty>(*object);
    // Returning here destroys the object, since the card has not received it yet.
    if (!settings || !edit(*settings))
        return;
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    card->AddObject(std::move(object));
}

TDrawNumbering* TDrawNumberingCreator::InsertAtCenter(TCardObject& card, const TPoint& visibleArea,
                                                      const TNumbering& engine, int32_t initialValue, int32_t step)
{
    const int32_t side = std::min(visibleArea.X, visibleArea.Y);
    // Integer division: a visible area of 9000 by 6000 gives width 2000 and height 1500, so a
    // centre at 5000, 5000 puts the corner at 4000, 4250.
    const int32_t width = side / 3;
    const int32_t height = side / 4;
    const TPoint center = card.ViewCenterOnFace();
    std::unique_ptr<TDrawRectShape> made = NewNumberingObject();
    // Taken before the move below empties the owning pointer, so it can still be used and
    // returned.
    auto* object = static_cast<TDrawNumbering*>(made.get());
    const int32_t left = center.X - width / 2;
    const int32_t top = center.Y - height / 2;
    object->Frame() = TCoordRect(left, top, left + width, top + height);
    TNumberingProperty& settings = object->Numbering();
    settings.Format = engine.Format();
    settings.FullWidth = engine.FullWidth;
    settings.InitialValue = initialValue;
    settings.Step = step;
    card.AddObject(std::move(made));
    object->NotifyChanged();
    return object;
}
