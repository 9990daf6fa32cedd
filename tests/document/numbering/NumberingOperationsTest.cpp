/*
 * Applies numbering panel values to a selection of mixed objects on a card, then reads the objects
 * and the count of the card's undo performer. Put places the objects on the card,
 * ApplyNumberingToObjects changes those with a numbering property, and one Undo takes the whole
 * change back. A call that changes nothing must leave the count as it was.
 */
#include "document/numbering/NumberingOperations.h"
#include "document/numbering/NumberingProperty.h"

#include "document/CardObject.h"
#include "document/DocumentTestClasses.h"

#include <gtest/gtest.h>

namespace {

// A framed kind publishing a numbering property after its frame.
class TTestNumbered : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TTestNumbered)
public:
    TTestNumbered() : NumberingProperty(std::make_unique<TNumberingProperty>()) {}
    TNumberingProperty& Numbering() { return *NumberingProperty; }

protected:
    void ListProperties(TPropertyList& list) const override
    {
        // The frame's own properties come first in the list. The pointer added after them is not
        // owning, so it is good only while this object lives.
        TDrawRectShape::ListProperties(list);
        list.push_back(NumberingProperty.get());
    }

private:
    std::unique_ptr<TNumberingProperty> NumberingProperty;
};
RM_DRAW_OBJECT_CLASS_IMPL(TTestNumbered)

template <class T>
T* Put(TCardObject& card)
{
    auto object = std::make_unique<T>();
    T* raw = object.get();
    object->SetCard(&card);
    // The card's list takes ownership here; the returned pointer stays usable while the object
    // remains on the card.
    card.Objects.Add(object.release());
    return raw;
}

TEST(NumberingOperations, ApplyingToTheSelectionIsOneStepKeepingFullWidthAndSkippingOtherKinds)
{
    TTestClassRegistry classes;
    TFixedCardOwner owner;
    TCardObject card(&owner);
    TTestNumbered* first = Put<TTestNumbered>(card);
    TTestBox* box = Put<TTestBox>(card);
    TTestNumbered* second = Put<TTestNumbered>(card);
    // The second object starts with a format and width of its own, so that both the overwrite and
    // the later undo can be seen.
    second->Numbering().Format = "old";
    second->Numbering().FullWidth = true;
    box->Style().FontName = "keep";

    TNumberingPanelValues values;
    values.Format = "\"No.\"0000";
    values.InitialValue = 100;
    values.Step = -2;
    TDrawObjList selection;
    for (TDrawObject* object : {static_cast<TDrawObject*>(first), static_cast<TDrawObject*>(box),
                                static_cast<TDrawObject*>(second)})
        selection.Add(object);
    ApplyNumberingToObjects(card, selection, values);

    EXPECT_EQ(card.Performer().GetCount(), 1);
    for (TTestNumbered* numbered : {first, second}) {
        EXPECT_EQ(numbered->Numbering().Format, values.Format);
        EXPECT_EQ(numbered->Numbering().InitialValue, 100);
        EXPECT_EQ(numbered->Numbering().Step, -2);
    }
    EXPECT_FALSE(first->Numbering().FullWidth) << "each object keeps its own";
    EXPECT_TRUE(second->Numbering().FullWidth);
    EXPECT_EQ(box->Style().FontName, "keep");
    // Same selection and same values again: the count must stay at 1.
    ApplyNumberingToObjects(card, selection, values);
    EXPECT_EQ(card.Performer().GetCount(), 1) << "nothing changed, nothing recorded";

    card.Performer().Undo();
    EXPECT_EQ(first->Numbering().Format, "");
    EXPECT_EQ(second->Numbering().Format, "old");
    EXPECT_EQ(second->Numbering().InitialValue, 1);
}

TEST(NumberingOperations, NoNumberingObjectMakesNoStep)
{
    TTestClassRegistry classes;
    TFixedCardOwner owner;
    TCardObject card(&owner);
    TDrawObjList selection;
    selection.Add(Put<TTestBox>(card));
    ApplyNumberingToObjects(card, selection, TNumberingPanelValues());
    EXPECT_EQ(card.Performer().GetCount(), 0);
}

} // namespace
