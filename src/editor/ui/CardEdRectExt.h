#pragma once
// The face editor's shape commands: the frame, fill, corner and arrow settings of the main
// window's panels applied to the selection, the default buttons that put groups of them back
// to the built-in values, and the numeric geometry edits of the position pop-up. Each command
// is one undoable step; nothing is recorded when no object changes.
//
// The main window registers two instances: one in text mode for the frames of its text
// panels, one TCardEdShapeExt in shape mode for the shape panel (a subclass, so that both
// can be registered and each be found by its class).

#include "editor/ui/CardEdModule.h"

#include "document/line/LineProperties.h"
#include "foundation/FillColor.h"
#include "platform/Color.h"

#include <cstdint>

class TDrawObject;
class TIllustProperty;
struct TPropertyChanges;
class TRectProperty;

// Which objects the settings reach.
enum class TRectExtMode : uint8_t {
    Text = 0,  // the frames of text, merge text and numbering objects (fills and arrows: any)
    Shape = 1, // rectangles, ellipses and lines, each only with what the shape panel shows of it
    Any = 2,   // every object that has the property
};

// The settings a default button puts back.
enum class TShapeResetGroup : uint8_t {
    FillLineRound = 0, // the text panels' frame button
    Line = 1,
    Arrow = 2,
    Round = 3,
};

enum class TRoundSide : uint8_t { Horizontal = 0, Vertical = 1 };

// The numeric position pop-up's edits, amounts in 1/100 mm. Kinds 0-7 move one edge: out
// (away from the middle) or in; 8-11 move the object (both edges of one axis, as do 12-15);
// 16-19 grow or shrink it about its middle; 20 and 21 set its width or height.
enum class TGeometryEdit : uint8_t {
    LeftOut = 0,
    TopOut = 1,
    LeftIn = 2,
    TopIn = 3,
    RightIn = 4,
    BottomIn = 5,
    RightOut = 6,
    BottomOut = 7,
    MoveLeft = 8,
    MoveUp = 9,
    MoveRight = 10,
    MoveDown = 11,
    Wider = 16,
    Taller = 17,
    Narrower = 18,
    Lower = 19,
    Width = 20,
    Height = 21,
};

class TCardEdRectExt : public TCardEdExtension {
    RM_CARD_ED_EXTENSION(TCardEdRectExt)
public:
    explicit TCardEdRectExt(TRectExtMode mode = TRectExtMode::Any) : m_mode(mode) {}
    TRectExtMode Mode() const { return m_mode; }

    // A corner size in 1/100 mm; with "縦横同じ" set the other size follows.
    void SetRoundSize(TRoundSide side, int32_t value);
    // "０に戻す": both corner sizes 0.
    void ResetRound();
    // "縦横同じ"; the sizes themselves stay.
    void SetRoundSameXY(bool checked);
    // The line-kind combo's item: pen style 0 (solid) to 5 (none); other indexes do nothing.
    void SetLineKind(int index);
    void SetLineWidth(int32_t width);
    void SetArrowKind(TArrowKind kind);
    // The barb length in 1/100 mm.
    void SetArrowSize(int32_t size);
    void SetArrowAngle(int32_t degrees);
    // The colour chooser's fill: a plain colour (clNone clears the brush), a gradient, or a
    // hatch of the colour.
    void SetFill(const TFillColor& fill);
    // The colour as chosen, clNone included; the pen style stays.
    void SetLineColor(TColor color);
    // "縦横比固定解除" for every selected registered shape: checked frees its aspect; unchecked
    // keeps it again and fits the frame to the picture about the same area and centre.
    void SetShapeAspectFree(bool checked);

    // The rectangle given the picture's aspect about the same area and centre; a picture
    // without pixels leaves it as it is.
    static void FitRectToImageAspect(const TIllustProperty& image, TRectProperty& rect);

    // Every selected object, whatever the mode, takes the group's settings from the initial
    // object of its class.
    void ResetGroup(TShapeResetGroup group);
    // Edits the selection's rectangles and line ends (amount >= 0). Locked objects stay; the
    // members of a group are scaled with the group's box. Images whose aspect flag no longer
    // matches their new frame change the flag in the same step.
    void EditSelectionGeometry(TGeometryEdit kind, int32_t amount);

private:
    enum class TShapeSetting : uint8_t { Round, Line, Arrow, Fill };
    bool Reaches(const TDrawObject& object, TShapeSetting setting) const;
    // change(copy) on a copy of property P of every selected object the setting reaches.
    template <class P, class F>
    void ChangeSelected(TShapeSetting setting, F change);

    TRectExtMode m_mode;
};

class TCardEdShapeExt : public TCardEdRectExt {
    RM_CARD_ED_EXTENSION(TCardEdShapeExt)
public:
    TCardEdShapeExt() : TCardEdRectExt(TRectExtMode::Shape) {}
};
