/*
 * Picks the side that is likely to limit the face by its orientation, derives the other side from
 * the aspect, and switches to the other side if the result overruns the panel.
 */
#include "editor/CardViewerLayout.h"

#include "platform/Rounding.h"

namespace {

constexpr int32_t Margin = 5;

int32_t Proportion(int32_t a, int32_t b, int32_t length)
{
    return ClampToInt32(Round(static_cast<long double>(a) / b * length));
}

} // namespace

bool FitCardIntoPanel(int32_t panelWidth, int32_t panelHeight, int32_t faceWidth, int32_t faceHeight,
                      TCardViewerLayout& out)
{
    const int32_t aw = panelWidth - 2 * Margin;
    const int32_t ah = panelHeight - 2 * Margin;
    if (faceWidth <= 0 || faceHeight <= 0 || aw <= 0 || ah <= 0)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    // A panel of 210 x 110 leaves 200 x 100. A face of 5500 x 9100 first gets h = 331, which
    // exceeds 100, so h becomes 100 and w 60; left is then 75 and top 5.
    if (faceHeight > faceWidth) {
        w = aw;
        h = Proportion(faceHeight, faceWidth, aw);
        if (ah < h) {
            h = ah;
            w = Proportion(faceWidth, faceHeight, ah);
        }
    } else {
        h = ah;
        w = Proportion(faceWidth, faceHeight, ah);
        if (aw < w) {
            w = aw;
            h = Proportion(faceHeight, faceWidth, aw);
        }
    }
    const int32_t left = (aw - w) / 2 + Margin;
    const int32_t top = (ah - h) / 2 + Margin;
    out.LabelRect = {left, top, left + w, top + h};
    out.System = {faceWidth, faceHeight, w, h, left, top};
    return true;
}
