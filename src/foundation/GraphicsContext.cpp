/*
 * Converts millimetres to device pixels and keeps the canvas clip in step with a stack of regions.
 * TCanvasWrapper hands each element to its context, through which the element draws; clip areas
 * become device regions on the same stack. The two contexts differ in how they shift positions:
 * one adds a pixel origin after rounding, the other a millimetre offset before it. Pushes and pops
 * must pair up in nested order, which the guard classes ensure by scope.
 */
#include "foundation/GraphicsContext.h"

#include "platform/Rounding.h"

#include <QDebug>

namespace {

// Multiplies in long double before the single rounding, then clamps, so an oversized coordinate
// stops at the 32-bit limit instead of wrapping. 10 mm at 300 dpi gives 118.
int32_t ToDevice(long double millimeters, float dpi)
{
    return ClampToInt32(Round(millimeters * static_cast<long double>(dpi) / MillimetersPerInch));
}

} // namespace

// ---------------------------------------------------------------------------------------

TAbstractGraphicsContext::TAbstractGraphicsContext(TCanvas& canvas, const TFloatPoint& resolution)
    : Canvas(canvas), Resolution(resolution)
{
}

// Uses the canvas when regions remain, so the canvas must outlive the context.
TAbstractGraphicsContext::~TAbstractGraphicsContext()
{
    if (ClipStack.empty())
        return;
    qWarning("ClipStack not Empty: %zu clip region(s) left; clip removed", ClipStack.size());
    ClipStack.clear();
    try {
        Canvas.SelectClipRgn(nullptr);
    } catch (...) {
    }
}

// Converts each edge on its own, so rectangles that share a millimetre edge share a pixel edge.
// The width can then differ from toDeviceWidth by a pixel: at 300 dpi, 2 mm to 3 mm is 24 to 35,
// which is 11 pixels, while a width of 1 mm gives 12.
TRect TAbstractGraphicsContext::toDeviceRect(const TFloatRect& mm) const
{
    return {toDeviceX(mm.Left), toDeviceY(mm.Top), toDeviceX(mm.Right), toDeviceY(mm.Bottom)};
}

// Null means unclipped. The pointer refers into the stack's vector, so it must not be kept across
// a push or pop.
const QRegion* TAbstractGraphicsContext::getClipRegion() const
{
    return ClipStack.empty() ? nullptr : &ClipStack.back();
}

void TAbstractGraphicsContext::pushClipRegion(QRegion region)
{
    // Each entry is already cut by those beneath it, so selecting the top alone gives the full
    // clip. Pushing 50..150 over 0..100 stores 50..100.
    if (!ClipStack.empty())
        region = region.intersected(ClipStack.back());
    ClipStack.push_back(std::move(region));
    Canvas.SelectClipRgn(&ClipStack.back());
}

void TAbstractGraphicsContext::popClipRegion()
{
    if (ClipStack.empty())
        throw EGraphicsOpeException("ClipStack empty");
    ClipStack.pop_back();
    // The entry below needs no recomputing; when the stack is empty, null removes the clip.
    Canvas.SelectClipRgn(ClipStack.empty() ? nullptr : &ClipStack.back());
}

// ---------------------------------------------------------------------------------------

TCanvasWrapperGraphicsContext::TCanvasWrapperGraphicsContext(TCanvas& canvas, const TPoint& deviceOrigin,
                                                             const TFloatPoint& resolution,
                                                             std::optional<TRect> clipRect)
    : TAbstractGraphicsContext(canvas, resolution), ClipRect(clipRect), DeviceOrigin(deviceOrigin)
{
}

int32_t TCanvasWrapperGraphicsContext::toDeviceX(float x) const
{
    // The origin is added to the rounded pixel value, so moving it shifts a drawing by whole
    // pixels without changing its rounding. The sum is 64-bit and clamped.
    return ClampToInt32(static_cast<int64_t>(ToDevice(x, Resolution.X)) + DeviceOrigin.X);
}

int32_t TCanvasWrapperGraphicsContext::toDeviceY(float y) const
{
    return ClampToInt32(static_cast<int64_t>(ToDevice(y, Resolution.Y)) + DeviceOrigin.Y);
}

// Sizes leave out the origin, which applies to positions only.
int32_t TCanvasWrapperGraphicsContext::toDeviceWidth(float width) const
{
    return ToDevice(width, Resolution.X);
}

int32_t TCanvasWrapperGraphicsContext::toDeviceHeight(float height) const
{
    return ToDevice(height, Resolution.Y);
}

bool TCanvasWrapperGraphicsContext::getClipRect(TRect& rect) const
{
    // Without a rectangle the caller's rect is left unchanged. This rectangle is separate from
    // ClipStack, and pushClipRegion does not cut by it.
    if (!ClipRect)
        return false;
    rect = *ClipRect;
    return true;
}

// ---------------------------------------------------------------------------------------

TRecorderContext::TRecorderContext(TCanvas& canvas, const TFloatPoint& resolution, const TFloatPoint& offset,
                                   std::optional<TRect> clipRect)
    : TAbstractGraphicsContext(canvas, resolution), Offset(offset), ClipRect(clipRect)
{
}

int32_t TRecorderContext::toDeviceX(float x) const
{
    // Offset and position are added before rounding, so only one rounding error arises. At 300
    // dpi, 2 mm with an offset of 2 mm gives 47, where rounding each part first would give 48.
    return ToDevice(static_cast<long double>(x) + static_cast<long double>(Offset.X), Resolution.X);
}

int32_t TRecorderContext::toDeviceY(float y) const
{
    return ToDevice(static_cast<long double>(y) + static_cast<long double>(Offset.Y), Resolution.Y);
}

int32_t TRecorderContext::toDeviceWidth(float width) const
{
    return ToDevice(width, Resolution.X);
}

int32_t TRecorderContext::toDeviceHeight(float height) const
{
    return ToDevice(height, Resolution.Y);
}

bool TRecorderContext::getClipRect(TRect& rect) const
{
    if (!ClipRect)
        return false;
    rect = *ClipRect;
    return true;
}

// ---------------------------------------------------------------------------------------

TCanvasWrapper::TCanvasWrapper(TCanvas& canvas, const TPoint& deviceOrigin, const TFloatPoint& resolution,
                               std::optional<TRect> clipRect)
    : Context(std::make_shared<TCanvasWrapperGraphicsContext>(canvas, deviceOrigin, resolution, clipRect))
{
}

void TCanvasWrapper::drawElement(std::unique_ptr<TGraphicsElement> element)
{
    // A null element is ignored. Others are drawn at once and destroyed on return, even if drawing
    // throws.
    if (element)
        element->drawOn(*Context);
}

void TCanvasWrapper::pushClipArea(const TFloatRect& area)
{
    // Converted with the context's current resolution and origin, so later changes to those do not
    // move a region already pushed.
    Context->pushClipRegion(QRegion(Context->toDeviceRect(area).ToQRect()));
}

void TCanvasWrapper::popClipArea()
{
    Context->popClipRegion();
}

// ---------------------------------------------------------------------------------------

TClipAreaGuard::TClipAreaGuard(I_GraphicsCanvas& canvas, const TFloatRect& area) : m_canvas(canvas)
{
    // If the push throws, the destructor does not run, so no pop takes away another owner's area.
    m_canvas.pushClipArea(area);
}

TClipAreaGuard::~TClipAreaGuard()
{
    try {
        m_canvas.popClipArea();
    } catch (const std::exception& e) {
        qWarning("clip area pop failed: %s", e.what());
    }
}

TClipRegionGuard::TClipRegionGuard(I_GraphicsContext& context, QRegion region) : m_context(context)
{
    m_context.pushClipRegion(std::move(region));
}

// Pops whatever is on top, so guards on one context must end in the reverse of the order they
// began.
TClipRegionGuard::~TClipRegionGuard()
{
    try {
        m_context.popClipRegion();
    } catch (const std::exception& e) {
        qWarning("clip region pop failed: %s", e.what());
    }
}
