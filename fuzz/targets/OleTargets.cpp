// Embedded objects of designs and clipboards: the OLE stream and the compound file in it,
// read as loading a design does and drawn as the face does.

#include "../FuzzSupport.h"
#include "document/ole/OleClientItem.h"
#include "document/ole/OleFixtures.h"
#include "platform/Canvas.h"

#include <QImage>

namespace {

void ReadOleStream(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& stream) {
        std::shared_ptr<I_OleClientItem> item = NewOleClientItem();
        item->LoadFromStream(stream);
        QImage image(32, 16, QImage::Format_RGB32);
        TCanvas canvas(&image);
        const TRect rect{0, 0, 32, 16};
        item->Draw(canvas, rect, nullptr, 0, rect);
        int32_t width = 0, height = 0;
        item->GetExtent(width, height);
        item->GetUserTypeName();
    });
}

std::vector<TFuzzInput> OleStreamSeeds()
{
    return olefixtures::SeedStreams();
}

} // namespace

RM_FUZZ_TARGET(ole_stream, ReadOleStream, OleStreamSeeds);
