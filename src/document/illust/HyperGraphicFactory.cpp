// The two factories of THyperGraphic: they choose the kind by the format code or by the
// class of the graphic to copy.

#include "document/illust/HyperBitmap.h"
#include "document/illust/HyperGraphic.h"
#include "document/illust/HyperMetafile.h"
#include "platform/Stream.h"

std::unique_ptr<THyperGraphic> THyperGraphic::CreateFromStream(TStream& stream)
{
    TImageHead head;
    const uint8_t code = DetectImageFormat(stream, head);
    std::unique_ptr<THyperGraphic> graphic;
    if (code == ImageFormatWMF || code == ImageFormatEMF) {
        graphic = std::make_unique<THyperMetafile>();
    } else if (code >= ImageFormatBMP && code <= ImageFormatTIFF) {
        graphic = std::make_unique<THyperBitmap>();
    } else {
        // Detection left the stream at the head, so the field reader sees the wrapper from its
        // first byte.
        std::unique_ptr<TGraphic> field = ReadOleFieldImage(stream, head);
        if (!field)
            throw EHyperGraphicException(Sjis("サポートされていない画像形式です"));
        // The field gives a platform graphic, which is wrapped by the other factory while field
        // still owns it.
        return CreateFromGraphic(*field);
    }
    graphic->LoadFromStream(stream);
    return graphic;
}

std::unique_ptr<THyperGraphic> THyperGraphic::CreateFromGraphic(const TGraphic& graphic)
{
    std::unique_ptr<THyperGraphic> copy;
    // The document's own class and the platform class lead to the same kind. Assign then tells
    // them apart; for metafiles it shares the image of a THyperMetafile and copies a TMetafile.
    if (dynamic_cast<const THyperBitmap*>(&graphic) || dynamic_cast<const TBitmap*>(&graphic))
        copy = std::make_unique<THyperBitmap>();
    else if (dynamic_cast<const THyperMetafile*>(&graphic) || dynamic_cast<const TMetafile*>(&graphic))
        copy = std::make_unique<THyperMetafile>();
    else
        throw EHyperGraphicException(Sjis("サポートされていないグラフィックタイプです"));
    copy->Assign(graphic);
    return copy;
}
