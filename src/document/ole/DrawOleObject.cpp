/*
 * Puts an embedded object into a rectangle frame and leaves the embedding itself to the one
 * TOleProperty that each TDrawOleObject owns. Printing fetches the property's item and draws its
 * picture, with a hatch on top while a copy is open. Deactivate ends that copy and compares the
 * stored bytes to decide whether the sheet has changed. The creator works on an object of its own
 * and gives it to the card only after a file has been embedded.
 */
#include "document/ole/DrawOleObject.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "foundation/GraphicsContext.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"

#include <QImage>
#include <algorithm>

RM_DRAW_OBJECT_CLASS_IMPL(TDrawOleObject)

TDrawOleObject::TDrawOleObject() : OleProperty(std::make_unique<TOleProperty>())
{
    OleProperty->ChangeCallback = [this] { NotifyChanged(); };
}

TDrawOleObject::~TDrawOleObject() = default;

void TDrawOleObject::ListProperties(TPropertyList& list) const
{
    TDrawImage::ListProperties(list);
    list.push_back(OleProperty.get());
}

void TDrawOleObject::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    const std::shared_ptr<I_OleClientItem>& item = OleProperty->GetItem();
    if (!item)
        return;
    TDrawImage::PrintOn(canvas, origin, context);
    const uint8_t flags = OleProperty->Transparent ? RefGraphicDrawTransparent : 0;
    canvas.drawElement(std::make_unique<TRefGraphicElement>(FrameOnPage(origin), flags, item));
    // The hatch comes second because it is ANDed onto the picture already there, and it is left
    // out of recordings.
    if (!canvas.isRecording() && IsOpen())
        canvas.drawElement(std::make_unique<TShadeElement>(FrameOnPage(origin)));
}

bool TDrawOleObject::HasPropertyDialog() const
{
    if (!IsOpen())
        return true;
    ShowInformation(Sjis("OLEオブジェクトは編集中です"));
    return false;
}

void TDrawOleObject::Deactivate()
{
    const std::shared_ptr<I_OleClientItem> item = OleProperty->GetItem();
    if (!item || item->GetState() == TOleState::Empty)
        return;
    // Copied, not referenced: StorageBytes gives a reference to bytes that are replaced when
    // changes are taken back, and the comparison below would then see no difference.
    const TOleBytes before = item->StorageBytes();
    OleProperty->Deactivate();
    if (item->StorageBytes() == before)
        return;
    if (auto* sheet = GetCard() ? dynamic_cast<TSheetObject*>(GetCard()->Owner()) : nullptr)
        sheet->SetModified();
}

void TDrawOleObject::GetDataFlavors(TDataFlavorList& flavors) const
{
    OleProperty->GetDataFlavors(flavors);
}

void TDrawOleObject::SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object)
{
    // The property is offered the object first; the image base gets only what it turns down.
    if (!OleProperty->SetFlavorObject(object))
        TDrawImage::SetFlavorObject(flavor, object);
}

TFlavorObject* TDrawOleObject::GetFlavorObject(const TDataFlavor&, bool& owned)
{
    std::unique_ptr<TFlavorObject> object = OleProperty->GetFlavorObject();
    // The caller must delete the result when owned comes back true; with no object the result is
    // null and owned is false.
    owned = object != nullptr;
    return object.release();
}

TPoint TDrawOleObject::NaturalSize() const
{
    TPoint size{0, 0};
    if (const auto& item = OleProperty->GetItem())
        item->GetExtent(size.X, size.Y);
    return size;
}

void TShadeElement::drawOn(I_GraphicsContext& context)
{
    TRect r = context.toDeviceRect(Box);
    // Only the visible part: a zoomed face is far larger than the screen.
    if (TRect clip; context.getClipRect(clip))
        r = {std::max(r.Left, clip.Left), std::max(r.Top, clip.Top), std::min(r.Right, clip.Right),
             std::min(r.Bottom, clip.Bottom)};
    const int width = r.Width();
    const int height = r.Height();
    if (width <= 0 || height <= 0)
        return;
    // Rows 11 22 44 88 of the 8 x 8 pattern, aligned to the device origin: a pixel is on
    // where x + y leaves 3 by 4.
    QImage pattern(width, height, QImage::Format_RGB32);
    if (pattern.isNull())
        return;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pattern.scanLine(y));
        // Absolute device coordinates keep the lines joined between separately clipped repaints.
        // With Left 10 and Top 5 the first pixel gives 15 & 3 = 3, so it is black, and the next
        // three are white.
        for (int x = 0; x < width; ++x)
            row[x] = ((int64_t(r.Left) + x + r.Top + y) & 3) == 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    context.getCanvas().BitBlt(r.Left, r.Top, width, height, pattern, 0, 0, cmSrcAnd);
}

void TDrawOleObjectCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    std::unique_ptr<TDrawOleObject> object = CreateDrawObjectOf<TDrawOleObject>();
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    try {
        // Returning or throwing here lets the unique_ptr discard the object, so the card is
        // untouched.
        if (!object->Ole().InsertObject())
            return;
        const TPoint extent = object->NaturalSize();
        // An extent of (0, 0) gives no proportions to fit, so the dragged frame then stays as
        // drawn.
        if (extent.X > 0 && extent.Y > 0)
            object->RectProp().FitAspect(extent.X, extent.Y);
        card->AddObject(std::move(object));
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
}

std::unique_ptr<TDrawRectShape> TDrawOleObjectCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawOleObject>();
}

std::unique_ptr<TDrawOleObject> CreateOleObjectFromFile(const AnsiString& path)
{
    std::unique_ptr<TDrawOleObject> object = CreateDrawObjectOf<TDrawOleObject>();
    object->Ole().CreateFromFile(path);
    return object;
}
