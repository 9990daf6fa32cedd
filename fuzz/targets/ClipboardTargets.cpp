// The program's own object data as another program may put them on the clipboard or drop
// them: a count and that many object records. What reads back is written again and drawn.

#include "../FuzzSupport.h"
#include "document/DrawGroup.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectClipData.h"
#include "editor/ObjectPicture.h"

namespace {

// Whatever the reader accepts also has to pass through the writer and the renderer. Their results
// are dropped, and the written bytes are not compared with the input.
void RunClipObjects(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const auto objects = ReadClipObjects(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // The list only borrows pointers: objects keeps ownership and, declared first, is
        // destroyed after the list.
        TDrawObjList list;
        for (const auto& object : objects)
            list.Add(object.get());
        WriteClipObjects(list);
        RenderObjectsPicture(list, TCoordSystem{400, 400, 1, 1, 0, 0});
    });
}

// The seeds come from WriteClipObjects itself, so a change in the record format reaches them
// without edits here.
std::vector<TFuzzInput> ClipObjectsSeeds()
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(100, 200, 3000, 2000);
    auto ellipse = std::make_unique<TDrawEllipse>();
    ellipse->Frame() = TCoordRect(0, 0, 1500, 900);
    auto line = std::make_unique<TDrawLine>();
    line->Ends().End = TCoordPoint(2000, 1000);
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(0, 0, 4000, 1500);
    text->Text().Lines = {"AB", Sjis("ラベル")};
    TDrawGroup group;
    group.AddChild(std::make_unique<TDrawRectangle>());
    group.AddChild(std::make_unique<TDrawLine>());
    QImage pixels(4, 2, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; without the fill the seed's bytes could differ
    // between runs.
    pixels.fill(Qt::blue);
    auto image = std::make_unique<TDrawIllust>();
    image->Frame() = TCoordRect(0, 0, 2000, 1000);
    image->Illust().SetIllust(IllustFromImage(pixels));
    // A second object with the first one's picture, differing in its transparency and in keeping
    // the default frame; both go into one block.
    auto sameImage = std::make_unique<TDrawIllust>();
    sameImage->Illust().Assign(image->Illust());
    sameImage->Illust().Transparent = true;

    const auto block = [](std::initializer_list<TDrawObject*> objects) {
        TDrawObjList list;
        for (TDrawObject* object : objects)
            list.Add(object);
        const QByteArray bytes = WriteClipObjects(list);
        return TFuzzInput(bytes.begin(), bytes.end());
    };
    // The last block holds an illust with no picture set; its temporary owner lives until the
    // block call has returned, so the raw pointer stays valid.
    return {block({rectangle.get()}), block({text.get()}), block({line.get(), ellipse.get()}),
            block({&group, text.get(), rectangle.get()}), block({image.get(), sameImage.get()}),
            block({std::make_unique<TDrawIllust>().get()})};
}

} // namespace

RM_FUZZ_TARGET(clip_objects, RunClipObjects, ClipObjectsSeeds);
