#pragma once
// The image objects' chooser (document/illust/IllustPlugins.h) as the image library's
// browser. The main window installs it only once the library has registered a browser; until
// then image objects are made without a picture.

#include "document/illust/IllustPlugins.h"

class I_ImageFileBrowser {
public:
    virtual ~I_ImageFileBrowser() = default;
    // The image chosen in the browser (current preselected), none when cancelled; keepAspect
    // comes in as the proposal and goes out as the user's choice.
    virtual std::shared_ptr<I_Illust> SelectImageFile(const std::shared_ptr<I_Illust>& current, bool& keepAspect) = 0;
};

// The image library registers its browser; none removes it.
void SetImageFileBrowser(std::shared_ptr<I_ImageFileBrowser> browser);
const std::shared_ptr<I_ImageFileBrowser>& ImageFileBrowser();

class TLBLIllustSelection : public I_IllustSelector {
public:
    explicit TLBLIllustSelection(std::shared_ptr<I_ImageFileBrowser> browser) : m_browser(std::move(browser)) {}
    std::shared_ptr<I_Illust> SelectIllust(const std::shared_ptr<I_Illust>& current, bool& keepAspect) override
    {
        return m_browser->SelectImageFile(current, keepAspect);
    }

private:
    std::shared_ptr<I_ImageFileBrowser> m_browser;
};

// Lends the image objects the chooser over the registered browser; without one nothing changes.
void InstallIllustSelection();
