#pragma once
// The face editor's image commands: the transparency and aspect check boxes of the image and
// merge-image panels, and the replacement of the selected object's image by the one the
// image grid chose. Each command is one undoable step; nothing is recorded when no object
// changes.

#include "document/illust/IllustProperty.h"
#include "editor/ui/CardEdModule.h"

#include <memory>

class TCardEdIllustExt : public TCardEdExtension {
    RM_CARD_ED_EXTENSION(TCardEdIllustExt)
public:
    // The image ReplaceIllust gives; the main window sets it first.
    std::shared_ptr<I_Illust> PendingIllust;
    // With the pending image the object keeps its "背景透過" flag (an edited picture of its
    // own) instead of taking the image's default (a picture chosen anew).
    bool KeepTransparent = false;

    virtual void SetTransparentStep(TIllustProperty& property, bool checked);
    virtual void SetKeepAspectStep(TIllustProperty& property, bool checked);
    // With a pending image and exactly one image, merge-image or registered-shape object
    // selected: the object shows the pending image; an object that keeps its aspect is
    // refitted to the image about the same area and centre.
    virtual void ReplaceIllust();
    // "背景透過": every selected object of those kinds draws its image transparently or not.
    virtual void TransparentCheckClick(bool checked);
    // The keep-aspect flag of every selected image and merge-image object becomes checked;
    // objects turned on that show an image are refitted to it.
    virtual void KeepAspectCheckClick(bool checked);
    // "縦横比固定解除": as KeepAspectCheckClick in the inverse sense; only image objects are
    // refitted.
    virtual void AspectReleaseCheckClick(bool checked);

private:
    void ChangeKeepAspect(bool keep, bool refitMergeImages);
    // change(object, its image property, changes) for every selected object with an image
    // property; what it adds to changes is applied as one step.
    template <class F>
    void ChangeSelected(F change);
};
