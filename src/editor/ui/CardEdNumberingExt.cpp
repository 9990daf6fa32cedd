/*
 * Passes the panel's values on to the selected objects, and reads an object's settings back into
 * panel form. Applying needs an editor with a card; decoding is static and needs neither.
 */
#include "editor/ui/CardEdNumberingExt.h"

#include "document/numbering/DrawNumbering.h"
#include "editor/ui/CardEditor.h"

void TCardEdNumberingExt::ApplyToSelection(const TNumberingPanelValues& values)
{
    TCardEditor* editor = Editor();
    if (!editor || !editor->GetCard())
        return;
    ApplyNumberingToObjects(*editor->GetCard(), editor->GetSelection(), values);
}

TDecodedNumbering TCardEdNumberingExt::DecodeFormat(const TDrawNumbering& object)
{
    const TNumberingProperty& settings = object.Numbering();
    TDecodedNumbering decoded;
    // Only the format text is decoded; the other fields are copied unchanged.
    decoded.Format = DecodeNumberingFormat(settings.Format);
    decoded.InitialValue = settings.InitialValue;
    decoded.Step = settings.Step;
    decoded.FullWidth = settings.FullWidth;
    return decoded;
}
