#pragma once
// The face editor's commands with the product's face-background command: the background
// browser of the image library chooses a colour, an image or none for the current face, and
// the face takes it as one undoable step. Without a browser registered the command is off.

#include "document/illust/Illust.h"
#include "editor/ui/CardEdCommands.h"
#include "platform/Color.h"

#include <memory>

// The colour value that stands for no colour.
inline constexpr TColor NoBackgroundColor = 0x1FFFFFFF;

// What the background browser answers; a cancel answers none of the three.
struct TFaceBackgroundChoice {
    bool Cleared = false;
    TColor Color = NoBackgroundColor;
    std::shared_ptr<I_Illust> Image;
    bool NoPrint = false;
};

class I_FaceBackgroundBrowser {
public:
    virtual ~I_FaceBackgroundBrowser() = default;
    // Shows the browser with the face's colour (or NoBackgroundColor), image (or none) and
    // whether the background stays off the print.
    virtual TFaceBackgroundChoice SelectFaceBackground(TColor color, const std::shared_ptr<I_Illust>& image,
                                                       bool noPrint) = 0;
};

// The image library registers its browser; none removes it.
void SetFaceBackgroundBrowser(std::shared_ptr<I_FaceBackgroundBrowser> browser);
I_FaceBackgroundBrowser* FaceBackgroundBrowser();

class TV3CardEdOperator : public TCardEdCommands {
public:
    using TCardEdCommands::TCardEdCommands;
    void BackSet() override;
};
