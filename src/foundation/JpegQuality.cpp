/*
 * Holds one integer inside a function, reached by reference, so the setter's clamp covers each
 * write.
 */
#include "foundation/JpegQuality.h"

#include <algorithm>

namespace {

int& Quality()
{
    static int quality = 100;
    return quality;
}

} // namespace

int GetJpegQuality()
{
    return Quality();
}

void SetJpegQuality(int quality)
{
    Quality() = std::clamp(quality, 1, 100);
}
