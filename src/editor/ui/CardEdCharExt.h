#pragma once
// The face editor's text commands: the controls of the three text panels (text, merge text,
// numbering) set one character setting, a margin or the text of every selected text-like
// object. A command changes copies of the objects' property objects and hands them to the
// card editor as one undoable change; objects a command leaves as they were are not part of
// it, and nothing is recorded when no object changes.
//
// Arc texts draw from their arc settings, so the commands that have a meaning there
// (alignment, spacing, character size, bold, italic, font name, size and colour) change those;
// the others leave arc texts as they are. Their margins and text are left alone too.
//
// The setters change one setting of one property copy; each command applies one setter to
// the selection. Product subclasses may override the setters.

#include "document/character/CharProperties.h"
#include "document/character/FanShapedCharProperty.h"
#include "editor/ui/CardEdModule.h"

#include <functional>

class TDrawObject;

// What the selection gives the text panels (see GetPanelState).
struct TCharPanelState {
    bool Single = false;
    bool FixedFrame = false;
    bool FontNameValid = false;
    AnsiString FontName;
    bool FontSizeValid = false;
    int32_t FontSize = 0;
    bool AlignValid = false;
    TCharShift CharShift = csLeft;
    bool VAlignValid = false;
    TCharVShift CharVShift = csTop;
    bool StylesValid = false;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// Which character size SetCharSize gives (the controls' Tag).
enum class TCharSizeSide : int { Width = 0, Height = 1 };

// The groups of settings ResetGroup takes back to the class's initial values (the default
// buttons' Tag).
enum class TCharSettingGroup : int {
    Font = 0,     // name, size, colour, frame mode, bold, italic, underline, direction
    Layout = 1,   // alignment, vertical alignment, character and line spacing
    Rotation = 2,
    Fitting = 3,  // wrapping, automatic reduction, force ratio, upright digits
};

class TCardEdCharExt : public TCardEdExtension {
    RM_CARD_ED_EXTENSION(TCardEdCharExt)
public:
    // --- setters
    virtual void SetCharShiftStep(TCharProperty& p, TCharShift shift);
    virtual void SetCharIntervalStep(TCharProperty& p, int32_t value);
    virtual void SetLineIntervalStep(TCharProperty& p, int32_t value);
    // The size leaves points: the side given takes the value, and with a point size before,
    // the other side keeps that size (the width half the height). Other tags change nothing.
    virtual void SetCharSizeStep(TCharProperty& p, int tag, int32_t value);
    virtual void SetForceRatioStep(TCharProperty& p, bool checked);
    virtual void SetWrapModeStep(TCharProperty& p, bool wrap);
    virtual void SetRotationStep(TCharProperty& p, int quarterTurns);
    virtual void SetCharVShiftStep(TCharProperty& p, TCharVShift shift);
    virtual void SetBoldStep(TCharProperty& p, bool down);
    virtual void SetItalicStep(TCharProperty& p, bool down);
    virtual void SetUnderlineStep(TCharProperty& p, bool down);
    // The frame modes: free (the size given), fitted, fitted with the size chosen to fill.
    virtual void SetFreeFrameStep(TCharProperty& p, bool down);
    virtual void SetFixedFrameStep(TCharProperty& p, bool down);
    virtual void SetFixedFrameAutoSizeStep(TCharProperty& p, bool down);
    virtual void SetFontNameStep(TCharProperty& p, const AnsiString& name);
    virtual void SetFontSizeStep(TCharProperty& p, int32_t size);
    virtual void SetVerticalStep(TCharProperty& p, bool vertical);
    virtual void SetMarginStep(TMarginProperty& p, int side, int32_t value);
    virtual void SetAutoReductionStep(TCharProperty& p, bool checked);
    virtual void SetVertInHorzStep(TCharProperty& p, bool checked);
    virtual void SetTextStep(TStrListProperty& p, const TStrings& lines);
    virtual void SetFontColorStep(TCharProperty& p, TColor color);
    // The group's settings from initial (the class's initial character settings).
    virtual void ResetGroupStep(TCharProperty& p, const TCharProperty& initial, int group);

    // --- setters of the arc settings
    virtual void SetCharShiftStep(TFanShapedCharProperty& p, TCharShift shift);
    virtual void SetCharIntervalStep(TFanShapedCharProperty& p, int32_t value);
    virtual void SetLineIntervalStep(TFanShapedCharProperty& p, int32_t value);
    // Only the side given; a point size stays.
    virtual void SetCharSizeStep(TFanShapedCharProperty& p, int tag, int32_t value);
    virtual void SetBoldStep(TFanShapedCharProperty& p, bool down);
    virtual void SetItalicStep(TFanShapedCharProperty& p, bool down);
    virtual void SetFontNameStep(TFanShapedCharProperty& p, const AnsiString& name);
    virtual void SetFontSizeStep(TFanShapedCharProperty& p, int32_t size);
    virtual void SetFontColorStep(TFanShapedCharProperty& p, TColor color);

    // --- commands on the selection
    void AlignLeft();
    void AlignCenter();
    void AlignRight();
    void AlignDistribute();
    // Lengths in 1/100 mm.
    void SetCharInterval(int32_t value);
    void SetLineInterval(int32_t value);
    void SetCharSize(int tag, int32_t value);
    void SetForceRatio(bool checked);
    void SetWrapMode(bool checked);
    // "折り返し禁止".
    void SetNoWrapMode(bool checked);
    void SetRotation(int tag);
    void VAlignTop();
    void VAlignMiddle();
    void VAlignBottom();
    void SetBold(bool down);
    void SetItalic(bool down);
    void SetUnderline(bool down);
    void SetFreeFrame(bool down);
    void SetFixedFrame(bool down);
    // One object: changed unless it has no character settings or the name already. Several:
    // every unlocked one with character settings, in one step.
    void SetFontName(const AnsiString& name);
    // One object: changed unless it has no character settings or the size already. Several:
    // every one with character settings whose text does not fit its frame, in one step.
    void SetFontSize(int32_t size);
    void SetHorizontal(bool down);
    void SetVertical(bool down);
    // tag: 0 left, 1 top, 2 right, 3 bottom.
    void SetMargin(int tag, int32_t value);
    void SetAutoReduction(bool checked);
    void SetVertInHorz(bool checked);
    // The lines of every selected text object; SettingText is true meanwhile.
    void SetText(const TStrings& lines);
    void SetFontColor(TColor color);
    void ResetGroup(int tag);
    void SetFixedFrameAutoSize(bool down);
    // False with nothing selected, or one object without character settings or locked.
    // One: every value of the object (size and vertical alignment not valid while its text
    // fits its frame). Several: the common font name of the unlocked ones with character
    // settings (empty when they differ) and the common size of those of them whose text does
    // not fit the frame (0 when they differ).
    bool GetPanelState(TCharPanelState& state) const;

    // A text change is being applied: the panels skip their refresh meanwhile.
    bool SettingText() const { return m_settingText; }

private:
    // Applies setter to a copy of the character settings of every selected text-like object,
    // the arc settings of arc texts where the setter takes them.
    template <class F>
    void ChangeChars(const F& setter);
    void ChangeMargins(const std::function<void(TMarginProperty&)>& setter);
    // The one change of the setter over the objects' properties of class P.
    template <class P>
    void ChangeSelected(const std::function<bool(const TDrawObject&)>& qualifies,
                        const std::function<void(P&, const TDrawObject&)>& setter);
    // Whether an object of several takes the change; fixedFrame tells whether its text fits its
    // frame (never for arc text).
    using TEligible = std::function<bool(const TDrawObject& object, bool fixedFrame)>;
    // One object selected: its settings with the setter's change. Several: the same for every
    // eligible one it changes. One step; none without a change.
    template <class F>
    void ChangeOneOrSeveral(const F& setter, const TEligible& eligible);

    bool m_settingText = false;
};

// The objects whose character settings the text commands change (text, merge text,
// numbering, and both arc texts through their arc settings).
bool HasTextSettings(const TDrawObject& object);
// Text and merge text on an arc.
bool IsArcText(const TDrawObject& object);
