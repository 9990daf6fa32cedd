#pragma once
// The image object: a rectangle-framed object showing an image holder. Its record holds the
// flag, rectangle and image property records, in that order.

#include "document/illust/IllustProperty.h"
#include "document/shape/DrawImage.h"

class TDrawIllust : public TDrawImage {
    RM_DRAW_OBJECT_CLASS(TDrawIllust)
public:
    TDrawIllust();
    ~TDrawIllust() override;

    TIllustProperty& Illust() { return *IllustProperty; }
    const TIllustProperty& Illust() const { return *IllustProperty; }

    // The image over the frame (the on-screen frame first); without an image, the placeholder
    // "画像" on screen and nothing in recordings.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    void GetDataFlavors(TDataFlavorList& flavors) const override;
    void SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object) override;
    TFlavorObject* GetFlavorObject(const TDataFlavor& flavor, bool& owned) override;

    bool KeepAspectFlag() const override { return IllustProperty->KeepAspect; }
    // The image's pixel size; (0, 0) without an image.
    TPoint NaturalSize() const override { return IllustProperty->ImageSize(); }

    // Whether the frame has the image's aspect (to 0.001); without an image, the flag.
    bool MatchesImageAspect(const TCoordRect& frame) const;
    std::unique_ptr<TObjProperty> AspectFlagChangeFor(const TCoordRect& frame) const override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TIllustProperty> IllustProperty;
};
