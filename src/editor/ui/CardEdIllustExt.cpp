/*
 * Carries out the image commands by copying an object's image property, altering the copy and
 * handing it to the editor, so the live property is not written here. The check box commands go
 * through ChangeSelected, which gathers the copies of the whole selection and applies them
 * together; ReplaceIllust deals with a single object and calls ChangeProperties itself. Where the
 * aspect is kept, a refitted rectangle travels with the image property in the same change.
 */
#include "editor/ui/CardEdIllustExt.h"

#include "document/illust/FitRectToImage.h"
#include "editor/DropPlacement.h"
#include "editor/ui/CardEdChanges.h"
#include "editor/ui/CardEditor.h"

namespace {

// The kinds are told apart by their stored ids: the merge image belongs to a library above
// this one.
bool ShowsImages(const TDrawObject& object)
{
    return IsDrawObjKind(object, {TDrawObjClassId::Illust, TDrawObjClassId::PutinIllust, TDrawObjClassId::AutoShape});
}

// The object's rectangle refitted to the image of property.
std::unique_ptr<TRectProperty> RefittedRect(const TDrawObject& object, const TIllustProperty& property)
{
    const auto* rect = GetProperty<TRectProperty>(object);
    // An object without a rectangle property gives null; the callers then change the image
    // property alone.
    if (!rect)
        return nullptr;
    auto refitted = CopyOfProperty(*rect);
    const TPoint size = property.ImageSize();
    refitted->Rect = FitRectToImage(rect->Rect, size.X, size.Y);
    return refitted;
}

// A frame brought onto a face as a pasted picture is: about its centre, made smaller keeping its
// proportions when it is larger than the face, then pushed inside it.
TCoordRect OnFace(const TCoordRect& frame, const TCardObject& face)
{
    const TLabelGeometry g = face.GetGeometry();
    // The edges are added in 64 bits because their sum can pass the 32-bit limit although the
    // centre fits: 2,000,000,000 and 2,100,000,000 add up to 4,100,000,000, and half of that is
    // 2,050,000,000.
    const TPoint centre{static_cast<int32_t>((int64_t{frame.Left()} + frame.Right()) / 2),
                        static_cast<int32_t>((int64_t{frame.Top()} + frame.Bottom()) / 2)};
    const TPoint size{frame.Right() - frame.Left(), frame.Bottom() - frame.Top()};
    const TRect placed = PlaceDroppedShape(centre, {g.Width, g.Height}, size, nullptr);
    return TCoordRect(placed.Left, placed.Top, placed.Right, placed.Bottom);
}

} // namespace

template <class F>
void TCardEdIllustExt::ChangeSelected(F change)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    // The changes are gathered first and applied after the loop, so no object changes while the
    // selection is being walked.
    TPropertyChanges changes;
    for (TDrawObject* object : editor->GetSelection())
        if (const auto* own = GetProperty<TIllustProperty>(*object))
            change(*object, *own, changes);
    ApplyChanges(*editor, changes);
}

void TCardEdIllustExt::SetTransparentStep(TIllustProperty& property, bool checked)
{
    // Receives the copy, not the object's own property, so an override can alter more of it within
    // the same step.
    property.Transparent = checked;
}

void TCardEdIllustExt::SetKeepAspectStep(TIllustProperty& property, bool checked)
{
    property.KeepAspect = checked;
}

void TCardEdIllustExt::ReplaceIllust()
{
    TCardEditor* editor = Editor();
    if (!editor || !PendingIllust || editor->GetSelection().Count() != 1)
        return;
    TDrawObject* object = editor->GetSelection()[0];
    const auto* own = GetProperty<TIllustProperty>(*object);
    if (!own || !ShowsImages(*object))
        return;
    // The order matters: the image is set on the copy first, and the old flag is put back
    // afterwards, because the new image brings its own default.
    std::unique_ptr<TIllustProperty> image = CopyOfProperty(*own);
    image->SetIllust(PendingIllust);
    if (KeepTransparent)
        image->Transparent = own->Transparent;
    // Measured from the copy, which already holds the new image, so the rectangle follows the new
    // proportions.
    std::unique_ptr<TRectProperty> rect = image->KeepAspect ? RefittedRect(*object, *image) : nullptr;
    // A picture of other proportions (turned, trimmed) keeps its area: it stays on the face.
    if (rect && editor->GetCard())
        rect->Rect = OnFace(rect->Rect, *editor->GetCard());
    // The list only borrows the pointers; image and rect own the properties until ChangeProperties
    // has returned.
    std::vector<const TObjProperty*> properties{image.get()};
    if (rect)
        properties.push_back(rect.get());
    editor->ChangeProperties(object, properties);
}

void TCardEdIllustExt::TransparentCheckClick(bool checked)
{
    ChangeSelected([&](TDrawObject& object, const TIllustProperty& own, TPropertyChanges& changes) {
        // Objects that already have the wanted value add nothing: with three selected and two
        // already transparent, checking the box changes one.
        if (!ShowsImages(object) || own.Transparent == checked)
            return;
        std::unique_ptr<TIllustProperty> copy = CopyOfProperty(own);
        SetTransparentStep(*copy, checked);
        changes.Add(object, std::move(copy));
    });
}

void TCardEdIllustExt::KeepAspectCheckClick(bool checked)
{
    ChangeKeepAspect(checked, true);
}

void TCardEdIllustExt::AspectReleaseCheckClick(bool checked)
{
    // The box means release, so checked becomes keep = false.
    ChangeKeepAspect(!checked, false);
}

void TCardEdIllustExt::ChangeKeepAspect(bool keep, bool refitMergeImages)
{
    ChangeSelected([&](TDrawObject& object, const TIllustProperty& own, TPropertyChanges& changes) {
        // Registered shapes, which the transparency command accepts, are passed over here.
        if (!IsDrawObjKind(object, {TDrawObjClassId::Illust, TDrawObjClassId::PutinIllust}) || own.KeepAspect == keep)
            return;
        std::unique_ptr<TIllustProperty> copy = CopyOfProperty(own);
        SetKeepAspectStep(*copy, keep);
        // Turning the flag off never moves the frame. Turning it on refits image objects that have
        // an image, and merge images only when the caller asks for it.
        const bool refit =
            keep && copy->HasIllust() && (refitMergeImages || IsDrawObjKind(object, {TDrawObjClassId::Illust}));
        // Must come before the copy is moved into changes, since it reads the image size from it.
        std::unique_ptr<TRectProperty> rect = refit ? RefittedRect(object, *copy) : nullptr;
        changes.Add(object, std::move(copy));
        if (rect)
            changes.Add(object, std::move(rect));
    });
}
