#pragma once
// The merge text object: a text object whose lines are its binding's value for the label
// being drawn. Record: the text template's properties, then the binding.

#include "document/character/DrawCharacter.h"
#include "mergefields/PutinProperty.h"

class TDrawPutin : public TDrawCharacter_Template {
    RM_DRAW_OBJECT_CLASS(TDrawPutin)
public:
    // Binds no field yet and accepts the text-like field categories.
    TDrawPutin();
    ~TDrawPutin() override;

    TPutinProperty& Putin() { return *PutinProperty; }
    const TPutinProperty& Putin() const { return *PutinProperty; }

    // The frame and fill, then the value's lines inside the margins. Without value the
    // placeholder on screen and nothing in print.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;

    // The placeholder's caption: "【field】", or the format items' captions joined with "+".
    AnsiString PlaceholderCaption() const;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TPutinProperty> PutinProperty;
};
