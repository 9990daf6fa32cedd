#pragma once
// The merge tab's text page (controls named "PI_..."): the character settings, margins,
// corners, frame line and fill of the newest selected merge text. Filling it changes nothing
// of the design; its controls write back through the card editor's text and frame commands,
// each change one undoable step over the selection.

#include "app/ui/MainPanels.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class TCardEdCharExt;
class TCardEdRectExt;
class TCardEditor;
class TDrawPutin;
class TEnviron;
class TFontNameSelector;
class TFontSizeSelector;
class TFracSpinEdit;
class TMyColorComboBox;

class TPutinTextPanel : public QWidget {
    Q_OBJECT
public:
    TPutinTextPanel(TCardEditor& editor, TEnviron& environ, QWidget* parent = nullptr);
    ~TPutinTextPanel() override;

    // Shows the object (nullptr: every control empty and disabled, both direction buttons up).
    // selected: how many objects are selected, for the set-as-default button.
    void Fill(const TDrawPutin* object, int selected);
    bool Filling() const { return m_filling; }

    QComboBox* PI_FontNameCombo;
    QComboBox* PI_FontSizeCombo;
    // Left, centre, right, spread.
    std::array<QToolButton*, 4> PI_CharShiftBtns;
    // Top, middle, bottom.
    std::array<QToolButton*, 3> PI_CharVShiftBtns;
    TFracSpinEdit* PI_CharVIntervalEdit;
    TFracSpinEdit* PI_CharHIntervalEdit;
    QToolButton* PI_BoldBtn;
    QToolButton* PI_ItalicBtn;
    QToolButton* PI_UnderlineBtn;
    QToolButton* PI_FixedFrameBtn;
    QToolButton* PI_FixedFrameAutoSizeBtn;
    QToolButton* PI_FreeFrameBtn;
    QToolButton* PI_CharHBtn;
    QToolButton* PI_CharVBtn;
    QCheckBox* PI_CharAutoReductionCheck;
    QCheckBox* PI_CharVertInHorzCheck;
    TFracSpinEdit* PI_CharWidth;
    TFracSpinEdit* PI_CharHeight;
    QCheckBox* PI_ForceRatio;
    QCheckBox* PI_NoWrapMode;
    std::array<QToolButton*, 4> PI_CharRotateBtns;
    TMyColorComboBox* PI_FontColorCombo;
    // Left, top, right, bottom: the margin sides' order.
    std::array<TFracSpinEdit*, 4> PI_MarginEdits;
    QCheckBox* PI_RoundSameCheck;
    TFracSpinEdit* PI_RoundYEdit;
    TFracSpinEdit* PI_RoundXEdit;
    QPushButton* PI_CharRoundResetBtn;
    QComboBox* PI_CharLineKindCombo;
    TFracSpinEdit* PI_CharLineWidth;
    TMyColorComboBox* PI_FrameLineColorCombo;
    TMyColorComboBox* PI_FrameFillColorCombo;
    QPushButton* PI_CharDefaultSetBtn;
    std::array<QToolButton*, 5> OBJ_PI_CharDefaultBtns;

private:
    QWidget* NewFontGroup();
    QWidget* NewLayoutGroup();
    QWidget* NewFrameModeGroup();
    QWidget* NewRotationGroup();
    QWidget* NewMarginGroup();
    QWidget* NewFrameGroup();
    QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& text, bool checkable = true);
    TFracSpinEdit* LengthEdit(QWidget* parent, const char* name);
    QList<QWidget*> Controls() const;
    void ShowCharacters(const TDrawPutin& object);
    void ShowFrameMode(const TDrawPutin& object);
    void ShowBoxes(const TDrawPutin& object);
    void ShowFill(const TDrawPutin& object);
    void ConnectCharacterControls();
    void ConnectLayoutControls();
    void ConnectFrameControls();
    // A user's change runs the command on the editor's text or frame commands; a change
    // made while filling, or without those commands, does nothing.
    void CharCommand(const std::function<void(TCardEdCharExt&)>& command);
    void RectCommand(const std::function<void(TCardEdRectExt&)>& command);

    TCardEditor& m_editor;
    std::unique_ptr<TFontNameSelector> m_fontNames;
    std::unique_ptr<TFontSizeSelector> m_fontSizes;
    bool m_filling = false;
};

// The page as the main window hosts it at the place MergeText.
std::unique_ptr<I_MainPanel> MakePutinTextPanel(const TMainPanelHost& host, QWidget* parent);
