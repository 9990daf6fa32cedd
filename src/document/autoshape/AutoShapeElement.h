#pragma once
// What a registered shape hands to a graphics canvas: its rectangle on the page (mm; the
// drawing box) and copies of its picture, line and fill, so that a recording replays as it
// was made. The picture is replayed with every outline removed and every brush made the
// fill's; a gradient shows through the shape's silhouette.

#include "document/illust/IllustProperty.h"
#include "document/shape/ShapeElements.h"

class TMetafile;

class TAutoShapeElement : public TShapeElement {
public:
    TAutoShapeElement(const TFloatRect& rect, const TIllustProperty& illust, const TLineProperty& line,
                      const TFillProperty& fill, bool recording);

    const TIllustProperty& Illust() const { return m_illust; }

    // A picture that is no metafile, or whose size passes the bitmap limits, draws nothing.
    void drawOn(I_GraphicsContext& context) override;

private:
    void DrawPlain(TCanvas& canvas, const TRect& device, const TMetafile& shape) const;
    void DrawGradient(TCanvas& canvas, const TRect& device, const TMetafile& shape) const;

    TIllustProperty m_illust;
};
