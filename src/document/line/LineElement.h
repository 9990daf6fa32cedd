#pragma once
// The graphics element of a line: the segment and its open arrow heads, with copies of the
// properties it was made with.

#include "document/line/LineProperties.h"
#include "document/shape/ShapeProperties.h"
#include "foundation/GraphicsElement.h"

#include <vector>

class TLineElement : public TGraphicsElement {
public:
    // origin: the label's top-left corner on the page, mm.
    TLineElement(const TFloatPoint& origin, const TLineProperty& line, const TArrowProperty& arrow,
                 const TStEdProperty& ends);

    void drawOn(I_GraphicsContext& context) override;
    // Start, End and every barb end, widened by half the line width.
    void getDrawingBox(TFloatRect& box) const override;

private:
    struct TStroke {
        TFloatPoint From;
        TFloatPoint To;
    };
    // The segment first, then one stroke per barb, in mm on the page.
    std::vector<TStroke> Strokes() const;

    TFloatPoint m_origin;
    TLineProperty m_line;
    TArrowProperty m_arrow;
    TStEdProperty m_ends;
};
