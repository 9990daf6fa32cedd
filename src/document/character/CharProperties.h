#pragma once
// The properties of text-like objects: the character settings, the text margins and the
// text itself, with their records.

#include "document/DrawObject.h"
#include "document/ObjProperty.h"
#include "document/text/CharDrawing.h"
#include "foundation/Coordinate.h"
#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <memory>

class TFontColorUndoInfo : public TColorUndoInfo {
public:
    TColor Color = clBlack;
};

// The font colour changes of the text-like settings: clNone changes nothing and answers none.
std::unique_ptr<TFontColorUndoInfo> ChangeFontColor(TColor& fontColor, TColor color);
void RestoreFontColor(TColor& fontColor, const TFontColorUndoInfo* info);

// Record (no version word): long flags (bits 0-1 CharShift, 2-3 Rotation, 4 FixedFrame,
// 5 Vertical, 6 Bold, 7 Italic, 8 Underline, 9 WrapMode, 10 ForceRatio, 11 extra flags
// follow, 12-13 CharVShift), long FontColor, FontName, word FontSize, CharWidth,
// CharHeight, CharInterval, LineInterval, and with bit 11 a long of extra flags (bit 0
// AutoReduction, 1 VertInHorz, 2 FixedFrameAutoSize).
class TCharProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TCharProperty)
public:
    // The font name and size come from the default font setting.
    TCharProperty();

    bool FixedFrame = false; // fit the text to the frame
    bool Vertical = false;
    TCharShift CharShift = csLeft;
    TCharVShift CharVShift = csTop;
    AnsiString FontName;
    TColor FontColor = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t Rotation = 0; // quarter turns
    bool WrapMode = false;
    bool ForceRatio = false;
    TCoordValue CharWidth;  // 1/100 mm, used while FontSize is 0
    TCoordValue CharHeight; // 1/100 mm, used while FontSize is 0
    TCoordValue CharInterval;
    TCoordValue LineInterval;
    int32_t FontSize = 10; // points; 0: CharWidth and CharHeight give the size
    bool AutoReduction = false;
    bool VertInHorz = false;
    bool FixedFrameAutoSize = false;

    // The range of the font size selector; scaling keeps a size inside it.
    static constexpr int32_t MinFontSize = 1;
    static constexpr int32_t MaxFontSize = 999;

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
    const TPublishedFieldList& PublishedFields() const override;

    // clNone changes nothing and answers none.
    std::unique_ptr<TFontColorUndoInfo> SetFontColorUndoable(TColor color);
    void RestoreFontColor(const TFontColorUndoInfo* info);

    // The sizes and intervals scaled by factor (rounded half to even), unless the text fits
    // its frame.
    void ScaleSizes(long double factor);

private:
    uint32_t PackFlags() const;
    void UnpackFlags(uint32_t flags);
};

// The text, one entry a line. Never taken from defaults. Record: word 0, word line count,
// the lines.
class TStrListProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TStrListProperty)
public:
    TStrings Lines;

    bool IsEditable() const override { return false; }
    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
};

// The text margins inside the frame. Record: word 0, left, top, right, bottom.
class TMarginProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TMarginProperty)
public:
    enum TSide : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    std::array<TCoordValue, 4> Margins{};

    TCoordValue& GetMargin(int index) { return Margins.at(static_cast<size_t>(index)); }
    const TCoordValue& GetMargin(int index) const { return Margins.at(static_cast<size_t>(index)); }

    void Assign(const TObjProperty& source) override;
    void LoadFromStream(TStream& stream, TRecordSharedList& shared) override;
    void SaveToStream(TStream& stream, TRecordSharedList& shared) const override;
};
