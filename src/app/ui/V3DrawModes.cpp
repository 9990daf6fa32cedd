#include "app/ui/V3DrawModes.h"

#include "document/character/CharacterCreator.h"
#include "document/character/DrawCharacter.h"
#include "document/line/LineCreator.h"
#include "document/numbering/NumberingCreator.h"
#include "document/shape/ShapeCreators.h"
#include "editor/ui/CardEditor.h"

namespace {

template <class T>
TCreatorFactory Tool()
{
    return [](I_ObjectGestureSite& site) -> std::unique_ptr<TDrawObjCreator> { return std::make_unique<T>(site); };
}

TCreatorFactory NoTool()
{
    return [](I_ObjectGestureSite&) -> std::unique_ptr<TDrawObjCreator> { return nullptr; };
}

} // namespace

std::vector<TCreatorFactory> MainInsertTools()
{
    std::vector<TCreatorFactory> tools(14, NoTool());
    tools[0] = Tool<TDrawCharacterCreator>();
    tools[1] = Tool<TDrawLineCreator>();
    tools[2] = Tool<TDrawRectangleCreator>();
    tools[3] = Tool<TDrawEllipseCreator>();
    tools[7] = Tool<TDrawNumberingCreator>();
    return tools;
}

TV3DrawModes::TV3DrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions,
                           std::function<void()> textInserted)
    : TCardEdDrawModes(std::move(factories), std::move(actions)), m_textInserted(std::move(textInserted))
{
}

void TV3DrawModes::SelectTool(QAction* sender)
{
    TCardEdDrawModes::SelectTool(sender);
    TCardEditor* editor = Editor();
    if (!editor || !dynamic_cast<TDrawCharacterCreator*>(CurrentCreator()))
        return;
    TCardEdDrawModes::SelectTool(nullptr);
    TCardObject* face = editor->GetCard();
    if (!face)
        return;
    TDrawCharacter* text = TDrawCharacterCreator::InsertAtCenter(*face);
    editor->ClearSelection();
    editor->AddSelection(text);
    if (m_textInserted)
        m_textInserted();
}
