#pragma once
// Turns the cropped part of a picture into the edited result in two cached stages: the
// adjusted image (halftone or monotone colour, then trimmed over the back colour) and the
// result (the adjusted image turned and cut to its visible part). Every setter drops exactly
// the stages that depend on it; both are built again when next asked for.

#include "ImageEd/ImageTrimmer.h"

#include <memory>

// The monotone colour that means "no monotone effect".
constexpr TColor NoMonotoneColor = clNone;

class TImageProcessor {
public:
    // A 32-bit copy of the bitmap; the trimmer takes its size.
    void SetSource(const TBitmap& bitmap);
    const TBitmap32* GetSource() const { return m_source.get(); }

    // 0 = off; the dialog offers 0 to 255.
    void SetHalftone(int32_t level);
    int32_t GetHalftone() const { return m_halftone; }
    // A colour (its low 24 bits) or NoMonotoneColor.
    void SetMonotoneColor(TColor colour);
    TColor GetMonotoneColor() const { return m_monotone; }
    // Degrees, 0 = off; the dialog offers -180 to 180. Drops the result only.
    void SetRotation(int32_t degrees);
    int32_t GetRotation() const { return m_rotation; }

    void SetTrimMask(const TBitmap1* mask);
    const TBitmap1* GetTrimMask() const { return m_trimmer.GetMask(); }
    void SetFadeWidth(int32_t width);
    int32_t GetFadeWidth() const { return m_trimmer.GetFadeWidth(); }
    void SetOutsideIsFar(bool far);
    bool GetOutsideIsFar() const { return m_trimmer.GetOutsideIsFar(); }
    void SetBackColor(TColor colour);
    TColor GetBackColor() const { return m_trimmer.GetBackColor(); }

    std::shared_ptr<const TBitmap32> GetAdjusted();
    std::shared_ptr<const TBitmap32> GetResult();
    // A mask is set, or the angle is no multiple of 90: the result has cut-away areas.
    bool NeedsTransparency() const;

    const TImageTrimmer& Trimmer() const { return m_trimmer; }

private:
    void DropStages();
    bool HasColourStep() const { return m_halftone != 0 || m_monotone != NoMonotoneColor; }
    // The source with the halftone or monotone effect, written into image of its size.
    void AdjustColours(TBitmap32& image) const;

    std::unique_ptr<TBitmap32> m_source;
    std::shared_ptr<TBitmap32> m_adjusted;
    std::shared_ptr<TBitmap32> m_result;
    int16_t m_halftone = 0;
    TColor m_monotone = NoMonotoneColor;
    int32_t m_rotation = 0;
    TImageTrimmer m_trimmer;
};
