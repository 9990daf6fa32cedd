// The image objects' chooser over the image library's browser: installed only once a browser
// is registered, it hands the current image and the aspect choice through both ways.

#include "app/ui/LBLIllustSelection.h"
#include "document/illust/IllustProperty.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Notes what it was asked with and turns the aspect choice round, so that a value lost on the way
// in or out shows up.
class TScriptedImageBrowser : public I_ImageFileBrowser {
public:
    std::shared_ptr<I_Illust> SelectImageFile(const std::shared_ptr<I_Illust>& current, bool& keepAspect) override
    {
        Given = current;
        GivenAspect = keepAspect;
        // Always differs from what came in; true goes in and false must reach the caller.
        keepAspect = !keepAspect;
        return Answer;
    }
    std::shared_ptr<I_Illust> Given;
    std::shared_ptr<I_Illust> Answer;
    bool GivenAspect = false;
};

TEST(IllustSelectionTest, WithoutABrowserNothingIsInstalled)
{
    // Selector and browser are global and may still be set from earlier, so both are cleared
    // before the installation is tried.
    DrawIllustPlugins().Selector = nullptr;
    SetImageFileBrowser(nullptr);
    InstallIllustSelection();
    EXPECT_EQ(DrawIllustPlugins().Selector, nullptr);
}

TEST(IllustSelectionTest, TheChooserAsksTheBrowser)
{
    auto browser = std::make_shared<TScriptedImageBrowser>();
    // The pixels are never filled or looked at; the case compares only which image object is
    // passed along.
    browser->Answer = IllustFromImage(QImage(4, 4, QImage::Format_RGB32));
    // The browser has to be registered before the installation, which installs nothing without
    // one.
    SetImageFileBrowser(browser);
    InstallIllustSelection();
    ASSERT_NE(DrawIllustPlugins().Selector, nullptr);
    const std::shared_ptr<I_Illust> current = IllustFromImage(QImage(2, 2, QImage::Format_RGB32));
    bool keepAspect = true;
    EXPECT_EQ(DrawIllustPlugins().Selector->SelectIllust(current, keepAspect), browser->Answer);
    EXPECT_EQ(browser->Given, current);
    EXPECT_TRUE(browser->GivenAspect);
    EXPECT_FALSE(keepAspect) << "the user's choice comes back";
    // Both globals are emptied again, so that no later case reaches this browser.
    DrawIllustPlugins().Selector = nullptr;
    SetImageFileBrowser(nullptr);
}

} // namespace
