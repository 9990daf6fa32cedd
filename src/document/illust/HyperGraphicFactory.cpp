// The two factories of THyperGraphic: they choose the kind by the format code or by the
// class of the graphic to copy.

#include "document/illust/HyperBitmap.h"
#include "document/illust/HyperGraphic.h"
#include "platform/Stream.h"

namespace {

std::unique_ptr<THyperGraphic> NewMetafileGraphic()
{
    const auto& make = MetafileGraphicSupport().NewHyperMetafile;
    std::unique_ptr<THyperGraphic> graphic = make ? make() : nullptr;
    if (!graphic)
        throw EHyperGraphicException(Sjis("サポートしていない画像形式です"));
    return graphic;
}

} // namespace

std::unique_ptr<THyperGraphic> THyperGraphic::CreateFromStream(TStream& stream)
{
    TImageHead head;
    const uint8_t code = DetectImageFormat(stream, head);
    std::unique_ptr<THyperGraphic> graphic;
    if (code == ImageFormatWMF || code == ImageFormatEMF) {
        graphic = NewMetafileGraphic();
    } else if (code >= ImageFormatBMP && code <= ImageFormatTIFF) {
        graphic = std::make_unique<THyperBitmap>();
    } else {
        std::unique_ptr<TGraphic> field = ReadOleFieldImage(stream, head);
        if (!field)
            throw EHyperGraphicException(Sjis("サポートされていない画像形式です"));
        return CreateFromGraphic(*field);
    }
    graphic->LoadFromStream(stream);
    return graphic;
}

std::unique_ptr<THyperGraphic> THyperGraphic::CreateFromGraphic(const TGraphic& graphic)
{
    std::unique_ptr<THyperGraphic> copy;
    const auto& isMetafile = MetafileGraphicSupport().IsMetafile;
    if (dynamic_cast<const THyperBitmap*>(&graphic) || dynamic_cast<const TBitmap*>(&graphic))
        copy = std::make_unique<THyperBitmap>();
    else if (isMetafile && isMetafile(graphic))
        copy = NewMetafileGraphic();
    else
        throw EHyperGraphicException(Sjis("サポートされていないグラフィックタイプです"));
    copy->Assign(graphic);
    return copy;
}
