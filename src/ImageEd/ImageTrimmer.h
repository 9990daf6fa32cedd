#pragma once
// Trims a picture to a mask with an optionally faded edge over a back colour. The trimmer
// keeps the mask inverted (bit 0 marks the cut-away area, the features of the distance
// map) and caches the distance map and the fade mask built from it: a new fade width keeps
// the distance map, a new back colour keeps both.

#include "ImageEd/Bitmap32.h"
#include "ImageEd/DistanceMap.h"
#include "ImageEd/GrayScaleMap.h"

#include <memory>

class TImageTrimmer {
public:
    // The size of the picture being trimmed. A new size drops the cached maps.
    void SetSize(int32_t width, int32_t height);
    TRect Size() const { return {0, 0, m_width, m_height}; }

    // White marks what is cut away. A mask of another size than the trimmer's raises
    // "Programming Error"; nullptr removes the mask. Either drops both maps.
    void SetMask(const TBitmap1* mask);
    // The mask as kept, inverted; nullptr without one.
    const TBitmap1* GetMask() const { return m_mask.get(); }
    // Only the low byte takes effect; a new width drops the fade mask.
    void SetFadeWidth(int32_t width);
    int32_t GetFadeWidth() const { return m_fadeWidth; }
    // Off: the picture's border fades as well. A change drops both maps.
    void SetOutsideIsFar(bool far);
    bool GetOutsideIsFar() const { return m_outsideIsFar; }
    void SetBackColor(TColor colour) { m_backColor = colour; }
    TColor GetBackColor() const { return m_backColor; }

    // Each builds what is missing; a failure leaves nothing half-built in the cache.
    void BuildDistanceMap();
    void BuildFadeMask();
    std::shared_ptr<const TDistanceMap> DistanceMap() const { return m_distanceMap; }
    std::shared_ptr<const TGrayScaleMap> FadeMask() const { return m_fadeMask; }

    // The image over the back colour through mask, where both overlap.
    void ComposeMask(TBitmap32& image, const TGrayScaleMap& mask) const;
    // With a mask or a fade width: the image trimmed (and faded) in place.
    void ApplyMask(TBitmap32& image);
    // The image (of the trimmer's size, else "Programming Error") turned by degrees, its
    // turned fade mask composed once more, cut to where the mask shows anything.
    std::unique_ptr<TBitmap32> RotateAndTrim(const TBitmap32& image, int32_t degrees);

private:
    void DropMaps();

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<TBitmap1> m_mask;
    int32_t m_fadeWidth = 0;
    bool m_outsideIsFar = false;
    TColor m_backColor = clWhite;
    std::shared_ptr<TDistanceMap> m_distanceMap;
    std::shared_ptr<TGrayScaleMap> m_fadeMask;
};
