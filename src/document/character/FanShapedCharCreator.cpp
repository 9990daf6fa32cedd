/*
 * Turns a finished drag into text on an arc: an object of the plug-in class is filled in by the
 * dialog, then given its frame and handed to the card.
 */
#include "document/character/FanShapedCharCreator.h"

#include "document/CardObject.h"
#include "document/character/DrawFanShapedChar.h"

TDrawFanShapedCharPlugins& DrawFanShapedCharPlugins()
{
    static TDrawFanShapedCharPlugins plugins{&TDrawFanShapedChar::StaticClass(), {}};
    return plugins;
}

std::unique_ptr<TDrawRectShape> TDrawFanShapedCharCreator::MakeObject() const
{
    // The downcast is unchecked, so the plug-in class must derive from TDrawRectShape.
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*DrawFanShapedCharPlugins().FanShapedCharClass);
    return std::unique_ptr<TDrawRectShape>(static_cast<TDrawRectShape*>(object.release()));
}

void TDrawFanShapedCharCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    const auto& edit = DrawFanShapedCharPlugins().EditNew;
    if (!edit)
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    auto* arc = GetProperty<TFanShapedCharProperty>(*object);
    auto* text = GetProperty<TStrListProperty>(*object);
    if (!arc || !text || !edit(*arc, *text))
        return;
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    // Fitting has to wait until the dialog has run, since the room needed depends on the lines and
    // settings entered there.
    object->Frame() = FrameHoldingArcLines(object->Frame(), *arc, text->Lines);
    card->AddObject(std::move(object));
}
