#pragma once
// The shape properties many object kinds share: the outline, the interior and rounded
// corners, with their records and their undoable colour changes. The colour 0x1FFFFFFF
// (clNone, the colour choosers' transparent entry) means "no line" or "no fill" there.

#include "document/DrawObject.h"
#include "document/ObjProperty.h"
#include "foundation/Coordinate.h"
#include "foundation/Gradient.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>

class I_GraphicsContext;

enum class TFillMode : uint8_t { Brush = 0, Gradient = 1 };

// Which colour of the interior a colour change sets.
enum class TFillColorPart : uint8_t { Plain, GradientStart, GradientEnd };

class TLineColorUndoInfo : public TColorUndoInfo {
public:
    TColor Color = clBlack;
    TPenStyle PenStyle = psSolid;
};

class TFillColorUndoInfo : public TColorUndoInfo {
public:
    TColor Color = clWhite;
    TColor Color2 = clBlack;
    TFillMode FillMode = TFillMode::Brush;
    TBrushStyle BrushStyle = bsClear;
    TGradientKind GradientType = TGradientKind::TopToBottom;
};

// The outline. Record: word 0, Width, word PenStyle, long Color. A pen style beyond 5 is
// invalid data.
class TLineProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TLineProperty)
public:
    TColor Color = clBlack;
    TPenStyle PenStyle = psSolid; // psSolid .. psClear (no line)
    TCoordValue Width{1};         // 1/100 mm

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // clNone switches the line off and keeps the colour; another colour is taken and turns
    // a switched-off line back to solid (other styles stay).
    std::unique_ptr<TLineColorUndoInfo> SetColorUndoable(TColor color);
    void RestoreColor(const TLineColorUndoInfo& info);

    // The pen on a device: dashed styles one pixel wide; solid the width in pixels (the mean
    // of both axes, at least 1 when Width is not 0; a width of 0 draws no line).
    TPen DevicePen(const I_GraphicsContext& context) const;
};

// The interior. Record: word 0, word FillMode, word BrushStyle, long Color, long Color2,
// word GradientType. A fill mode beyond 1, a brush style beyond 7 or a gradient type beyond
// 5 is invalid data.
class TFillProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TFillProperty)
public:
    TFillMode FillMode = TFillMode::Brush;
    TBrushStyle BrushStyle = bsClear;
    TColor Color = clWhite; // brush colour, or the gradient's start colour
    TColor Color2 = clBlack; // the gradient's end colour
    TGradientKind GradientType = TGradientKind::TopToBottom;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // Plain: brush fill; clNone clears the brush, another colour is taken and turns a clear
    // brush solid (hatches stay). GradientStart/End: gradient fill with a solid brush; the
    // colour (unless clNone) and the gradient kind are taken.
    std::unique_ptr<TFillColorUndoInfo> SetColorUndoable(TColor color, TGradientKind gradient, TFillColorPart part);
    void RestoreColor(const TFillColorUndoInfo& info);

    TBrush DeviceBrush() const { return TBrush{Color, BrushStyle}; }
};

// Rounded corners. Record (no version word): word SameXY (bit 0), Radius as a point record.
class TRoundProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TRoundProperty)
public:
    TCoordPoint Radius; // horizontal and vertical corner size, 1/100 mm
    bool SameXY = false; // editing one size sets the other

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;
};

// The colour change of an object with an outline and an interior (either may be missing):
// fill colour, line colour, gradient start and end. Other targets change nothing.
std::unique_ptr<TColorUndoInfo> SetShapeColor(TLineProperty* line, TFillProperty* fill, TColor color,
                                              TGradientKind gradient, TFillTarget target);
void RestoreShapeColor(TLineProperty* line, TFillProperty* fill, TColorUndoInfo* info, TFillTarget target);
