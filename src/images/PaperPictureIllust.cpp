/*
 * Turns paper pictures into image holders and back by writing the block of one to a memory stream
 * and reading it into a new object of the other. The renderer draws a paper picture through such a
 * temporary holder.
 */
#include "images/PaperPictureIllust.h"

#include "platform/Canvas.h"

#include <QPainter>
#include <QRect>

std::shared_ptr<I_Illust> IllustOfPaperPicture(const TPaperPicture& picture)
{
    TMemoryStream block;
    picture.WriteBlock(block);
    // Writing leaves the position at the end of the block, so reading must start over.
    block.Seek(0, TSeekOrigin::soBeginning);
    std::shared_ptr<I_Illust> illust = NewIllust();
    illust->ReadBlock(block);
    return illust;
}

TPaperPictureRef PaperPictureOfIllust(I_Illust& illust)
{
    TMemoryStream block;
    illust.WriteBlock(block);
    block.Seek(0, TSeekOrigin::soBeginning);
    auto picture = std::make_shared<TPaperPicture>();
    picture->ReadBlock(block);
    return picture;
}

void TIllustPaperPictureRenderer::Draw(const TPaperPicture& picture, QPainter& painter, const QRect& target)
{
    try {
        const std::shared_ptr<I_Illust> illust = IllustOfPaperPicture(picture);
        TCanvas canvas(&painter);
        // QRect's right() is left + width - 1, so the edges are computed: left 10 and width 5 give
        // 15, not 14.
        const TRect rect{target.left(), target.top(), target.left() + target.width(), target.top() + target.height()};
        illust->Draw(canvas, rect, nullptr, 0, rect);
    } catch (const std::exception&) {
        // A picture that does not read is left out.
    }
}
