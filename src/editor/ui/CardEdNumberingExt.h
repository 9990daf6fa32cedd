#pragma once
// The face editor's numbering commands, which serve the numbering panel of the main window:
// the panel's settings given to the selected numbering objects as one undoable step, and an
// object's settings read back into what the panel shows.

#include "document/numbering/NumberingFormatParts.h"
#include "document/numbering/NumberingOperations.h"
#include "editor/ui/CardEdModule.h"

class TDrawNumbering;

// What the numbering panel shows of one numbering object.
struct TDecodedNumbering {
    TDecodedNumberingFormat Format;
    int32_t InitialValue = 1;
    int32_t Step = 1;
    // Not shown; the panel's sample and one-click insertions follow it.
    bool FullWidth = false;
};

class TCardEdNumberingExt : public TCardEdExtension {
    RM_CARD_ED_EXTENSION(TCardEdNumberingExt)
public:
    // Every selected numbering object takes the values and keeps its full-width flag, all
    // in one step; other objects are left alone, and nothing is recorded when nothing
    // changes.
    virtual void ApplyToSelection(const TNumberingPanelValues& values);

    // A format equal to a preset is that date or time; any other is read as a number.
    static TDecodedNumbering DecodeFormat(const TDrawNumbering& object);
};
