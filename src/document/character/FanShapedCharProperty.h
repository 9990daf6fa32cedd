#pragma once
// The settings of text on an arc: where on the ellipse the text stands, its font and spacing.
// The arc objects draw from these, not from the text template's character settings.

#include "document/ObjProperty.h"
#include "document/character/CharProperties.h"
#include "document/text/CharShift.h"
#include "foundation/Coordinate.h"
#include "platform/Color.h"

#include <cstdint>
#include <memory>

// Record (no version word): long flags (bits 0-1 CharShift, 6 Bold, 7 Italic, 8 Reverse),
// long FontColor, FontName, word FontSize, CharWidth, CharHeight, CharInterval, LineInterval,
// long BaseAngle.
class TFanShapedCharProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TFanShapedCharProperty)
public:
    // csLeft starts the line at the base angle, csCenter centres it there, csRight ends it
    // there, csInterval spreads every line over the span of the longest.
    TCharShift CharShift = csCenter;
    // Fixed, whatever the default font setting says.
    AnsiString FontName = DefaultFontName();
    TColor FontColor = clBlack;
    bool Bold = false;
    bool Italic = false;
    TCoordValue CharWidth;  // 1/100 mm, used while FontSize is 0
    TCoordValue CharHeight; // 1/100 mm, used while FontSize is 0
    TCoordValue CharInterval;
    TCoordValue LineInterval;
    int32_t FontSize = 10; // points; 0: CharWidth and CharHeight give the size
    // Tenths of a degree, clockwise from the top: 0 top, 900 right, 1800 bottom, 2700 left.
    int32_t BaseAngle = 0;
    // Characters turned upside down and lines taken last to first.
    bool Reverse = false;

    static AnsiString DefaultFontName();

    // Never taken from a class's default object.
    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // clNone changes nothing and answers none.
    std::unique_ptr<TFontColorUndoInfo> SetFontColorUndoable(TColor color);
    void RestoreFontColor(const TFontColorUndoInfo* info);
};
