/*
 * Gives graphics elements base versions of drawing and measuring that only raise an error naming
 * the run-time class, and draws a shared picture by turning its box into device pixels and
 * clipping it.
 */
#include "foundation/GraphicsElement.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

std::string TGraphicsElement::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The name is copied before the free below, because __cxa_demangle hands back a buffer that
    // the caller must release.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

void TGraphicsElement::drawOn(I_GraphicsContext&)
{
    throw EGraphicsOpeException(ClassName() + " drawOn");
}

void TGraphicsElement::getDrawingBox(TFloatRect&) const
{
    throw EGraphicsOpeException(ClassName() + " getDrawingBox");
}

bool IsBoxInClip(const TRect& box, const TRect& clip)
{
    // Edges count: a vertical line's box has no width and must still draw.
    const int32_t left = std::min(box.Left, box.Right);
    const int32_t right = std::max(box.Left, box.Right);
    const int32_t top = std::min(box.Top, box.Bottom);
    const int32_t bottom = std::max(box.Top, box.Bottom);
    // The clip's right and bottom are exclusive: for a clip of 10..20, a line at x 10 passes and
    // one at x 20 does not.
    return left < clip.Right && right >= clip.Left && top < clip.Bottom && bottom >= clip.Top;
}

void TRefGraphicElement::drawOn(I_GraphicsContext& context)
{
    if (!Graphic)
        return;
    const TRect r = context.toDeviceRect(Box);
    TRect c;
    if (context.getClipRect(c)) {
        c = {std::max(c.Left, r.Left), std::max(c.Top, r.Top), std::min(c.Right, r.Right),
             std::min(c.Bottom, r.Bottom)};
        if (c.IsEmpty())
            return;
    } else {
        c = r;
    }
    TCanvas& canvas = context.getCanvas();
    canvas.Brush.Style = bsSolid;
    Graphic->Draw(canvas, r, context.getClipRegion(), DrawFlags, c);
}
