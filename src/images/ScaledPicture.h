#pragma once
// Pictures read for a thumbnail: a JPEG decodes scaled down while it is read (by 2, 4 or 8,
// as far as it stays large enough), every other kind loads whole into an image holder. The
// image browser's list and the thumbnail grids share it.

#include "document/illust/Illust.h"

#include <QImage>
#include <QString>
#include <memory>

struct TScaledPicture {
    uint8_t FormatCode = 255;
    int32_t Width = 0;   // the picture's own size
    int32_t Height = 0;
    std::shared_ptr<I_Illust> Illust;  // the whole picture (not for a JPEG)
    QImage Reduced;                    // a JPEG decoded at a reduced size

    bool HasPicture() const { return Width > 0 && Height > 0 && (Illust || !Reduced.isNull()); }
};

// Reads the file for a thumbnail whose longer side is side pixels (four times that with
// smoothing). A file that cannot be read, or a picture of no width or height, gives no
// picture; nothing raises.
TScaledPicture LoadScaledPicture(const QString& path, int32_t side, bool smooth);

// A 24-bit thumbnail fitted into a square of side pixels with the aspect kept, white
// around nothing. With smooth and a picture larger than the thumbnail, it is drawn at four
// times the size and brought down smoothly. A null image without picture or side.
QImage MakeThumbnail(const TScaledPicture& picture, int32_t side, bool smooth);
// The same for a picture of any size drawn into width x height.
QImage RenderScaledPicture(const TScaledPicture& picture, int32_t width, int32_t height, bool smooth);
