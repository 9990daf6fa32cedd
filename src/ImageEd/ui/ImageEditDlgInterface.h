#pragma once
// The image editor as the image objects' plug-in: a new "画像加工" dialog for each call.

#include "document/illust/IllustPlugins.h"

class TImageEditDlgInterface : public I_IllustEditor {
public:
    // The dialog on the image; point is the crop's aspect pair.
    std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                         bool& transparent) override;
    // The whole image turned by option degrees, without a dialog.
    std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point, bool& transparent,
                                         int32_t option) override;
};
