/*
 * Fits an image into a frame by cross-multiplying their sides, so the proportions are compared
 * without a division.
 */
#include "mergefields/ImageAspectFit.h"

TFloatRect FitImageAspect(const TFloatRect& frame, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return frame;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float a = w * (frame.Bottom - frame.Top);
    const float b = h * (frame.Right - frame.Left);
    TFloatRect fitted = frame;
    // The full width is used here: 200 by 50 in a 100 by 100 frame at 0 gives n = 25, Top 37.5,
    // Bottom 62.5.
    if (a >= b) {
        const float n = b / w;
        fitted.Top = frame.Top + ((frame.Bottom - frame.Top) - n) / 2;
        fitted.Bottom = fitted.Top + n;
    } else {
        const float n = a / h;
        fitted.Left = frame.Left + ((frame.Right - frame.Left) - n) / 2;
        fitted.Right = fitted.Left + n;
    }
    return fitted;
}
