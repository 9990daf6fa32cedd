#pragma once
// Graphics elements separate what is drawn from where: drawing code makes elements (a box
// in millimetres and a drawing operation) and hands them to an I_GraphicsCanvas, which
// either draws them at once (TCanvasWrapper) or records them for replay at any resolution
// (TGraphicsRecorder). Elements draw through an I_GraphicsContext, which converts
// millimetres to device pixels and keeps the clip stack.

#include "foundation/Coordinate.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"

#include <QRegion>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

RM_DECLARE_EXCEPTION(EGraphicsOpeException, Exception);

class I_GraphicsContext {
public:
    virtual ~I_GraphicsContext() = default;

    // Dots per inch, per axis.
    virtual TFloatPoint getResolution() const = 0;
    // Left and Right through toDeviceX, Top and Bottom through toDeviceY.
    virtual TRect toDeviceRect(const TFloatRect& millimeters) const = 0;
    virtual int32_t toDeviceX(float x) const = 0;
    virtual int32_t toDeviceY(float y) const = 0;
    virtual int32_t toDeviceWidth(float width) const = 0;
    virtual int32_t toDeviceHeight(float height) const = 0;
    virtual TCanvas& getCanvas() const = 0;
    // Copies the device clip rectangle into rect; false when the context has none.
    virtual bool getClipRect(TRect& rect) const = 0;
    // The region on top of the clip stack (device pixels), or nullptr.
    virtual const QRegion* getClipRegion() const = 0;
    // Intersects region with the current top, pushes it and selects it on the canvas.
    virtual void pushClipRegion(QRegion region) = 0;
    // Removes the top; selects the new top, or no clip once the stack is empty.
    // Raises EGraphicsOpeException "ClipStack empty" on an empty stack.
    virtual void popClipRegion() = 0;
};

class TGraphicsElement {
public:
    virtual ~TGraphicsElement() = default;

    // The base versions raise EGraphicsOpeException "<class> drawOn" / "<class> getDrawingBox".
    virtual void drawOn(I_GraphicsContext& context);
    virtual void getDrawingBox(TFloatRect& box) const;

    // The element's class name, for messages.
    std::string ClassName() const;
};

// An element that covers a rectangle given in millimetres.
class TRectGraphicsElement : public TGraphicsElement {
public:
    explicit TRectGraphicsElement(const TFloatRect& box) : Box(box) {}
    void getDrawingBox(TFloatRect& box) const override { box = Box; }

    TFloatRect Box;
};

// A shared picture (an image holder, an embedded document's cached picture).
class I_RefGraphic {
public:
    virtual ~I_RefGraphic() = default;
    // Handed on to the held image; its meaning belongs to the image classes.
    virtual int32_t Prepare(int32_t a, int32_t b) = 0;
    // Draws into rect (device pixels). clipRegion is the context's current clip region or
    // nullptr; flags 1 means transparent for images; clipRect is the visible part of rect.
    virtual void Draw(TCanvas& canvas, const TRect& rect, const QRegion* clipRegion, uint8_t flags,
                      const TRect& clipRect) = 0;
    // Draws smoothly scaled into rect over a solid fill of color.
    virtual void DrawOnColor(TCanvas& canvas, const TRect& rect, TColor color) = 0;
};

constexpr uint8_t RefGraphicDrawTransparent = 1;

// Draws one shared picture into its box.
class TRefGraphicElement : public TRectGraphicsElement {
public:
    TRefGraphicElement(const TFloatRect& box, uint8_t flags, std::shared_ptr<I_RefGraphic> graphic)
        : TRectGraphicsElement(box), Graphic(std::move(graphic)), DrawFlags(flags) {}

    void drawOn(I_GraphicsContext& context) override;

    std::shared_ptr<I_RefGraphic> Graphic;
    uint8_t DrawFlags = 0;
};

// True when the device box (edges included, either orientation) meets the clip rectangle.
bool IsBoxInClip(const TRect& box, const TRect& clip);
