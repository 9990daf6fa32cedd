#pragma once
// The registered shape: a picture from the shape folder drawn as a silhouette in the
// object's own fill, so that a star or an arrow can be coloured like a rectangle. Its record
// holds the flag, rectangle, image, line and fill property records, in that order; of the
// line only the width counts (it insets the shape).

#include "document/illust/IllustProperty.h"
#include "document/shape/DrawImage.h"
#include "document/shape/ShapeProperties.h"

class TDrawAutoShape : public TDrawImage {
    RM_DRAW_OBJECT_CLASS(TDrawAutoShape)
public:
    // A solid silver fill until the class defaults say otherwise.
    TDrawAutoShape();
    ~TDrawAutoShape() override;

    TIllustProperty& Illust() { return *IllustProperty; }
    const TIllustProperty& Illust() const { return *IllustProperty; }
    TLineProperty& Line() { return *LineProperty; }
    const TLineProperty& Line() const { return *LineProperty; }
    TFillProperty& Fill() { return *FillProperty; }
    const TFillProperty& Fill() const { return *FillProperty; }

    // The silhouette; without a picture the placeholder "登録図形" on screen and nothing in
    // recordings.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // Fill colour, line colour, gradient start and end; other targets change nothing.
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;

    bool KeepAspectFlag() const override { return IllustProperty->KeepAspect; }
    // The picture's pixel size; (0, 0) without a picture.
    TPoint NaturalSize() const override { return IllustProperty->ImageSize(); }

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TIllustProperty> IllustProperty;
    std::unique_ptr<TLineProperty> LineProperty;
    std::unique_ptr<TFillProperty> FillProperty;
};
