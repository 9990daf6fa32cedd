/*
 * Checks how an image is placed in a frame, with a table of frames, image sizes and expected
 * rectangles.
 */
#include "mergefields/ImageAspectFit.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageAspectFit, TheLargestCentredRectangleOfTheImagesProportions)
{
    struct Row {
        const char* why;
        TFloatRect frame;
        int32_t w, h;
        TFloatRect fitted;
    };
    // A 200 by 100 image in a 50 by 50 frame shrinks to 50 by 25, which leaves 12.5 above and
    // below. A width of 0 gives no proportion to keep, so the frame comes back unchanged.
    const Row rows[] = {
        {"wider image: full width, centred vertically", FloatRect(0, 0, 50, 50), 200, 100, FloatRect(0, 12.5f, 50, 37.5f)},
        {"taller image: full height, centred horizontally", FloatRect(10, 20, 60, 70), 100, 200,
         FloatRect(22.5f, 20, 47.5f, 70)},
        {"same proportions", FloatRect(5, 5, 45, 25), 400, 200, FloatRect(5, 5, 45, 25)},
        {"no size keeps the frame", FloatRect(1, 2, 3, 4), 0, 10, FloatRect(1, 2, 3, 4)},
    };
    for (const Row& row : rows) {
        const TFloatRect r = FitImageAspect(row.frame, row.w, row.h);
        EXPECT_FLOAT_EQ(r.Left, row.fitted.Left) << row.why;
        EXPECT_FLOAT_EQ(r.Top, row.fitted.Top) << row.why;
        EXPECT_FLOAT_EQ(r.Right, row.fitted.Right) << row.why;
        EXPECT_FLOAT_EQ(r.Bottom, row.fitted.Bottom) << row.why;
    }
}

} // namespace
