#pragma once
// Numbering objects: a text object whose one line is a serial number or date stamp, made
// from its numbering settings for each label's place in the print run.
// Record: the text template's records (Flag, Rect, Line, Fill, Round, Margin, Char), then
// the numbering settings.

#include "document/character/DrawCharacter.h"
#include "document/numbering/NumberingProperty.h"

#include <memory>

class TDrawNumbering : public TDrawCharacter_Template {
    RM_DRAW_OBJECT_CLASS(TDrawNumbering)
public:
    TDrawNumbering();
    ~TDrawNumbering() override;

    TNumberingProperty& Numbering() { return *NumberingProperty; }
    const TNumberingProperty& Numbering() const { return *NumberingProperty; }

    // The frame and fill, then the label's text inside the margins, its dates at the current
    // moment; a placeholder without a format, and an invalid element where the format's
    // shift leaves the calendar, so that the rest of the page still prints.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TNumberingProperty> NumberingProperty;
};
