/*
 * Runs the face-background command: the current background goes to the registered browser, and the
 * answer is written into a copy that then replaces the face's background. The browser sits in one
 * shared slot that has to be filled before the command can do anything.
 */
#include "app/ui/V3CardEdOperator.h"

#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"

namespace {

std::shared_ptr<I_FaceBackgroundBrowser>& BrowserSlot()
{
    static std::shared_ptr<I_FaceBackgroundBrowser> browser;
    return browser;
}

} // namespace

void SetFaceBackgroundBrowser(std::shared_ptr<I_FaceBackgroundBrowser> browser)
{
    BrowserSlot() = std::move(browser);
}

I_FaceBackgroundBrowser* FaceBackgroundBrowser()
{
    return BrowserSlot().get();
}

void TV3CardEdOperator::BackSet()
{
    I_FaceBackgroundBrowser* browser = FaceBackgroundBrowser();
    TCardObject* face = Editor() ? Editor()->GetCard() : nullptr;
    if (!browser || !face)
        return;
    // Edits go to a clone, so a cancel leaves the face as it was.
    std::unique_ptr<TCardBackImage> background = TCardBackImage::CloneBackImage(*face->Background);
    const TColor color = background->Kind == 1 ? background->Color : NoBackgroundColor;
    const std::shared_ptr<I_Illust> image = background->Kind == 2 ? background->Image : nullptr;
    const TFaceBackgroundChoice choice = browser->SelectFaceBackground(color, image, !background->Printed);
    // A colour wins over an image, and Cleared counts only when neither is given.
    if (choice.Color != NoBackgroundColor) {
        background->SetColor(choice.Color);
        background->Printed = !choice.NoPrint;
    } else if (choice.Image) {
        background->SetImage(choice.Image);
        background->Printed = !choice.NoPrint;
    } else if (!choice.Cleared) {
        return;
    } else {
        background->Clear();
    }
    face->SetBackImage(std::move(background));
}
