#include "editor/ui/CardEdIllustExt.h"

#include "document/illust/FitRectToImage.h"
#include "editor/ui/CardEditor.h"

namespace {

// The kinds are told apart by their stored ids: the merge image and the registered shape
// belong to libraries above this one.
bool IsKind(const TDrawObject& object, std::initializer_list<TDrawObjClassId> kinds)
{
    for (TDrawObjClassId id : kinds) {
        try {
            if (&DrawObjManager().ClassByIndex(static_cast<int>(id)) == &object.ClassType())
                return true;
        } catch (const Exception&) {
            // a kind this program does not have
        }
    }
    return false;
}

bool ShowsImages(const TDrawObject& object)
{
    return IsKind(object, {TDrawObjClassId::Illust, TDrawObjClassId::PutinIllust, TDrawObjClassId::AutoShape});
}

// The object's rectangle refitted to the image of property.
std::unique_ptr<TRectProperty> RefittedRect(const TDrawObject& object, const TIllustProperty& property)
{
    const auto* rect = GetProperty<TRectProperty>(object);
    if (!rect)
        return nullptr;
    auto refitted = std::make_unique<TRectProperty>();
    refitted->Assign(*rect);
    const TPoint size = property.ImageSize();
    refitted->Rect = FitRectToImage(rect->Rect, size.X, size.Y);
    return refitted;
}

// The changed copies of one command, applied as one step.
struct TChanges {
    TDrawObjList Objects;
    std::vector<std::unique_ptr<TObjProperty>> Properties;

    void Add(TDrawObject* object, std::unique_ptr<TObjProperty> property)
    {
        Objects.Add(object);
        Properties.push_back(std::move(property));
    }
    void ApplyIn(TCardEditor& editor) const
    {
        if (Objects.Empty())
            return;
        std::vector<const TObjProperty*> list;
        for (const auto& p : Properties)
            list.push_back(p.get());
        editor.SameChangeProperties(Objects, list);
    }
};

std::unique_ptr<TIllustProperty> CopyOf(const TIllustProperty& property)
{
    auto copy = std::make_unique<TIllustProperty>();
    copy->Assign(property);
    return copy;
}

} // namespace

template <class F>
void TCardEdIllustExt::ChangeSelected(F change)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    TChanges changes;
    for (TDrawObject* object : editor->GetSelection())
        if (const auto* own = GetProperty<TIllustProperty>(*object))
            change(*object, *own, changes);
    changes.ApplyIn(*editor);
}

void TCardEdIllustExt::SetTransparentStep(TIllustProperty& property, bool checked)
{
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
    std::unique_ptr<TIllustProperty> image = CopyOf(*own);
    image->SetIllust(PendingIllust);
    std::unique_ptr<TRectProperty> rect = image->KeepAspect ? RefittedRect(*object, *image) : nullptr;
    std::vector<const TObjProperty*> properties{image.get()};
    if (rect)
        properties.push_back(rect.get());
    editor->ChangeProperties(object, properties);
}

void TCardEdIllustExt::TransparentCheckClick(bool checked)
{
    ChangeSelected([&](TDrawObject& object, const TIllustProperty& own, TChanges& changes) {
        if (!ShowsImages(object) || own.Transparent == checked)
            return;
        std::unique_ptr<TIllustProperty> copy = CopyOf(own);
        SetTransparentStep(*copy, checked);
        changes.Add(&object, std::move(copy));
    });
}

void TCardEdIllustExt::KeepAspectCheckClick(bool checked)
{
    ChangeKeepAspect(checked, true);
}

void TCardEdIllustExt::AspectReleaseCheckClick(bool checked)
{
    ChangeKeepAspect(!checked, false);
}

void TCardEdIllustExt::ChangeKeepAspect(bool keep, bool refitMergeImages)
{
    ChangeSelected([&](TDrawObject& object, const TIllustProperty& own, TChanges& changes) {
        if (!IsKind(object, {TDrawObjClassId::Illust, TDrawObjClassId::PutinIllust}) || own.KeepAspect == keep)
            return;
        std::unique_ptr<TIllustProperty> copy = CopyOf(own);
        SetKeepAspectStep(*copy, keep);
        const bool refit =
            keep && copy->HasIllust() && (refitMergeImages || IsKind(object, {TDrawObjClassId::Illust}));
        std::unique_ptr<TRectProperty> rect = refit ? RefittedRect(object, *copy) : nullptr;
        changes.Add(&object, std::move(copy));
        if (rect)
            changes.Add(&object, std::move(rect));
    });
}
