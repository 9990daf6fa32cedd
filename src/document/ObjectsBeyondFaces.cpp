/*
 * Compares the box of each top-level object with the size of its face and puts those that overhang
 * into words for the user. ObjectsBeyondFaces collects them, ObjectsBeyondFacesLines turns the
 * list into text, and ObjectsBeyondFacesNotices wraps that text into a single notice, or none when
 * the list is empty. Boxes are in 1/100 mm and measured from the face's top-left corner, so the
 * limits are 0 and the face's width and height.
 */
#include "document/ObjectsBeyondFaces.h"

#include "document/SheetObject.h"

#include <cstdio>

namespace {

// What an object may pass the edge by without being named: a background drawn into the
// bleed, a line's width.
constexpr int32_t Tolerance = 100;

// The limit itself still passes unnamed: on a face 5000 wide, a right edge at 5100 is left out and
// one at 5101 is reported.
bool PassesEdge(const TRect& box, int32_t width, int32_t height)
{
    return box.Left < -Tolerance || box.Top < -Tolerance || box.Right > width + Tolerance ||
           box.Bottom > height + Tolerance;
}

// "（位置 68.0, 5.0 mm）": where the object's top-left corner is, for finding it.
AnsiString PlaceOf(const TRect& box)
{
    char place[64];
    std::snprintf(place, sizeof place, "%.1f, %.1f mm", box.Left / 100.0, box.Top / 100.0);
    return Sjis("（位置 ") + place + Sjis("）");
}

// No tolerance applies here: a box that merely touches the edge, with Left equal to width, already
// has nothing on the face.
bool WhollyOutside(const TRect& box, int32_t width, int32_t height)
{
    return box.Right <= 0 || box.Bottom <= 0 || box.Left >= width || box.Top >= height;
}

} // namespace

std::vector<TObjectBeyondFace> ObjectsBeyondFaces(const TSheetObject& sheet)
{
    std::vector<TObjectBeyondFace> found;
    ForEachFace(sheet, [&](const TCardObject& face) {
        const TLabelGeometry g = face.GetGeometry();
        for (int i = 0; i < face.Objects.Count(); ++i) {
            const TDrawObject& object = *face.Objects[i];
            const TRect box = object.GetCoordBox();
            if (!PassesEdge(box, g.Width, g.Height))
                continue;
            // The entry keeps a bare pointer, so the list must not outlive the sheet's objects.
            found.push_back({&object,
                             FaceNameInMessages(sheet, face) + Sjis("の") + DrawObjectKindName(object) + PlaceOf(box),
                             WhollyOutside(box, g.Width, g.Height)});
        }
    });
    return found;
}

AnsiString ObjectsBeyondFacesLines(const std::vector<TObjectBeyondFace>& objects)
{
    AnsiString lines;
    for (const TObjectBeyondFace& object : objects)
        lines += (lines.empty() ? AnsiString() : AnsiString("\r")) + object.Name +
                 (object.Wholly ? Sjis("（すべて面の外）") : AnsiString());
    return lines;
}

std::vector<AnsiString> ObjectsBeyondFacesNotices(TSheetObject& sheet, const TStepProgress&)
{
    const std::vector<TObjectBeyondFace> objects = ObjectsBeyondFaces(sheet);
    if (objects.empty())
        return {};
    return {Sjis("面からはみ出しているオブジェクトがあります。面の外の部分は印刷されません：\r") +
            ObjectsBeyondFacesLines(objects)};
}
