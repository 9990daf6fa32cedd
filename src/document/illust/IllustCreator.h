#pragma once
// The insert tool of images: after the drag the image chooser asks for the image; the one-click
// insertion puts an empty image object in the middle of the view, whose image the image grid
// then gives.

#include "document/CardObject.h"
#include "document/DrawObjCreator.h"
#include "document/illust/Illust.h"

class TDrawIllust;

class TDrawIllustCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // Unless the drag is too small or the chooser is cancelled (or missing), a new image
    // object gets the dragged frame, narrowed to the image's aspect when the chooser says so.
    void CreateObject() override;

    // A square a third of the face's smaller side, centred on the view centre, added to the
    // face with image (or none). It stays the face's.
    static TDrawIllust* InsertAtCenter(TCardObject& card, std::shared_ptr<I_Illust> image);

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

// The frame of a one-click insertion: a square a third of the face's smaller side, centred on
// the view centre.
TCoordRect ViewCentreSquare(const TCardObject& card);

// A new object of a kind that shows an image (T has Illust()) in the view-centre square,
// added to the face with image (or none). It stays the face's.
template <class T>
T* InsertImageKindAtViewCentre(TCardObject& card, std::shared_ptr<I_Illust> image)
{
    std::unique_ptr<T> object = CreateDrawObjectOf<T>();
    object->Frame() = ViewCentreSquare(card);
    T* inserted = object.get();
    card.AddObject(std::move(object));
    inserted->Illust().SetIllust(std::move(image));
    inserted->NotifyChanged();
    return inserted;
}

// A new image object showing the image file at path, keeping its aspect; it gets its frame
// where it is placed (the face editor's drop). A PNG file becomes a bitmap drawn
// transparently where the PNG is. The file's load errors pass to the caller.
std::unique_ptr<TDrawIllust> NewIllustObjectFromFile(const AnsiString& path);
