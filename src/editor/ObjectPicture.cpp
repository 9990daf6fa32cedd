/*
 * Paints a list of objects into an image just large enough for their common bounding box. The
 * coordinate system is first reduced if that box is too long, then the box is measured again in
 * the system really used, and the origin is shifted so that the box fills the image.
 */
#include "editor/ObjectPicture.h"

#include "document/DrawObject.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsContext.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

TRect UnionOfBoxes(const TDrawObjList& objects, const TCoordSystem& system)
{
    // The first object's box starts the union, so the list must not be empty; RenderObjectsPicture
    // checks that before any call.
    TRect box = objects[0]->GetBoundingBox(system);
    for (const TDrawObject* object : objects) {
        const TRect b = object->GetBoundingBox(system);
        box = {std::min(box.Left, b.Left), std::min(box.Top, b.Top), std::max(box.Right, b.Right),
               std::max(box.Bottom, b.Bottom)};
    }
    return box;
}

// The system drawn smaller when the box's long side exceeds the limit.
TCoordSystem BoundedSystem(const TDrawObjList& objects, const TCoordSystem& system)
{
    const TRect box = UnionOfBoxes(objects, system);
    const int64_t longSide = std::max<int64_t>(int64_t{box.Right} - box.Left, int64_t{box.Bottom} - box.Top);
    if (longSide <= ObjectPictureMaxSide)
        return system;
    // Pixels and units both scaled, so the ratio is exact; halved together while too large.
    int64_t pixelsX = int64_t{system.PixelsX} * ObjectPictureMaxSide, unitsX = int64_t{system.UnitsX} * longSide;
    // A long side of 8192 multiplies the pixels by 4096 and the units by 8192, which halves the
    // scale. The products need 64 bits until fit has brought them back into the 32-bit range.
    int64_t pixelsY = int64_t{system.PixelsY} * ObjectPictureMaxSide, unitsY = int64_t{system.UnitsY} * longSide;
    const auto fit = [](int64_t& pixels, int64_t& units) {
        while (std::max(std::abs(pixels), std::abs(units)) > INT32_MAX) {
            pixels /= 2;
            units /= 2;
        }
    };
    fit(pixelsX, unitsX);
    fit(pixelsY, unitsY);
    TCoordSystem smaller = system;
    smaller.PixelsX = static_cast<int32_t>(pixelsX);
    // A further thousandth on the units draws slightly smaller than the limit allows, about 4092
    // pixels instead of 4096, which leaves room for rounding. The minimum of 1 keeps the units
    // above zero.
    smaller.UnitsX = static_cast<int32_t>(std::max<int64_t>(1, unitsX + unitsX / 1000));
    smaller.PixelsY = static_cast<int32_t>(pixelsY);
    smaller.UnitsY = static_cast<int32_t>(std::max<int64_t>(1, unitsY + unitsY / 1000));
    return smaller;
}

} // namespace

QImage RenderObjectsPicture(const TDrawObjList& objects, const TCoordSystem& system)
{
    if (objects.Empty() || system.PixelsX == 0 || system.PixelsY == 0)
        return {};
    const TCoordSystem drawn = BoundedSystem(objects, system);
    const TRect box = UnionOfBoxes(objects, drawn);
    // A box without width or height still gives an image one pixel across.
    const int width = std::clamp(box.Width(), 1, ObjectPictureMaxSide);
    const int height = std::clamp(box.Height(), 1, ObjectPictureMaxSide);
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    TCanvas canvas(&picture);
    // With the origin at 100 and the box starting at 130, the drawing origin becomes -30, and the
    // box starts at pixel 0.
    TCanvasWrapper wrapper(canvas, {drawn.OriginX - box.Left, drawn.OriginY - box.Top}, drawn.GetResolution(),
                           TRect{0, 0, width, height});
    TDrawingContext context;
    // Later drawing covers earlier drawing, hence the order from last to first.
    for (int i = objects.Count() - 1; i >= 0; --i)
        objects[i]->PrintOn(wrapper, {0, 0}, context);
    return picture;
}
