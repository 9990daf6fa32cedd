#pragma once
// Marks printing adds to a page: Japanese corner and centre trim marks around a block of
// labels, a thin frame around each label, and a page number. Each is a graphics element
// in mm that the page's recorder replays on the preview and the printer.

#include "foundation/GraphicsContext.h"
#include "foundation/GraphicsElement.h"

#include <cstdint>

// Crop marks of a regular block of labels; a single label is a block of 1 x 1, gaps 0.
class TTomboElement : public TGraphicsElement {
public:
    float OriginX = 0; // top-left corner of the first label
    float OriginY = 0;
    float LabelWidth = 0;
    float LabelHeight = 0;
    float GapX = 0; // space between neighbouring labels
    float GapY = 0;
    int32_t Columns = 1;
    int32_t Rows = 1;

    void drawOn(I_GraphicsContext& context) override;
    // The block enlarged by 21 mm on every side.
    void getDrawingBox(TFloatRect& box) const override;
    // The block of labels the marks surround.
    TFloatRect Block() const;
};

// A frame around one label.
class TPrintFrameElement : public TRectGraphicsElement {
public:
    using TRectGraphicsElement::TRectGraphicsElement;
    void drawOn(I_GraphicsContext& context) override;
};

// "<n>ページ" with its top at the rectangle's top and its right end at its right.
class TDrawPageNumberGraphicsElement : public TGraphicsElement {
public:
    TDrawPageNumberGraphicsElement(const TFloatRect& rect, int32_t pageNumber)
        : PageNumber(pageNumber), Rect(rect) {}
    int32_t PageNumber = 0;
    TFloatRect Rect;

    void drawOn(I_GraphicsContext& context) override;
    void getDrawingBox(TFloatRect& box) const override { box = Rect; }
};

// origin and labelSize in mm, gap in mm, counts = (columns, rows).
void AddTomboElement(I_GraphicsCanvas& recorder, const TFloatPoint& origin, const TFloatPoint& labelSize,
                     const TFloatPoint& gap, const TPoint& counts);
void AddPageNumberElement(I_GraphicsCanvas& recorder, const TFloatRect& rect, int32_t pageNumber);
