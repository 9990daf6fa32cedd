#pragma once
// Graphics contexts: the millimetre-to-pixel conversion and clip stack an element draws
// through, and the two canvases elements are handed to. The inch is 25.3999 mm here.

#include "foundation/GraphicsElement.h"

#include <memory>
#include <optional>
#include <vector>

class TAbstractGraphicsContext : public I_GraphicsContext {
public:
    TAbstractGraphicsContext(TCanvas& canvas, const TFloatPoint& resolution);
    // A stack still holding regions (an exception left a push unmatched) is logged and
    // emptied, and the canvas clip removed; a destructor never raises.
    ~TAbstractGraphicsContext() override;
    TAbstractGraphicsContext(const TAbstractGraphicsContext&) = delete;
    TAbstractGraphicsContext& operator=(const TAbstractGraphicsContext&) = delete;

    TFloatPoint getResolution() const override { return Resolution; }
    TRect toDeviceRect(const TFloatRect& millimeters) const override;
    TCanvas& getCanvas() const override { return Canvas; }
    const QRegion* getClipRegion() const override;
    void pushClipRegion(QRegion region) override;
    void popClipRegion() override;

    // Number of regions on the clip stack.
    size_t ClipDepth() const { return ClipStack.size(); }

    TCanvas& Canvas;
    TFloatPoint Resolution;
    std::vector<QRegion> ClipStack;
};

// Draws straight onto a canvas whose device origin is DeviceOrigin.
class TCanvasWrapperGraphicsContext : public TAbstractGraphicsContext {
public:
    TCanvasWrapperGraphicsContext(TCanvas& canvas, const TPoint& deviceOrigin, const TFloatPoint& resolution,
                                  std::optional<TRect> clipRect);

    int32_t toDeviceX(float x) const override;
    int32_t toDeviceY(float y) const override;
    int32_t toDeviceWidth(float width) const override;
    int32_t toDeviceHeight(float height) const override;
    bool getClipRect(TRect& rect) const override;

    std::optional<TRect> ClipRect;
    TPoint DeviceOrigin;
};

// Replays a recording shifted by Offset (millimetres).
class TRecorderContext : public TAbstractGraphicsContext {
public:
    TRecorderContext(TCanvas& canvas, const TFloatPoint& resolution, const TFloatPoint& offset,
                     std::optional<TRect> clipRect);

    int32_t toDeviceX(float x) const override;
    int32_t toDeviceY(float y) const override;
    int32_t toDeviceWidth(float width) const override;
    int32_t toDeviceHeight(float height) const override;
    bool getClipRect(TRect& rect) const override;

    TFloatPoint Offset;
    std::optional<TRect> ClipRect;
};

// Where drawing code hands its elements.
class I_GraphicsCanvas {
public:
    virtual ~I_GraphicsCanvas() = default;
    virtual bool isRecording() const = 0;
    // The canvas owns element from here on.
    virtual void drawElement(std::unique_ptr<TGraphicsElement> element) = 0;
    // Clips what follows to area (millimetres) until the matching pop.
    virtual void pushClipArea(const TFloatRect& area) = 0;
    virtual void popClipArea() = 0;
    virtual int32_t getTag() const = 0;
    virtual void setTag(int32_t tag) = 0;
};

// Draws every element at once on a platform canvas.
class TCanvasWrapper : public I_GraphicsCanvas {
public:
    TCanvasWrapper(TCanvas& canvas, const TPoint& deviceOrigin, const TFloatPoint& resolution,
                   std::optional<TRect> clipRect = std::nullopt);

    bool isRecording() const override { return false; }
    void drawElement(std::unique_ptr<TGraphicsElement> element) override;
    // Clip areas work here as in a replay (pushed onto the context's clip stack).
    void pushClipArea(const TFloatRect& area) override;
    void popClipArea() override;
    int32_t getTag() const override { return 0; }
    void setTag(int32_t) override {}

    TCanvasWrapperGraphicsContext& GetContext() { return *Context; }

    std::shared_ptr<TCanvasWrapperGraphicsContext> Context;
};

// Pushes a clip area for one scope; the pop happens on every way out. A failing pop is
// logged, never raised from the destructor.
class TClipAreaGuard {
public:
    TClipAreaGuard(I_GraphicsCanvas& canvas, const TFloatRect& area);
    ~TClipAreaGuard();
    TClipAreaGuard(const TClipAreaGuard&) = delete;
    TClipAreaGuard& operator=(const TClipAreaGuard&) = delete;

private:
    I_GraphicsCanvas& m_canvas;
};

// The same for a clip region pushed on a context.
class TClipRegionGuard {
public:
    TClipRegionGuard(I_GraphicsContext& context, QRegion region);
    ~TClipRegionGuard();
    TClipRegionGuard(const TClipRegionGuard&) = delete;
    TClipRegionGuard& operator=(const TClipRegionGuard&) = delete;

private:
    I_GraphicsContext& m_context;
};
