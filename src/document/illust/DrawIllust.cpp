/*
 * Draws an image holder inside a rectangle frame and passes data exchange on to that holder, with
 * the base class handling the flavours it declines. Pictures handed out get a resolution that
 * matches the frame. The object also compares the frame's aspect with the image's and, when the
 * stored flag no longer agrees, offers a changed copy of the property instead of altering its own.
 */
#include "document/illust/DrawIllust.h"

#include "document/ObjectElements.h"
#include "document/illust/ImageFlavorObject.h"
#include "foundation/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

RM_DRAW_OBJECT_CLASS_IMPL(TDrawIllust)

namespace {

// The picture's resolution becomes what the object shows it at, so that it arrives with the
// object's size in millimetres.
void SetSizeOnFace(QImage& picture, const TCoordRect& frame)
{
    // The difference is taken in 64 bits because two 32-bit edges can lie further apart than 32
    // bits hold; abs allows for a frame whose edges are swapped.
    const int64_t width = std::abs(int64_t{frame.Right()} - frame.Left());
    const int64_t height = std::abs(int64_t{frame.Bottom()} - frame.Top());
    if (width == 0 || height == 0)
        return;
    // Frames are in 1/100 mm: 100,000 to the metre.
    picture.setDotsPerMeterX(std::max(1, ClampToInt32(Round(picture.width() * 100000.0L / width))));
    // 500 pixels over 2500 (25 mm) give 500 * 100000 / 2500 = 20000 dots per metre. The lower
    // limit of 1 keeps a tiny picture on a large frame from rounding to 0.
    picture.setDotsPerMeterY(std::max(1, ClampToInt32(Round(picture.height() * 100000.0L / height))));
}

} // namespace

TDrawIllust::TDrawIllust() : IllustProperty(std::make_unique<TIllustProperty>()) {}

TDrawIllust::~TDrawIllust() = default;

void TDrawIllust::ListProperties(TPropertyList& list) const
{
    TDrawImage::ListProperties(list);
    list.push_back(IllustProperty.get());
}

void TDrawIllust::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    if (IllustProperty->HasIllust()) {
        TDrawImage::PrintOn(canvas, origin, context);
        const uint8_t flags = IllustProperty->Transparent ? RefGraphicDrawTransparent : 0;
        canvas.drawElement(std::make_unique<TRefGraphicElement>(FrameOnPage(origin), flags, IllustProperty->GetIllust()));
    } else if (!canvas.isRecording()) {
        canvas.drawElement(std::make_unique<TDrawEmptyObjElement>(FrameOnPage(origin), Sjis("画像"), false));
    }
}

void TDrawIllust::GetDataFlavors(TDataFlavorList& flavors) const
{
    IllustProperty->GetDataFlavors(flavors);
}

void TDrawIllust::SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object)
{
    // The base class gets the object only if the image property turns it down.
    if (!IllustProperty->SetFlavorObject(flavor, object))
        TDrawImage::SetFlavorObject(flavor, object);
}

TFlavorObject* TDrawIllust::GetFlavorObject(const TDataFlavor& flavor, bool& owned)
{
    std::unique_ptr<TFlavorObject> object = IllustProperty->GetFlavorObject(flavor);
    if (auto* picture = dynamic_cast<TImageFlavorObject*>(object.get()))
        SetSizeOnFace(picture->Image, Frame());
    // Ownership is noted before release() empties the pointer; when owned is true, the caller must
    // delete the result.
    owned = object != nullptr;
    return object.release();
}

bool TDrawIllust::MatchesImageAspect(const TCoordRect& frame) const
{
    const TPoint size = IllustProperty->ImageSize();
    if (!IllustProperty->HasIllust())
        return IllustProperty->KeepAspect;
    // Reached only with an image. A 400 x 300 picture has 1.3333: a frame of 8000 x 6000 matches,
    // while 8000 x 6010 gives 1.3311 and does not.
    const double image = static_cast<double>(size.X) / size.Y;
    const double millimetresW = (static_cast<double>(frame.Right()) - frame.Left()) / 100.0;
    const double millimetresH = (static_cast<double>(frame.Bottom()) - frame.Top()) / 100.0;
    // A zero height gives an infinite or undefined ratio, which matches nothing.
    return std::fabs(image - millimetresW / millimetresH) < 0.001;
}

std::unique_ptr<TObjProperty> TDrawIllust::AspectFlagChangeFor(const TCoordRect& frame) const
{
    const bool matches = MatchesImageAspect(frame);
    // nullptr means that nothing needs changing. That is also the answer without an image, since
    // the match is then the flag itself.
    if (matches == IllustProperty->KeepAspect)
        return nullptr;
    auto changed = std::make_unique<TIllustProperty>();
    // The other settings are copied, so the result can replace the property as a whole with just
    // the flag different.
    changed->Assign(*IllustProperty);
    changed->KeepAspect = matches;
    return changed;
}
