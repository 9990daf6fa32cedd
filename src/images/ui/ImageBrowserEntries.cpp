/*
 * Opens the image browser for its three uses and turns its answer into the form each caller
 * expects. Each public function names its entry and passes through Browse, which looks up the
 * optional controls for that entry and runs a browser made for that one call. The adapters in the
 * unnamed namespace are what the lower layers call; they go through the same public functions and
 * copy the answer into those layers' own types. InstallImageBrowsers must run before those layers
 * can reach the browser through their slots.
 */
#include "images/ui/ImageBrowserEntries.h"

#include "app/ui/LBLIllustSelection.h"
#include "app/ui/V3CardEdOperator.h"
#include "images/PaperPictureIllust.h"
#include "paper/PaperBackImageChooser.h"

#include <QApplication>

namespace {

TImageBrowserAnswer Browse(TImageBrowserEntry entry, const std::shared_ptr<I_Illust>& current, TColor colour,
                           bool noPrint, QWidget* parent)
{
    // Callers through the slots pass no parent, so the active window stands in and the dialog
    // opens over it.
    TImageBrowser browser(parent ? parent : QApplication::activeWindow());
    return browser.Execute(current, ImageBrowserEntryOptions(entry), colour, noPrint);
}

class TImageObjectBrowser : public I_ImageFileBrowser {
public:
    std::shared_ptr<I_Illust> SelectImageFile(const std::shared_ptr<I_Illust>& current, bool& keepAspect) override
    {
        // The leading :: is needed: inside the class the plain name finds this method, which would
        // call itself.
        return ::SelectImageFile(current, keepAspect);
    }
};

class TFaceBrowser : public I_FaceBackgroundBrowser {
public:
    TFaceBackgroundChoice SelectFaceBackground(TColor color, const std::shared_ptr<I_Illust>& image, bool noPrint) override
    {
        const TImageBrowserAnswer answer = ::SelectFaceBackground(color, image, noPrint);
        TFaceBackgroundChoice choice;
        // A cancelled dialog returns the choice as constructed, with nothing copied from the
        // answer.
        if (!answer.Accepted)
            return choice;
        choice.Cleared = answer.Cleared;
        choice.Color = answer.Colour;
        choice.Image = answer.Picture;
        choice.NoPrint = answer.NoPrint;
        return choice;
    }
};

TPaperPictureChoice ChoosePaperPicture(const TPaperPictureRef& current)
{
    const TImageBrowserAnswer answer = SelectPaperBackImageInBrowser(current ? IllustOfPaperPicture(*current) : nullptr);
    TPaperPictureChoice choice;
    if (!answer.Accepted)
        return choice;
    choice.Cleared = answer.Cleared;
    // An accepted answer may hold no picture, as when it was cleared, so the pointer is tested
    // before it is dereferenced.
    if (answer.Picture)
        choice.Picture = PaperPictureOfIllust(*answer.Picture);
    return choice;
}

} // namespace

TImageBrowserOptions ImageBrowserEntryOptions(TImageBrowserEntry entry)
{
    // The values are positional, in the order of the struct's fields: aspect check, clear button,
    // no-print check, colour.
    switch (entry) {
    case TImageBrowserEntry::ImageObject: return {true, false, false, false};
    case TImageBrowserEntry::PaperBackground: return {false, true, false, false};
    case TImageBrowserEntry::FaceBackground: return {false, true, true, true};
    }
    return {};
}

std::shared_ptr<I_Illust> SelectImageFile(const std::shared_ptr<I_Illust>& current, bool& keepAspect, QWidget* parent)
{
    const TImageBrowserAnswer answer = Browse(TImageBrowserEntry::ImageObject, current, NoImageColor, false, parent);
    // On cancel keepAspect is left untouched, so the caller's value survives.
    if (!answer.Accepted)
        return nullptr;
    keepAspect = answer.KeepAspect;
    return answer.Picture;
}

TImageBrowserAnswer SelectPaperBackImageInBrowser(const std::shared_ptr<I_Illust>& current, QWidget* parent)
{
    return Browse(TImageBrowserEntry::PaperBackground, current, NoImageColor, false, parent);
}

TImageBrowserAnswer SelectFaceBackground(TColor colour, const std::shared_ptr<I_Illust>& image, bool noPrint,
                                         QWidget* parent)
{
    return Browse(TImageBrowserEntry::FaceBackground, image, colour, noPrint, parent);
}

void InstallImageBrowsers()
{
    SetImageFileBrowser(std::make_shared<TImageObjectBrowser>());
    SetFaceBackgroundBrowser(std::make_shared<TFaceBrowser>());
    SetPaperBackImageChooser(&ChoosePaperPicture);
}
