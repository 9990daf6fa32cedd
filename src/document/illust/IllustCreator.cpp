/*
 * Makes image objects from a drag, a one-click insertion or a file. A drag asks the chooser first
 * and builds the object only when an image comes back; the first two ways hand the object to the
 * card, which then owns it, while the file way returns it to the caller unplaced.
 */
#include "document/illust/IllustCreator.h"

#include "document/illust/DrawIllust.h"
#include "document/illust/IllustPlugins.h"
#include "platform/Stream.h"
#include "platform/image/Bitmap.h"
#include "platform/image/PngCodec.h"

#include <algorithm>

void TDrawIllustCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    const std::shared_ptr<I_IllustSelector> selector = DrawIllustPlugins().Selector;
    if (!selector)
        return;
    bool keepAspect = true;
    std::shared_ptr<I_Illust> image = selector->SelectIllust(nullptr, keepAspect);
    if (!image)
        return;
    std::unique_ptr<TDrawIllust> object = CreateDrawObjectOf<TDrawIllust>();
    // The frame must be set before FitAspect, which adjusts it, and the image's size must be read
    // before the image is moved into the object.
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    if (keepAspect)
        object->RectProp().FitAspect(image->GetWidth(), image->GetHeight());
    object->Illust().KeepAspect = keepAspect;
    object->Illust().SetIllust(std::move(image));
    card->AddObject(std::move(object));
}

TCoordRect ViewCentreSquare(const TCardObject& card)
{
    const TLabelGeometry geometry = card.GetGeometry();
    // On a 300 by 200 face centred at (150, 100) the side is 200 / 3 = 66, and the square runs
    // from (117, 67) to (183, 133).
    const int32_t side = std::min(geometry.Width, geometry.Height) / 3;
    const TPoint center = card.ViewCenterOnFace();
    const int32_t left = center.X - side / 2;
    const int32_t top = center.Y - side / 2;
    return TCoordRect(left, top, left + side, top + side);
}

TDrawIllust* TDrawIllustCreator::InsertAtCenter(TCardObject& card, std::shared_ptr<I_Illust> image)
{
    return InsertImageKindAtViewCentre<TDrawIllust>(card, std::move(image));
}

std::unique_ptr<TDrawRectShape> TDrawIllustCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawIllust>();
}

namespace {

// The pixels of a PNG file; a null image for anything else. A PNG too large for any bitmap says
// so, as the other formats do.
QImage PngPixels(const AnsiString& path)
{
    try {
        return LoadPngFile(path);
    } catch (const EImageTooLarge&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::unique_ptr<TDrawIllust> NewIllustObjectFromFile(const AnsiString& path)
{
    std::unique_ptr<TDrawIllust> object = CreateDrawObjectOf<TDrawIllust>();
    try {
        object->Illust().LoadFromFile(path);
    } catch (const std::exception&) {
        // Designs hold no PNG: one is taken in as a bitmap that keeps its transparency.
        const QImage png = PngPixels(path);
        // The rethrow passes on the error of the first load, not the one from the PNG attempt,
        // which PngPixels has already handled.
        if (png.isNull())
            throw;
        object->Illust().SetIllust(IllustFromImage(png));
    }
    return object;
}
