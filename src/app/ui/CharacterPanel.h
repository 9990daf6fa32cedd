#pragma once
// The text tab of the main window: the newest selected text object's character settings,
// margins, frame and fill and its text. Filling only displays (never a change, a selection
// or an undo step); each control the user changes applies to every selected text object as
// one undoable step through the face editor's text and text-mode frame commands.
//
// Three pages: 0 the text box and the font, 1 the layout of the lines, 2 margins, frame and
// fill.

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TCardEdCharExt;
class TCardEdRectExt;
class TCardEditor;
class TDrawCharacter;
class TDrawObjList;
class TEnviron;
class TFontNameSelector;
class TFontSizeSelectorEx;
class TMyCheckBox;
class TMyColorComboBox;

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
    struct TControls;

    QWidget* BuildTextPage();
    QWidget* BuildLayoutPage();
    QWidget* BuildFramePage();
    void Connect();
    void ConnectFrameModes();
    void ConnectFrame();
    void Fill(const TDrawCharacter& text, int selected);
    void FillSettings(const TDrawCharacter& text);
    void FillFrame(const TDrawCharacter& text);
    void FillText(const TDrawCharacter* text);
    void Empty();
    // Every control of the panel but the page tabs.
    void EnableAll(bool enabled);
    void ApplyTypedText();
    // The command, unless the panel is filling; what it raises is shown.
    void Apply(const std::function<void(TCardEdCharExt&)>& command);
    void ApplyFrame(const std::function<void(TCardEdRectExt&)>& command);
    template <class Ext>
    void Apply(const std::function<void(Ext&)>& command);

    TCardEditor& m_editor;
    std::unique_ptr<TControls> m_c;
    QTabWidget* m_pages = nullptr;
    QPlainTextEdit* m_richEdit = nullptr;
    std::unique_ptr<TFontNameSelector> m_fontName;
    std::unique_ptr<TFontSizeSelectorEx> m_fontSize;
    bool m_filling = false;
};
