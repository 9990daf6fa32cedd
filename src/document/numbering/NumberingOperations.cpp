/*
 * Copies each affected object's numbering property, changes the copies and hands them to the card
 * in a single call, so that the objects change together and the live properties are not written
 * here.
 */
#include "document/numbering/NumberingOperations.h"

#include "document/CardObject.h"
#include "document/DrawObject.h"
#include "document/numbering/NumberingProperty.h"

#include <memory>
#include <vector>

void ApplyNumberingToObjects(TCardObject& card, const TDrawObjList& objects, const TNumberingPanelValues& values)
{
    TDrawObjList changed;
    std::vector<std::unique_ptr<TNumberingProperty>> copies;
    for (int i = 0; i < objects.Count(); ++i) {
        const auto* own = GetProperty<TNumberingProperty>(*objects[i]);
        if (!own || (own->Format == values.Format && own->InitialValue == values.InitialValue &&
                     own->Step == values.Step))
            continue;
        auto copy = std::make_unique<TNumberingProperty>();
        copy->Assign(*own);
        copy->Format = values.Format;
        copy->InitialValue = values.InitialValue;
        copy->Step = values.Step;
        changed.Add(objects[i]);
        copies.push_back(std::move(copy));
    }
    if (changed.Count() == 0)
        return;
    std::vector<const TObjProperty*> properties;
    for (const auto& copy : copies)
        properties.push_back(copy.get());
    // properties[i] belongs to changed[i], because both lists grow in the same pass; the pointers
    // borrow from copies, which keeps ownership until this function returns.
    card.SameChangeProperties(changed, properties);
}
