#pragma once
// The main window's insert tools: the text tool inserts its object at once in the middle of
// the view and hands the focus to the text box; the other tools take the next drag on the
// face editor.

#include "editor/ui/CardEdDrawModes.h"

class TV3DrawModes : public TCardEdDrawModes {
public:
    // textInserted is told of each text object the text tool inserts.
    TV3DrawModes(std::vector<TCreatorFactory> factories, std::vector<QAction*> actions,
                 std::function<void()> textInserted);

    void SelectTool(QAction* sender) override;

private:
    std::function<void()> m_textInserted;
};

// The fourteen insert tools in their fixed order (an action's data is its tool's index);
// kinds the program cannot make yet have no creator.
std::vector<TCreatorFactory> MainInsertTools();
