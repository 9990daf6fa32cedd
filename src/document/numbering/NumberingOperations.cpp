#include "document/numbering/NumberingOperations.h"

#include "document/CardObject.h"
#include "document/DrawObject.h"

void ApplyNumberingToObjects(TCardObject& card, const TDrawObjList& objects, const TNumberingProperty& values)
{
    TDrawObjList numbered;
    for (int i = 0; i < objects.Count(); ++i) {
        if (GetProperty<TNumberingProperty>(*objects[i]))
            numbered.Add(objects[i]);
    }
    if (numbered.Count() == 0)
        return;
    // Assign copies all four values, so every object gets values itself.
    const std::vector<const TObjProperty*> properties(static_cast<size_t>(numbered.Count()), &values);
    card.SameChangeProperties(numbered, properties);
}
