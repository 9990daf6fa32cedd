/*
 * Turns a mask, a fade width and a border rule into a grey fade mask and blends pictures over the
 * back colour through it. The data runs from the kept mask to the distance map to the fade mask;
 * BuildFadeMask asks for the distance map itself, so callers need not build it first. A setter
 * clears just the caches its value feeds. SetSize comes before SetMask, which compares against the
 * stored size.
 */
#include "ImageEd/ImageTrimmer.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/PixelPasses.h"
#include "foundation/CanvasHelpers.h"

#include <algorithm>

void TImageTrimmer::SetSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    // Maps of another size must never meet the new picture.
    m_width = width;
    m_height = height;
    DropMaps();
}

void TImageTrimmer::SetMask(const TBitmap1* mask)
{
    // The old mask goes before the size check, so a rejected mask leaves the trimmer with none.
    m_mask.reset();
    DropMaps();
    if (!mask)
        return;
    if (mask->Width() != m_width || mask->Height() != m_height)
        RaiseProgrammingError();
    auto inverted = std::make_unique<TBitmap1>(m_width, m_height);
    inverted->AssignInverted(*mask);
    m_mask = std::move(inverted);
}

void TImageTrimmer::SetFadeWidth(int32_t width)
{
    if (width == m_fadeWidth)
        return;
    m_fadeWidth = width;
    m_fadeMask.reset();
}

void TImageTrimmer::SetOutsideIsFar(bool far)
{
    if (far == m_outsideIsFar)
        return;
    m_outsideIsFar = far;
    DropMaps();
}

void TImageTrimmer::DropMaps()
{
    m_distanceMap.reset();
    m_fadeMask.reset();
}

void TImageTrimmer::BuildDistanceMap()
{
    if (m_distanceMap)
        return;
    std::unique_ptr<TBitmap1> noMask;
    const TBitmap1* mask = m_mask.get();
    if (!mask) {
        // An all-white mask has no features, so without a mask only the image border can cause a
        // fade, and only under BorderIsCut.
        noMask = std::make_unique<TBitmap1>(m_width, m_height, true);
        mask = noMask.get();
    }
    auto map = std::make_shared<TDistanceMap>(m_width, m_height);
    map->Build(*mask, m_outsideIsFar ? TOutsideMode::OutsideIsFar : TOutsideMode::BorderIsCut);
    m_distanceMap = std::move(map);
    // A fade mask made from an earlier distance map must not outlive it.
    m_fadeMask.reset();
}

void TImageTrimmer::BuildFadeMask()
{
    if (m_fadeMask)
        return;
    BuildDistanceMap();
    auto fade = std::make_shared<TGrayScaleMap>(m_width, m_height, 255);
    // Keeps the width inside the 0..255 that the smooth-step table asserts: 300 acts as 44, 256 as
    // 0.
    fade->FromDistanceMap(*m_distanceMap, m_fadeWidth & 0xFF);
    m_fadeMask = std::move(fade);
}

void TImageTrimmer::ComposeMask(TBitmap32& image, const TGrayScaleMap& mask) const
{
    const TRect overlap{0, 0, std::min(image.Width(), mask.Width()), std::min(image.Height(), mask.Height())};
    ComposeOverColor(image, overlap, image, mask, m_backColor, {0, 0}, {0, 0});
}

void TImageTrimmer::ApplyMask(TBitmap32& image)
{
    if (!m_mask && m_fadeWidth == 0)
        return;
    TWaitCursorGuard wait;
    BuildFadeMask();
    ComposeMask(image, *m_fadeMask);
}

std::unique_ptr<TBitmap32> TImageTrimmer::RotateAndTrim(const TBitmap32& image, int32_t degrees)
{
    // The fade mask has the trimmer's size and is turned alongside the image, so both must start
    // out equal.
    if (image.Width() != m_width || image.Height() != m_height)
        RaiseProgrammingError();
    const long double angle = degrees * 3.1415926535897932385L / 180;
    TWaitCursorGuard wait;
    BuildFadeMask();
    // The corners that the turned picture does not reach get level 0, so they count as cut away in
    // the composing and in the bounds search below.
    const std::unique_ptr<TGrayScaleMap> mask = TGrayScaleMap::RotateToNew(*m_fadeMask, m_fadeMask->Bounds(), 0, angle);
    std::unique_ptr<TBitmap32> turned = TBitmap32::RotateToNew(image, image.Bounds(), m_backColor, angle);
    ComposeMask(*turned, *mask);
    const TRect visible = mask->FindContentBounds(mask->Bounds(), 0);
    // A picture cut away entirely stays whole: there is no part to cut it to.
    if (visible.IsEmpty() || visible == turned->Bounds())
        return turned;
    return turned->Part(visible);
}
