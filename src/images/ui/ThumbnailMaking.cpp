/*
 * Fills one TThumbValue with a name to show and a picture for a square of side pixels, choosing
 * the way by the entry's mode. The name is set before the picture is tried, so an entry without a
 * picture still has one. With a side of 0 or less no picture is tried.
 */
#include "images/ui/ThumbnailMaking.h"

#include "editor/ui/DesignThumbnail.h"
#include "foundation/CanvasHelpers.h"
#include "images/ScaledPicture.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>

namespace {

// The side of the desktop's folder icons fitted into the box: a large icon for a large box,
// reduced when it is larger than the box.
void MakeFolderThumbnail(TThumbValue& value, int side)
{
    const QFileInfo info(value.Path);
    // A root folder has no file name, so its path is shown instead.
    value.DisplayName = info.fileName().isEmpty() ? value.Path : info.fileName();
    if (side <= 0)
        return;
    // A side of 100 asks for 256 and is reduced below, 40 asks for 32 and 20 for 16; an icon
    // smaller than the box is not enlarged.
    const int requested = side > 47 ? 256 : side >= 32 ? 32 : 16;
    const QIcon icon = QFileIconProvider().icon(info);
    QImage image = icon.pixmap(requested, requested).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return;
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    value.Thumbnail = image;
}

QImage FittedCopy(const QImage& image, int side)
{
    int width = 0;
    int height = 0;
    FitToSquare(width, height, side, image.width(), image.height());
    if (width <= 0 || height <= 0)
        return {};
    // FitToSquare has already settled the proportions, so the scaling takes the two sizes as they
    // are.
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void MakeDesignThumbnailOf(TThumbValue& value, int side)
{
    value.DisplayName = QFileInfo(value.Path).completeBaseName();
    if (side <= 0)
        return;
    const std::unique_ptr<TBitmap> face = RenderDesignThumbnail(PathToModel(value.Path), 800, 800);
    if (face)
        value.Thumbnail = FittedCopy(face->Image(), side);
}

QImage TransparentPicture(I_Illust& illust, int side)
{
    int width = 0;
    int height = 0;
    FitToSquare(width, height, side, illust.GetWidth(), illust.GetHeight());
    // A side that comes out as 0 is raised to 1 here, where FittedCopy gives no picture.
    width = std::max(width, 1);
    height = std::max(height, 1);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The canvas must be gone before the image is returned, hence the inner block.
        TCanvas canvas(&image);
        const TRect rect{0, 0, width, height};
        illust.Draw(canvas, rect, nullptr, RefGraphicDrawTransparent, rect);
    }
    return image;
}

void MakeImageThumbnailOf(TThumbValue& value, int side)
{
    value.DisplayName = QFileInfo(value.Path).fileName();
    if (side <= 0)
        return;
    const TScaledPicture picture = LoadScaledPicture(value.Path, side, false);
    if (!picture.HasPicture())
        return;
    try {
        if (picture.Illust && picture.Illust->GetDefaultTransparent())
            value.Thumbnail = TransparentPicture(*picture.Illust, side);
        else
            value.Thumbnail = MakeThumbnail(picture, side, false);
    } catch (const std::exception&) {
        value.Thumbnail = QImage();
    }
}

} // namespace

void MakeThumbValue(TThumbValue& value, int side)
{
    // Set before the attempt, so an entry without a picture counts as made too.
    value.Made = true;
    value.Thumbnail = QImage();
    switch (value.Mode) {
    case TThumbListMode::Folder: MakeFolderThumbnail(value, side); break;
    case TThumbListMode::Design: MakeDesignThumbnailOf(value, side); break;
    case TThumbListMode::Image:
    case TThumbListMode::Shape: MakeImageThumbnailOf(value, side); break;
    }
}
