/*
 * Tracks which insert tool is current and supplies the creator that goes with it. Factories,
 * actions and creators share one index; the constructor wires the actions, and SetEditor() makes
 * the creators. A triggered action leads to SelectToolAt(), and CurrentCreator() then prefers a
 * one-use creator to the tool's regular one.
 */
#include "editor/ui/CardEdDrawModes.h"

#include "document/DrawObjCreator.h"
#include "editor/ui/CardEditor.h"

TCardEdDrawModes::TCardEdDrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions)
    : m_factories(std::move(factories))
{
    // Pads a short list with null and cuts a long one, so that each factory has exactly one action
    // slot.
    actions.resize(m_factories.size(), nullptr);
    for (size_t i = 0; i < m_factories.size(); ++i) {
        QAction* action = actions[i];
        m_actions.emplace_back(action);
        if (!action)
            continue;
        action->setCheckable(true);
        action->setData(static_cast<int>(i));
        QObject::connect(action, &QAction::triggered, &m_connections, [this, action] { SelectTool(action); });
    }
    SelectNoTool();
}

TCardEdDrawModes::~TCardEdDrawModes() = default;

void TCardEdDrawModes::SetEditor(TCardEditor* editor)
{
    TCardEdModule::SetEditor(editor);
    // Creators are made for one editor, so all of them go when it changes, the one-use and retired
    // ones included.
    m_oneUseCreator.reset();
    m_retiredCreator.reset();
    m_creators.clear();
    if (!editor)
        return;
    for (const TCreatorFactory& factory : m_factories)
        m_creators.push_back(factory(*editor));
}

void TCardEdDrawModes::SelectTool(QAction* sender)
{
    SelectToolAt(sender ? sender->data().toInt() : -1);
}

// The replaced one-use creator is parked in m_retiredCreator and destroyed only at a later
// selection or change of editor.
void TCardEdDrawModes::SelectToolAt(int index)
{
    // The gesture that ends the tool may still be running in the creator.
    m_retiredCreator = std::move(m_oneUseCreator);
    for (const QPointer<QAction>& action : m_actions)
        if (action)
            action->setChecked(false);
    if (index >= 0 && index < ToolCount()) {
        m_current = index;
        if (QAction* action = m_actions[static_cast<size_t>(index)])
            action->setChecked(true);
    } else {
        m_current = -1;
    }
}

void TCardEdDrawModes::SelectToolWith(int index, std::unique_ptr<TDrawObjCreator> creator)
{
    // Selecting comes first because it clears the one-use slot. If the index is out of range, the
    // new creator is destroyed on return.
    SelectToolAt(index);
    if (m_current >= 0)
        m_oneUseCreator = std::move(creator);
}

TDrawObjCreator* TCardEdDrawModes::CurrentCreator() const
{
    if (m_oneUseCreator)
        return m_oneUseCreator.get();
    return Creator(m_current);
}

TDrawObjCreator* TCardEdDrawModes::Creator(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_creators.size()))
        return nullptr;
    return m_creators[static_cast<size_t>(index)].get();
}
