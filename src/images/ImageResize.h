#pragma once
// Images drawn at another pixel size: for the resize dialog, and shrunk to a size limit
// without asking when the image browser takes a picture.

#include "document/illust/Illust.h"

#include <QImage>
#include <memory>

// A white picture of width x height with the image drawn into dest (which may reach
// beyond it). Sizes the platform cannot hold raise EInvalidGraphic.
QImage DrawIllustOnWhite(I_Illust& image, int32_t width, int32_t height, const TRect& dest);

// The image at width x height as a 24-bit bitmap. With smooth, it is drawn four times as
// wide and high first and brought down by bicubic interpolation; when that size cannot be
// held, it is drawn straight at the size. A size the platform cannot hold raises
// EInvalidGraphic before anything is allocated.
std::unique_ptr<TBitmap> RenderIllust(I_Illust& image, int32_t width, int32_t height, bool smooth);

// The size limits of the image browser's size choice ("大", "中", "小"); index 3 ("ｵﾘｼﾞﾅﾙ")
// keeps the image.
constexpr int32_t AutoResizeLimits[3] = {1200, 700, 300};

// The image itself for index 3, or when both sides are below the limit; else the image
// with its longer side at the limit (the height for a square), drawn without smoothing
// and compressed as JPEG.
std::shared_ptr<I_Illust> AutoResizeImage(const std::shared_ptr<I_Illust>& image, int32_t sizeIndex);
