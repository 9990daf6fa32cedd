/*
 * Keeps one program-wide chooser function in a local static, constructed on first use, so
 * installing and calling work whatever the order of static initialisation.
 */
#include "paper/PaperBackImageChooser.h"

namespace {

TPaperBackImageChooser& ChooserSlot()
{
    static TPaperBackImageChooser chooser;
    return chooser;
}

} // namespace

void SetPaperBackImageChooser(TPaperBackImageChooser chooser)
{
    ChooserSlot() = std::move(chooser);
}

bool HasPaperBackImageChooser()
{
    return static_cast<bool>(ChooserSlot());
}

TPaperPictureChoice SelectPaperBackImage(const TPaperPictureRef& current)
{
    if (!ChooserSlot())
        return {};
    return ChooserSlot()(current);
}
