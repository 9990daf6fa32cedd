#pragma once
// The insert tools: one object creator per tool, each bound to a checkable action of the main
// window. Choosing an action makes its creator take the next left press on the editor; the
// end of that gesture leaves the tool again.

#include "document/ObjectGesture.h"
#include "editor/ui/CardEdModule.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TDrawObjCreator;

// Makes the creator of one tool for the editor it will serve.
using TCreatorFactory = std::function<std::unique_ptr<TDrawObjCreator>(I_ObjectGestureSite& site)>;

class TCardEdDrawModes : public TCardEdModule {
public:
    // Tool i has the creator factories[i] makes and actions[i] (which may be none); the action
    // carries i as its data and chooses tool i when triggered.
    TCardEdDrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions);
    ~TCardEdDrawModes() override;

    // Makes every creator anew for the editor.
    void SetEditor(TCardEditor* editor) override;

    // The tool whose index the sender carries, or none without a sender; the chosen tool's
    // action alone is checked.
    virtual void SelectTool(QAction* sender);
    void SelectNoTool() { SelectTool(nullptr); }
    // Tool index (out of range: none) becomes the current tool, its action alone checked.
    void SelectToolAt(int index);
    // Tool index becomes the current tool with a creator of its own for this one use; leaving
    // the tool drops it.
    void SelectToolWith(int index, std::unique_ptr<TDrawObjCreator> creator);
    // -1 for none.
    int CurrentTool() const { return m_current; }
    TDrawObjCreator* CurrentCreator() const;
    // The creator of tool index; none out of range, without an editor or for a tool without one.
    TDrawObjCreator* Creator(int index) const;
    int ToolCount() const { return static_cast<int>(m_factories.size()); }

private:
    std::vector<TCreatorFactory> m_factories;
    std::vector<QPointer<QAction>> m_actions;
    std::vector<std::unique_ptr<TDrawObjCreator>> m_creators;
    std::unique_ptr<TDrawObjCreator> m_oneUseCreator;
    std::unique_ptr<TDrawObjCreator> m_retiredCreator;
    int m_current = -1;
    // The connections to the actions go with the module.
    QObject m_connections;
};
