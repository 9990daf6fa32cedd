#pragma once
// The text tab of the main window: the newest selected text object's character settings,
// margins, frame and fill (the shared character controls) and its text. Filling only
// displays (never a change, a selection or an undo step); each control the user changes
// applies to every selected text object as one undoable step through the face editor's text
// and text-mode frame commands.

#include <QWidget>

#include <cstdint>

class QPlainTextEdit;
class TCardEditor;
class TCharacterControls;
class TDrawCharacter_Template;
class TDrawObjList;
class TEnviron;

class TCharacterPanel : public QWidget {
    Q_OBJECT
public:
    // The editor's text commands must be registered with it.
    TCharacterPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent);
    ~TCharacterPanel() override;

    // Shows the newest text object of the selection; without one (or with none) every control
    // is disabled, the direction buttons are up and the text box is empty. Skipped while the
    // text box's own change is applied.
    void Refresh(const TDrawObjList* selection);
    // The text box: the lines of the text shown.
    QPlainTextEdit* RichEdit() const { return m_richEdit; }
    // Page 0 with the focus in the text box (a text object was just inserted).
    void ShowTextPage();

    // Lengths in 1/100 mm shown for a point size: the width half an em, the height an em.
    static int32_t PointSizeWidth(int32_t fontSize);
    static int32_t PointSizeHeight(int32_t fontSize);

private:
    void FillText(const TDrawCharacter_Template* text);
    void ApplyTypedText();

    TCardEditor& m_editor;
    TCharacterControls* m_controls = nullptr;
    QPlainTextEdit* m_richEdit = nullptr;
};
