#pragma once
// Paper pictures as image holders, both ways through the image block they share, and the
// drawing of paper pictures by the image holder, which knows every kind of picture
// (metafiles and GIF too).

#include "document/illust/Illust.h"
#include "paper/PaperPicture.h"

#include <memory>

// A new image holder of the paper picture's bytes. Raises the image holder's errors.
std::shared_ptr<I_Illust> IllustOfPaperPicture(const TPaperPicture& picture);
// A new paper picture of the image's bytes.
TPaperPictureRef PaperPictureOfIllust(I_Illust& illust);

class TIllustPaperPictureRenderer : public I_PaperPictureRenderer {
public:
    void Draw(const TPaperPicture& picture, QPainter& painter, const QRect& target) override;
};
