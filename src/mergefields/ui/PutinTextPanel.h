#pragma once
// The merge tab's text page: the shared character controls named "PI_..." over the newest
// selected merge text. Filling it changes nothing of the design; its controls write back
// through the card editor's text and frame commands, each change one undoable step over the
// selection. Below one point the size boxes keep what they showed.

#include "app/ui/MainPanels.h"

#include <QWidget>
#include <memory>

class TCardEditor;
class TCharacterControls;
class TDrawPutin;
class TEnviron;
struct TCharacterControlSet;

class TPutinTextPanel : public QWidget {
    Q_OBJECT
public:
    TPutinTextPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent = nullptr);
    ~TPutinTextPanel() override;

    // Shows the object (nullptr: every control empty and disabled, both direction buttons up).
    // selected: how many objects are selected, for the set-as-default button.
    void Fill(const TDrawPutin* object, int selected);
    bool Filling() const;
    const TCharacterControlSet& Controls() const;

private:
    TCharacterControls* m_controls;
};

// The page as the main window hosts it at the place MergeText.
std::unique_ptr<I_MainPanel> MakePutinTextPanel(const TMainPanelHost& host, QWidget* parent);
