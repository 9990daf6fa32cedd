#pragma once
// The merge image object: shows the picture its binding gives for the label being drawn (an
// image-link or blob field), read anew each time. Record: flag, rectangle, image, binding.

#include "document/DrawRectShape.h"
#include "document/illust/IllustProperty.h"
#include "mergefields/PutinProperty.h"

class TDrawPutinIllust : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TDrawPutinIllust)
public:
    // Binds no field yet and accepts image fields.
    TDrawPutinIllust();
    ~TDrawPutinIllust() override;

    // Only the transparent and keep-aspect flags count here; the picture is the record's.
    TIllustProperty& Illust() { return *IllustProperty; }
    const TIllustProperty& Illust() const { return *IllustProperty; }
    TPutinProperty& Putin() { return *PutinProperty; }
    const TPutinProperty& Putin() const { return *PutinProperty; }

    // The label's picture, fitted to its proportions with keep-aspect; without one the
    // placeholder "差込画像" on screen and nothing in print.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    // None when the label has no picture or it cannot be read.
    std::shared_ptr<I_Illust> LabelPicture(const TDrawingContext& context) const;

    std::unique_ptr<TIllustProperty> IllustProperty;
    std::unique_ptr<TPutinProperty> PutinProperty;
};
