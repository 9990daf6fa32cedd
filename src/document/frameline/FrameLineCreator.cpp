/*
 * Turns a finished drag into a ruled table, setting the frame before the dialog runs because the
 * dialog lays out the columns and rows over that rectangle.
 */
#include "document/frameline/FrameLineCreator.h"

#include "document/CardObject.h"
#include "document/frameline/DrawFrameLine.h"

TDrawFrameLinePlugins& DrawFrameLinePlugins()
{
    static TDrawFrameLinePlugins plugins{&TDrawFrameLine::StaticClass(), {}};
    return plugins;
}

std::unique_ptr<TDrawRectShape> TDrawFrameLineCreator::MakeObject() const
{
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*DrawFrameLinePlugins().FrameLineClass);
    return std::unique_ptr<TDrawRectShape>(static_cast<TDrawRectShape*>(object.release()));
}

void TDrawFrameLineCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    // This is a reference into the shared plug-ins, so the dialog must not be replaced while it
    // runs.
    const auto& dialog = DrawFrameLinePlugins().ExecCreateFrameLineDlg;
    if (!card || IsTooSmall() || !dialog)
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    auto* table = GetProperty<TFrameLineProperty>(*object);
    if (!table)
        return;
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    // On false the unique_ptr destroys the table, and the card is left untouched.
    if (!dialog(*table, object->RectProp()))
        return;
    card->AddObject(std::move(object));
}
