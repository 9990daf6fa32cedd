/*
 * Carries a picture through colour adjustment, trimming and turning, building on request and
 * keeping what it built. GetResult asks GetAdjusted, which colours the source into a fresh bitmap
 * and lets the trimmer compose it over the back colour; the setters record values and drop stages.
 * A source has to be set before a trim mask, because the trimmer checks the mask against the
 * picture's size, and before either stage is asked for.
 */
#include "ImageEd/ImageProcessor.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/PixelPasses.h"

void TImageProcessor::SetSource(const TBitmap& bitmap)
{
    m_source = TBitmap32::FromImage(bitmap.Image());
    DropStages();
    m_trimmer.SetSize(m_source->Width(), m_source->Height());
}

void TImageProcessor::SetHalftone(int32_t level)
{
    if (level == m_halftone)
        return;
    m_halftone = static_cast<int16_t>(level);
    DropStages();
}

void TImageProcessor::SetMonotoneColor(TColor colour)
{
    if (colour == m_monotone)
        return;
    m_monotone = colour;
    DropStages();
}

void TImageProcessor::SetRotation(int32_t degrees)
{
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    // The turn reads the adjusted image without altering it, so that stage stays valid.
    m_result.reset();
}

void TImageProcessor::SetTrimMask(const TBitmap1* mask)
{
    m_trimmer.SetMask(mask);
    DropStages();
}

void TImageProcessor::SetFadeWidth(int32_t width)
{
    if (width == m_trimmer.GetFadeWidth())
        return;
    m_trimmer.SetFadeWidth(width);
    DropStages();
}

void TImageProcessor::SetOutsideIsFar(bool far)
{
    if (far == m_trimmer.GetOutsideIsFar())
        return;
    m_trimmer.SetOutsideIsFar(far);
    DropStages();
}

void TImageProcessor::SetBackColor(TColor colour)
{
    if (colour == m_trimmer.GetBackColor())
        return;
    m_trimmer.SetBackColor(colour);
    DropStages();
}

void TImageProcessor::DropStages()
{
    m_adjusted.reset();
    m_result.reset();
}

void TImageProcessor::AdjustColours(TBitmap32& image) const
{
    // Lifts black to the halftone level and squeezes the other levels into what remains. Without a
    // tint, level 128 gives offset 128 and scale 0.5, so 0 becomes 128 and 255 stays 255.
    const double offset = m_halftone;
    const double scale = (256 - m_halftone) / 256.0;
    if (m_monotone == NoMonotoneColor) {
        AdjustLevels(image, image.Bounds(), *m_source, offset, scale, {0, 0});
        return;
    }
    // Black would leave nothing of the picture: the darkest tint is (1, 1, 1).
    const TColor tint = (m_monotone & 0xFFFFFF) == 0 ? 0x010101 : m_monotone;
    AdjustMonotone(image, image.Bounds(), *m_source, GetRValue(tint), GetGValue(tint), GetBValue(tint), offset, scale,
                   {0, 0});
}

std::shared_ptr<const TBitmap32> TImageProcessor::GetAdjusted()
{
    if (!m_adjusted) {
        IMAGEED_ASSERT(m_source != nullptr);
        // The colour step reads the source and writes every pixel, so it needs no copy first.
        std::shared_ptr<TBitmap32> adjusted;
        if (HasColourStep()) {
            adjusted = TBitmap32::Unfilled(m_source->Width(), m_source->Height());
            AdjustColours(*adjusted);
        } else {
            adjusted = m_source->Copy();
        }
        m_trimmer.ApplyMask(*adjusted);
        m_adjusted = std::move(adjusted);
    }
    return m_adjusted;
}

std::shared_ptr<const TBitmap32> TImageProcessor::GetResult()
{
    if (!m_result) {
        const std::shared_ptr<const TBitmap32> adjusted = GetAdjusted();
        // An unturned image skips RotateAndTrim, and with it the second composing and the cut to
        // the visible part.
        m_result = m_rotation == 0 ? adjusted->Copy() : m_trimmer.RotateAndTrim(*adjusted, m_rotation);
    }
    return m_result;
}

bool TImageProcessor::NeedsTransparency() const
{
    // The remainder keeps the angle's sign, so comparing with 0 also works for negative turns: -90
    // gives 0, -45 gives -45.
    return m_trimmer.GetMask() != nullptr || m_rotation % 90 != 0;
}
