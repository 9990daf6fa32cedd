#pragma once
// The insert tool of text. Choosing it drags nothing: the text object is inserted at once
// in the middle of the editor's view and its text is typed into the main window's text box.

#include "document/DrawObjCreator.h"

class TCardObject;
class TDrawCharacter;

class TDrawCharacterCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;

    // A new text object with the class defaults and no lines, a third of the face's smaller
    // side wide and a quarter of it high, centred on the view centre, added to the face. It
    // stays the face's; the answer is the text box's current object.
    static TDrawCharacter* InsertAtCenter(TCardObject& card);

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};
