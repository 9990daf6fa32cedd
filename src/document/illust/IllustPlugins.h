#pragma once
// What the main window lends the image object at start-up: the image chooser and the image
// editor (both dialogs of the image library, above this one).

#include "document/illust/Illust.h"
#include "platform/Types.h"

#include <memory>

class I_IllustSelector {
public:
    virtual ~I_IllustSelector() = default;
    // Shows the image browser with current (or none) chosen; keepAspect comes in as the
    // proposal and goes out as the user's choice. None when cancelled.
    virtual std::shared_ptr<I_Illust> SelectIllust(const std::shared_ptr<I_Illust>& current, bool& keepAspect) = 0;
};

class I_IllustEditor {
public:
    virtual ~I_IllustEditor() = default;
    // Shows the image editing dialog "画像加工" on image; point (the main window passes
    // (0, 0)) and transparent go in and come back. The edited image, or none when cancelled.
    virtual std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                                 bool& transparent) = 0;
    // The same with the dialog's extra integer option.
    virtual std::shared_ptr<I_Illust> EditIllust(const std::shared_ptr<I_Illust>& image, TPoint& point,
                                                 bool& transparent, int32_t option) = 0;
};

struct TDrawIllustPlugins {
    std::shared_ptr<I_IllustSelector> Selector;
    std::shared_ptr<I_IllustEditor> Editor;
};

// The process's plug-ins, made on first use.
TDrawIllustPlugins& DrawIllustPlugins();
