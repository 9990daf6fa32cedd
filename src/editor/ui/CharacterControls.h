#pragma once
// The character and frame controls the text, merge-text and numbering panels share: font,
// layout, frame mode, direction, sizes, rotation, colour, margins, corners, frame line, fill
// and the default buttons of a text-like object. Each panel names them with its own prefix
// ("", "PI_", "NB_"), so FontNameCombo, PI_FontNameCombo and NB_FontNameCombo are the same
// control. Filling only displays (no change, selection or undo step); each control the user
// changes applies to every selected text-like object as one undoable step through the face
// editor's text commands and text-mode frame commands.
//
// Three pages (prefix + "CharPageControl"): 0 the font, 1 the layout of the lines, 2 margins,
// frame and fill.

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCardEdCharExt;
class TCardEdRectExt;
class TCardEditor;
class TDrawCharacter_Template;
class TEnviron;
class TFanShapedCharProperty;
class TFontNameSelector;
class TFontSizeSelectorEx;
class TMyCheckBox;
class TMyColorComboBox;
class TMySpinButton;

// The controls, named as the panel's prefix plus the member's name (arrays: see each).
struct TCharacterControlSet {
    QComboBox* FontNameCombo = nullptr;
    QComboBox* FontSizeCombo = nullptr;
    TMySpinButton* FontSizeUpDown = nullptr;
    TMySpinButton* FontSizeUpDown2 = nullptr;
    // CharLeftBtn, CharCenterBtn, CharRightBtn, CharIntervalBtn: by CharShift.
    std::array<QToolButton*, 4> CharShiftBtns{};
    // CharVTopBtn, CharVMiddleBtn, CharVBottomBtn: by CharVShift.
    std::array<QToolButton*, 3> CharVShiftBtns{};
    QDoubleSpinBox* CharVIntervalEdit = nullptr;
    QDoubleSpinBox* CharHIntervalEdit = nullptr;
    QToolButton* BoldBtn = nullptr;
    QToolButton* ItalicBtn = nullptr;
    QToolButton* UnderlineBtn = nullptr;
    QToolButton* FixedFrameBtn = nullptr;
    QToolButton* FixedFrameAutoSizeBtn = nullptr;
    QToolButton* FreeFrameBtn = nullptr;
    QToolButton* CharHBtn = nullptr;
    QToolButton* CharVBtn = nullptr;
    TMyCheckBox* CharAutoReductionCheck = nullptr;
    TMyCheckBox* CharVertInHorzCheck = nullptr;
    QDoubleSpinBox* CharWidth = nullptr;
    QDoubleSpinBox* CharHeight = nullptr;
    TMyCheckBox* ForceRatio = nullptr;
    TMyCheckBox* NoWrapMode = nullptr;
    QGroupBox* CharRotateGroupBox = nullptr;
    // CharRotate0 to CharRotate3: by quarter turns.
    std::array<QToolButton*, 4> CharRotateBtns{};
    TMyColorComboBox* FontColorCombo = nullptr;
    // LeftMarginEdit, TopMarginEdit, RightMarginEdit, BottomMarginEdit: by side.
    std::array<QDoubleSpinBox*, 4> MarginEdits{};
    TMyCheckBox* RoundSameCheck = nullptr;
    QDoubleSpinBox* RoundYEdit = nullptr;
    QDoubleSpinBox* RoundXEdit = nullptr;
    QToolButton* CharRoundResetBtn = nullptr;
    QComboBox* CharLineKindCombo = nullptr;
    QDoubleSpinBox* CharLineWidth = nullptr;
    TMyColorComboBox* FrameLineColorCombo = nullptr;
    TMyColorComboBox* FrameFillColorCombo = nullptr;
    // "既定値に設定": enabled with exactly one object selected.
    QPushButton* CharDefaultSetBtn = nullptr;
    // OBJ_<prefix>CharDefaultBtn0 to 4: font, layout, rotation, fitting, frame.
    std::array<QToolButton*, 5> DefaultBtns{};
};

class TCharacterControls : public QWidget {
    Q_OBJECT
public:
    // The editor's text commands and text-mode frame commands are looked up at each change.
    TCharacterControls(TCardEditor& editor, TEnviron& environ, const QString& prefix, QWidget* parent);
    ~TCharacterControls() override;

    // Shows the object (an arc text with its arc settings); selected is how many objects are
    // selected (for the set-as-default button). Without an object every control is disabled and both direction buttons are up.
    void Fill(const TDrawCharacter_Template* object, int selected);
    bool Filling() const { return m_filling; }

    // A widget of the panel's own on top of the font page (the text panel's text box).
    void AddAboveFont(QWidget* widget);
    void ShowFontPage();
    const TCharacterControlSet& Controls() const { return m_c; }
    QTabWidget* Pages() const { return m_pages; }

    // Lengths in 1/100 mm shown for a point size: the width half an em, the height an em.
    static int32_t PointSizeWidth(int32_t fontSize);
    static int32_t PointSizeHeight(int32_t fontSize);

private:
    struct TGroups;

    QWidget* BuildFontPage();
    QWidget* BuildLayoutPage();
    QWidget* BuildFramePage();
    void Connect();
    void ConnectButtons();
    void ConnectLengths();
    void ConnectFrame();
    void EnableAll(bool enabled);
    void FillSettings(const TDrawCharacter_Template& object);
    void FillSizes(const TDrawCharacter_Template& object);
    void FillFrame(const TDrawCharacter_Template& object);
    // An arc text draws from its arc settings: they are shown, and the controls of what does
    // not reach an arc (vertical alignment, underline, fitting, direction, rotation, margins)
    // are disabled.
    void FillArcSettings(const TFanShapedCharProperty& p);
    // The command, unless the panel is filling; what it raises is shown.
    void Apply(const std::function<void(TCardEdCharExt&)>& command);
    void ApplyFrame(const std::function<void(TCardEdRectExt&)>& command);
    template <class Ext>
    void ApplyWith(const std::function<void(Ext&)>& command);
    QString Name(const char* name) const;
    // The default button of a group (its Tag).
    QToolButton* DefaultButton(QWidget* parent, int group) const;

    TCardEditor& m_editor;
    const QString m_prefix;
    TCharacterControlSet m_c;
    std::unique_ptr<TGroups> m_groups;
    QTabWidget* m_pages = nullptr;
    std::unique_ptr<TFontNameSelector> m_fontName;
    std::unique_ptr<TFontSizeSelectorEx> m_fontSize;
    bool m_filling = false;
};
