/*
 * Holds the stored state of outlines, interiors and rounded corners, and changes their colours
 * undoably. Each SetColorUndoable copies the old values into an undo record before it changes
 * anything, and RestoreColor puts them back. SetShapeColor and RestoreShapeColor pick the property
 * by target, so both calls must be given the same one. Loading reads fields in exactly the order
 * saving writes them.
 */
#include "document/shape/ShapeProperties.h"

#include "foundation/BinaryRecords.h"
#include "foundation/GraphicsContext.h"
#include "platform/Rounding.h"

namespace {

// A stored enumeration beyond its last value is invalid data.
int32_t ReadEnumWord(TStream& stream, int32_t last)
{
    // Callers cast the result to an enumeration, so the limit is checked first: with a last value
    // of 1, a stored 1 passes and a 2 throws.
    const int32_t value = ReadWord(stream);
    if (value > last)
        throw EDataFileException();
    return value;
}

} // namespace

// --- TLineProperty

void TLineProperty::Assign(const TObjProperty& source)
{
    // The static_cast below checks nothing itself, so the source has to be checked before it.
    CheckAssignSource(source);
    const auto& s = static_cast<const TLineProperty&>(source);
    Color = s.Color;
    PenStyle = s.PenStyle;
    Width = s.Width;
}

void TLineProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadRecordVersion(stream);
    // Everything is read into locals first, so a bad pen style or a failed read leaves the
    // property as it was.
    TCoordValue width;
    width.LoadFromStream(stream);
    const auto style = static_cast<TPenStyle>(ReadEnumWord(stream, psClear));
    const TColor color = ReadLong(stream);
    Width = width;
    PenStyle = style;
    Color = color;
}

void TLineProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    WriteWord(stream, 0);
    Width.SaveToStream(stream);
    WriteWord(stream, PenStyle);
    WriteLong(stream, Color);
}

const TPublishedFieldList& TLineProperty::PublishedFields() const
{
    // Built on the first call and shared by all outlines; the entries name members, not one
    // object's values.
    static const TPublishedFieldList fields{OrdinalField("Color", &TLineProperty::Color),
                                            OrdinalField("PenStyle", &TLineProperty::PenStyle),
                                            OtherField("Width")};
    return fields;
}

std::unique_ptr<TLineColorUndoInfo> TLineProperty::SetColorUndoable(TColor color)
{
    auto info = std::make_unique<TLineColorUndoInfo>();
    info->Color = Color;
    info->PenStyle = PenStyle;
    // Only the style marks a missing line, so the colour survives. A dashed red line set to clNone
    // becomes clear but still red; setting blue then makes it solid blue, and the dashes return
    // only through undo.
    if (color == clNone) {
        PenStyle = psClear;
    } else {
        Color = color;
        if (PenStyle == psClear)
            PenStyle = psSolid;
    }
    return info;
}

void TLineProperty::RestoreColor(const TLineColorUndoInfo& info)
{
    Color = info.Color;
    PenStyle = info.PenStyle;
}

TPen TLineProperty::DevicePen(const I_GraphicsContext& context) const
{
    TPen pen{Color, 1, PenStyle, pmCopy};
    // Dashed styles match neither branch and keep the width of 1 set above.
    if (PenStyle == psClear) {
        pen.Width = 0;
    } else if (PenStyle == psSolid) {
        const float mm = static_cast<float>(Width.AsMillimeters());
        const int64_t sum = static_cast<int64_t>(context.toDeviceWidth(mm)) + context.toDeviceHeight(mm);
        int64_t width = Round(sum / 2.0L);
        // A thin line that rounds to no pixels must still show, so it gets one. Only a stored
        // width of 0 stays at 0.
        if (width < 1 && Width.Value != 0)
            width = 1;
        pen.Width = ClampToInt32(width);
        // A zero-width pen may still draw a one-pixel line, so the style has to be cleared as
        // well.
        if (pen.Width == 0)
            pen.Style = psClear;
    }
    return pen;
}

// --- TFillProperty

void TFillProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TFillProperty&>(source);
    FillMode = s.FillMode;
    BrushStyle = s.BrushStyle;
    Color = s.Color;
    Color2 = s.Color2;
    GradientType = s.GradientType;
}

void TFillProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    ReadRecordVersion(stream);
    // As with the outline, nothing is assigned until the last field has been read and checked, so
    // invalid data cannot leave a half-loaded interior.
    const auto mode = static_cast<TFillMode>(ReadEnumWord(stream, static_cast<int32_t>(TFillMode::Gradient)));
    const auto brush = static_cast<TBrushStyle>(ReadEnumWord(stream, bsDiagCross));
    const TColor color = ReadLong(stream);
    const TColor color2 = ReadLong(stream);
    const auto gradient =
        static_cast<TGradientKind>(ReadEnumWord(stream, static_cast<int32_t>(TGradientKind::ConcentricEllipses)));
    FillMode = mode;
    BrushStyle = brush;
    Color = color;
    Color2 = color2;
    GradientType = gradient;
}

void TFillProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    // The leading zero is the version word that LoadFromStream reads first.
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(FillMode));
    WriteWord(stream, BrushStyle);
    WriteLong(stream, Color);
    WriteLong(stream, Color2);
    WriteWord(stream, static_cast<uint16_t>(GradientType));
}

const TPublishedFieldList& TFillProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{
        OrdinalField("FillMode", &TFillProperty::FillMode), OrdinalField("BrushStyle", &TFillProperty::BrushStyle),
        OrdinalField("Color", &TFillProperty::Color), OrdinalField("Color2", &TFillProperty::Color2),
        OrdinalField("GradientType", &TFillProperty::GradientType)};
    return fields;
}

std::unique_ptr<TFillColorUndoInfo> TFillProperty::SetColorUndoable(TColor color, TGradientKind gradient,
                                                                    TFillColorPart part)
{
    auto info = std::make_unique<TFillColorUndoInfo>();
    // All five fields are saved whichever part changes, because a change can also switch the fill
    // mode and the brush style.
    info->Color = Color;
    info->Color2 = Color2;
    info->FillMode = FillMode;
    info->BrushStyle = BrushStyle;
    info->GradientType = GradientType;
    if (part == TFillColorPart::Plain) {
        // A plain colour ends a gradient but leaves Color2 and GradientType alone, so a later
        // switch back to a gradient finds them again.
        FillMode = TFillMode::Brush;
        if (color == clNone) {
            BrushStyle = bsClear;
        } else {
            Color = color;
            if (BrushStyle == bsClear)
                BrushStyle = bsSolid;
        }
    } else {
        FillMode = TFillMode::Gradient;
        if (BrushStyle == bsClear)
            BrushStyle = bsSolid;
        // With clNone the interior still becomes a gradient, but keeps its former colours and
        // kind; the gradient argument is then ignored.
        if (color != clNone) {
            (part == TFillColorPart::GradientStart ? Color : Color2) = color;
            GradientType = gradient;
        }
    }
    return info;
}

void TFillProperty::RestoreColor(const TFillColorUndoInfo& info)
{
    Color = info.Color;
    Color2 = info.Color2;
    FillMode = info.FillMode;
    BrushStyle = info.BrushStyle;
    GradientType = info.GradientType;
}

// --- TRoundProperty

void TRoundProperty::Assign(const TObjProperty& source)
{
    CheckAssignSource(source);
    const auto& s = static_cast<const TRoundProperty&>(source);
    Radius = s.Radius;
    SameXY = s.SameXY;
}

void TRoundProperty::LoadFromStream(TStream& stream, TRecordSharedList&)
{
    // Only bit 0 is used, and other bits are lost on the next save: a stored 3 loads as true and
    // is written back as 1.
    const bool same = (ReadWord(stream) & 1) != 0;
    TCoordPoint radius;
    radius.LoadFromStream(stream);
    SameXY = same;
    Radius = radius;
}

void TRoundProperty::SaveToStream(TStream& stream, TRecordSharedList&) const
{
    // The flag word comes first, where the other two records have their version word.
    WriteWord(stream, SameXY ? 1 : 0);
    Radius.SaveToStream(stream);
}

const TPublishedFieldList& TRoundProperty::PublishedFields() const
{
    static const TPublishedFieldList fields{OtherField("Radius"), OrdinalField("SameXY", &TRoundProperty::SameXY)};
    return fields;
}

// --- colour changes

std::unique_ptr<TColorUndoInfo> SetShapeColor(TLineProperty* line, TFillProperty* fill, TColor color,
                                              TGradientKind gradient, TFillTarget target)
{
    // A null result means nothing was changed, either because the property is missing or because
    // the target is not a shape colour.
    switch (target) {
    case TFillTarget::FillColor:
        return fill ? fill->SetColorUndoable(color, gradient, TFillColorPart::Plain) : nullptr;
    case TFillTarget::LineColor:
        return line ? line->SetColorUndoable(color) : nullptr;
    case TFillTarget::GradientStart:
        return fill ? fill->SetColorUndoable(color, gradient, TFillColorPart::GradientStart) : nullptr;
    case TFillTarget::GradientEnd:
        return fill ? fill->SetColorUndoable(color, gradient, TFillColorPart::GradientEnd) : nullptr;
    default:
        return nullptr;
    }
}

void RestoreShapeColor(TLineProperty* line, TFillProperty* fill, TColorUndoInfo* info, TFillTarget target)
{
    switch (target) {
    case TFillTarget::LineColor:
        // The cast gives null for a null record or one of the other kind, so undoing a change that
        // never happened does nothing. The record is only read here and stays with the caller.
        if (const auto* lineInfo = dynamic_cast<const TLineColorUndoInfo*>(info); lineInfo && line)
            line->RestoreColor(*lineInfo);
        break;
    // All three targets share one kind of record, which holds the whole interior, so one restore
    // serves them all.
    case TFillTarget::FillColor:
    case TFillTarget::GradientStart:
    case TFillTarget::GradientEnd:
        if (const auto* fillInfo = dynamic_cast<const TFillColorUndoInfo*>(info); fillInfo && fill)
            fill->RestoreColor(*fillInfo);
        break;
    default:
        break;
    }
}
