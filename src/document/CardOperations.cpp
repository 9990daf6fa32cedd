/*
 * Applies edits to the object list, object properties and background of a TCardObject, and takes
 * them back. The constructors work out what an edit needs (indexes, deltas or clones); Doit
 * applies it, and Undoit reverses it from the same data. Operations built on TObjOrdMemory put
 * objects back at recorded indexes, while property, background and replacement operations swap
 * held values with current ones, so one Exchange serves both directions. Recorded indexes and
 * deltas fit only the face that Doit left, so later edits must be undone first. Several
 * destructors use Done() to tell which objects are outside the face and must be freed.
 */
#include "document/CardOperations.h"

#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <set>

namespace {

// Throws the caller's message at the first null or repeated pointer: for a, b, a the third insert
// reports that nothing was added.
void CheckDistinct(const std::vector<TDrawObject*>& objects, const char* message)
{
    std::set<const TDrawObject*> seen;
    for (const TDrawObject* object : objects) {
        if (!object || !seen.insert(object).second)
            throw Exception(message);
    }
}

std::vector<TDrawObject*> ToVector(const TDrawObjList& list)
{
    return std::vector<TDrawObject*>(list.begin(), list.end());
}

} // namespace

// Only contents change hands; both objects stay at their addresses, so an object being edited
// keeps its own property instance. The temporary must take a's contents before b overwrites them.
void ExchangeProperty(TObjProperty& a, TObjProperty& b)
{
    std::unique_ptr<TObjProperty> temp = a.Create();
    temp->Assign(a);
    a.Assign(b);
    b.Assign(*temp);
}

// Sent once, after an operation has gone through its objects, not once per object. With notify
// false the card hears nothing from here.
void TCardObjOperation::NotifyHandlesAndProperties(bool notify)
{
    if (!notify)
        return;
    Card.NotifyUpdateHandles();
    Card.NotifyPropertiesChanged();
}

// --- TAddOperation

TAddOperation::TAddOperation(TCardObject& card, std::vector<std::unique_ptr<TDrawObject>> objects)
    : TCardObjOperation(card)
{
    std::vector<TDrawObject*> raw;
    for (const auto& o : objects)
        raw.push_back(o.get());
    CheckDistinct(raw, "TAddOperation.Create");
    for (const TDrawObject* o : raw) {
        if (card.Objects.Contains(o))
            throw Exception("TAddOperation.Create");
    }
    // Released only after both checks have passed; from here the raw pointers are freed by the
    // destructor as long as the operation is not done.
    for (auto& o : objects)
        Objects.push_back(o.release());
}

// Once done, the face holds the objects, so only an operation never performed, or undone again,
// frees them.
TAddOperation::~TAddOperation()
{
    if (!Done()) {
        for (TDrawObject* o : Objects)
            delete o;
    }
}

void TAddOperation::Doit(bool notify)
{
    TCardObjOperation::Doit(notify);
    Card.NotifyClearSelection();
    // Each insertion at 0 pushes the earlier ones back, so going from last to first leaves
    // Objects[0] at index 0 and the list in its given order.
    for (auto it = Objects.rbegin(); it != Objects.rend(); ++it) {
        Card.Objects.Insert(0, *it);
        (*it)->SetCard(&Card);
        Card.NotifySelectObject(*it);
    }
}

void TAddOperation::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    // Deactivated while the objects are still in the face and still know their card.
    for (TDrawObject* o : Objects)
        o->Deactivate();
    Card.NotifyClearSelection();
    // Doit put the objects at the front, so removing index 0 once per object takes out exactly
    // those, provided the face is as Doit left it. Delete only takes the entry out of the list;
    // the object lives on for a redo.
    for (size_t i = 0; i < Objects.size(); ++i) {
        TDrawObject* o = Card.Objects[0];
        Card.Objects.Delete(0);
        o->SetCard(nullptr);
    }
}

// --- TMoveOperation

TMoveOperation::TMoveOperation(TCardObject& card, const TDrawObjList& list, const TPoint& delta, bool merge)
    : TCardObjOperation(card), Delta(delta), Merge(merge)
{
    // Null entries and locked objects are dropped here, so Objects may end up empty and the
    // operation then moves nothing.
    for (TDrawObject* o : list) {
        if (o && !o->Flags().Locked)
            Objects.Add(o);
    }
}

// Each object is announced before and after the move, so that listeners meet it at its old place
// and at its new one.
void TMoveOperation::MoveAll(const TPoint& delta)
{
    for (TDrawObject* o : Objects) {
        o->NotifyChanged();
        o->MoveBy(delta);
        o->NotifyChanged();
    }
    Card.NotifyUpdateHandles();
}

void TMoveOperation::Doit(bool notify)
{
    TCardObjOperation::Doit(notify);
    MoveAll(Delta);
}

void TMoveOperation::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    MoveAll({-Delta.X, -Delta.Y});
}

// Moves the objects by the extra step only, but adds it to Delta so that a single Undoit takes
// back the whole way. After a Doit by (5, 0), extending by (3, 2) makes Delta (8, 2), and undoing
// moves by (-8, -2). It needs the done state because Delta must describe a distance already
// travelled.
void TMoveOperation::ExtendMove(const TPoint& delta)
{
    if (!Done())
        throw Exception("TMoveOperation.ExtendMove&");
    Delta.X += delta.X;
    Delta.Y += delta.Y;
    for (TDrawObject* o : Objects) {
        o->NotifyChanged();
        o->MoveBy(delta);
        o->NotifyChanged();
    }
}

// --- TObjOrdMemory

TObjOrdMemory::TObjOrdMemory(TCardObject& card, const TDrawObjList& list) : TCardObjOperation(card)
{
    const std::vector<TDrawObject*> objects = ToVector(list);
    if (objects.empty())
        throw Exception("TObjOrdMemory.Create");
    CheckDistinct(objects, "TObjOrdMemory.Create");
    for (TDrawObject* o : objects) {
        const int index = card.Objects.IndexOf(o);
        if (index < 0)
            throw Exception("TObjOrdMemory.Create");
        Pairs.push_back({o, index});
    }
    // RestoreAll, InsertFrom and the group's insertion point all depend on this ascending order.
    std::sort(Pairs.begin(), Pairs.end(), [](const TPair& a, const TPair& b) { return a.Index < b.Index; });
}

void TObjOrdMemory::RemoveAll()
{
    for (auto it = Pairs.rbegin(); it != Pairs.rend(); ++it) {
        // Looked up afresh each time, since the face may have changed since construction and every
        // deletion shifts the objects behind it. An object no longer in the face is skipped.
        const int index = Card.Objects.IndexOf(it->Object);
        if (index >= 0)
            Card.Objects.Delete(index);
    }
}

// Expects the objects to be out of the face. Ascending order matters: each index is right only
// once the objects before it are back. With A and C taken from A B C D, putting C back first would
// give B D C and then A B D C. The minimum keeps the insertion within a face that has become
// shorter.
void TObjOrdMemory::RestoreAll()
{
    for (const TPair& p : Pairs)
        Card.Objects.Insert(std::min(p.Index, Card.Objects.Count()), p.Object);
}

void TObjOrdMemory::SelectAll()
{
    for (const TPair& p : Pairs)
        Card.NotifySelectObject(p.Object);
}

// Uses present positions, not the recorded ones, and throws if any object has left the face. Count
// is above every valid index, so the first pair found replaces it.
int TObjOrdMemory::SmallestCurrentIndex() const
{
    int m = Card.Objects.Count();
    for (const TPair& p : Pairs) {
        const int index = Card.Objects.IndexOf(p.Object);
        if (index < 0)
            throw Exception("TObjOrdMemory.Create");
        m = std::min(m, index);
    }
    return m;
}

// --- up and down

void TUpDownOperation::InsertFrom(int first)
{
    // Puts the objects side by side from first on, in their recorded order, even if they were
    // apart before.
    for (size_t j = 0; j < Pairs.size(); ++j)
        Card.Objects.Insert(first + static_cast<int>(j), Pairs[j].Object);
}

void TUpDownOperation::NotifyAll()
{
    for (const TPair& p : Pairs)
        p.Object->NotifyChanged();
}

void TUpDownOperation::Undoit(bool notify)
{
    TObjOrdMemory::Undoit(notify);
    // The objects are still in the face at their new places, so they must come out before the
    // recorded indexes can apply.
    RemoveAll();
    RestoreAll();
    NotifyAll();
}

void TUpOperation::Doit(bool notify)
{
    // Taken before anything is removed, so a refusal changes nothing. Nothing in front of m is
    // removed, so m - 1 is still valid afterwards. Objects at 2 and 4 end up at 1 and 2.
    const int m = SmallestCurrentIndex();
    if (m == 0)
        throw Exception("TUpOperation Index is first");
    TUpDownOperation::Doit(notify);
    RemoveAll();
    InsertFrom(m - 1);
    NotifyAll();
}

void TDownOperation::Doit(bool notify)
{
    const int m = SmallestCurrentIndex();
    const int count = Card.Objects.Count();
    const int k = static_cast<int>(Pairs.size());
    // Every object must find a place after the move: the last of them lands at m + k.
    if (m >= count - 1 || m + k > count - 1)
        throw Exception("TDownOperation Index is last");
    TUpDownOperation::Doit(notify);
    RemoveAll();
    InsertFrom(m + 1);
    NotifyAll();
}

void TMustUpOperation::Doit(bool notify)
{
    // Called only for its exception when an object is no longer in the face; the result is not
    // needed.
    SmallestCurrentIndex();
    TUpDownOperation::Doit(notify);
    RemoveAll();
    InsertFrom(0);
    NotifyAll();
}

void TMustDownOperation::Doit(bool notify)
{
    SmallestCurrentIndex();
    TUpDownOperation::Doit(notify);
    RemoveAll();
    // Appending in recorded order keeps the objects' order among themselves: moving A and C of A B
    // C D gives B D A C.
    for (const TPair& p : Pairs)
        Card.Objects.Add(p.Object);
    NotifyAll();
}

// --- grouping

TGroupOperation::TGroupOperation(TCardObject& card, const TDrawObjList& list) : TObjOrdMemory(card, list)
{
    // All locked gives a locked group, none an unlocked one, and only a mixture asks. The question
    // comes at construction, so a redo uses the same answer without asking again.
    size_t locked = 0;
    for (const TPair& p : Pairs)
        locked += p.Object->Flags().Locked ? 1 : 0;
    if (locked == Pairs.size()) {
        Locked = true;
    } else if (locked > 0) {
        Locked = AskConfirmation(Sjis("ロック状態のものとそうでないものがあります\rグループ化後もロック状態にしますか？"),
                                 TMsgButtons::YesNo) == TMsgResult::Yes;
    }
    // Built plainly: the class defaults take the children of a group edited before, and a new
    // group holds the grouped objects only.
    Group = static_cast<TDrawGroup*>(TDrawGroup::StaticClass().Construct());
}

// While not done, the grouped objects do not belong to the group, so it is emptied before it is
// deleted.
TGroupOperation::~TGroupOperation()
{
    if (!Done()) {
        Group->ClearChildren();
        delete Group;
    }
}

void TGroupOperation::Doit(bool notify)
{
    // Membership is checked again because the face may have changed since construction; it comes
    // before the first change.
    for (const TPair& p : Pairs) {
        if (!Card.Objects.Contains(p.Object))
            throw Exception("TObjOrdMemory.Create");
    }
    TObjOrdMemory::Doit(notify);
    Card.NotifyClearSelection();
    RemoveAll();
    Group->SetCard(&Card);
    // Pairs is sorted by index, so the children keep the order they had in the face.
    for (const TPair& p : Pairs)
        Group->AddChild(p.Object);
    Group->Flags().Locked = Locked;
    // The group takes the place of its frontmost object: grouping B and D of A B C D E leaves A C
    // E, and the group goes in at 1.
    Card.Objects.Insert(std::min(Pairs.front().Index, Card.Objects.Count()), Group);
    Group->NotifyChanged();
    Card.NotifySelectObject(Group);
}

void TGroupOperation::Undoit(bool notify)
{
    TObjOrdMemory::Undoit(notify);
    Card.NotifyClearSelection();
    const int index = Card.Objects.IndexOf(Group);
    if (index >= 0)
        Card.Objects.Delete(index);
    // The objects return to the face, so the group gives them up first. The empty group is kept,
    // and a redo fills it again.
    Group->ClearChildren();
    RestoreAll();
    SelectAll();
}

TUnGroupOperation::TUnGroupOperation(TCardObject& card, TDrawGroup* group) : TCardObjOperation(card), Group(group)
{
    if (!group || !card.Objects.Contains(group))
        throw Exception("TUnGroupOperation.Create");
}

// When done, the children stand in the face on their own and only the emptied group is left to
// free. When not done, the group is in the face and stays untouched.
TUnGroupOperation::~TUnGroupOperation()
{
    if (Done()) {
        Group->ClearChildren();
        delete Group;
    }
}

void TUnGroupOperation::Doit(bool notify)
{
    const int i = Card.Objects.IndexOf(Group);
    if (i < 0)
        throw Exception("TUnGroupOperation.Create");
    TCardObjOperation::Doit(notify);
    Card.NotifyClearSelection();
    // Kept for Undoit, which has to find the children and the group's place again.
    m_index = i;
    Card.Objects.Delete(i);
    const TDrawObjList& children = Group->Children();
    // Inserting from the last child to the first, always at i, leaves them in order where the
    // group was: A G B with children x and y becomes A x y B. The group's own child list is left
    // filled, since Undoit needs its count.
    for (int c = children.Count() - 1; c >= 0; --c) {
        Card.Objects.Insert(i, children[c]);
        Card.NotifySelectObject(children[c]);
    }
}

void TUnGroupOperation::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    Card.NotifyClearSelection();
    // Relies on the children still standing together from m_index on; each deletion brings the
    // next one to that index.
    for (int c = 0; c < Group->Children().Count(); ++c)
        Card.Objects.Delete(m_index);
    Card.Objects.Insert(m_index, Group);
    Card.NotifySelectObject(Group);
}

// --- deleting

TDeleteOperation::~TDeleteOperation()
{
    // Done means the objects are out of the face and nothing will put them back, so they end with
    // the operation.
    if (Done()) {
        for (const TPair& p : Pairs)
            delete p.Object;
    }
}

void TDeleteOperation::Doit(bool notify)
{
    // Throws before any change if an object has already left the face.
    SmallestCurrentIndex();
    TObjOrdMemory::Doit(notify);
    for (const TPair& p : Pairs)
        p.Object->Deactivate();
    Card.NotifyClearSelection();
    RemoveAll();
    for (const TPair& p : Pairs)
        p.Object->SetCard(nullptr);
}

void TDeleteOperation::Undoit(bool notify)
{
    TObjOrdMemory::Undoit(notify);
    // The objects go back into the face and get their card again before SelectAll announces them
    // as selected.
    RestoreAll();
    Card.NotifyClearSelection();
    for (const TPair& p : Pairs)
        p.Object->SetCard(&Card);
    SelectAll();
}

// --- arranging

TArrangeObjects::TArrangeObjects(TCardObject& card, const TDrawObjList& list, TArrangeKind kind)
    : TChangeObjects(card), Kind(kind)
{
    using K = TArrangeKind;
    // The range test relies on AlignLeft being the first and CentreHorizontally the last value of
    // the enumeration.
    if (kind < K::AlignLeft || kind > K::CentreHorizontally || list.Empty())
        throw Exception("TArrangeObjects.Create");
    const TRect u = list.GetCoordBox();
    // Each record keeps the object's extent along x for these two kinds, else along y.
    const bool horizontal = kind == K::DistributeHorizontally || kind == K::CentreHorizontally;
    int64_t sum = 0;
    for (TDrawObject* o : list) {
        const TRect box = o->GetCoordBox();
        TRecord r{o, 0, horizontal ? box.Left : box.Top, horizontal ? box.Right : box.Bottom};
        // Widened before subtracting, so that neither a single extent nor the total can overflow
        // 32 bits.
        sum += static_cast<int64_t>(r.End) - r.Start;
        // Each delta is the distance from the object's edge or centre to that of the whole list's
        // box: with u.Right 100 and box.Right 70, AlignRight gives 30. The distribute kinds stay
        // at 0 here and are filled in by Distribute.
        switch (kind) {
        case K::AlignLeft: r.Delta = u.Left - box.Left; break;
        case K::AlignRight: r.Delta = u.Right - box.Right; break;
        case K::AlignTop: r.Delta = u.Top - box.Top; break;
        case K::AlignBottom: r.Delta = u.Bottom - box.Bottom; break;
        case K::CentreVertically: r.Delta = (u.Top + u.Bottom) / 2 - (box.Top + box.Bottom) / 2; break;
        case K::CentreHorizontally: r.Delta = (u.Left + u.Right) / 2 - (box.Left + box.Right) / 2; break;
        case K::DistributeHorizontally:
        case K::DistributeVertically: break;
        }
        Records.push_back(r);
    }
    // With one or two objects there is none between the ends, so all deltas stay 0.
    if ((kind == K::DistributeHorizontally || kind == K::DistributeVertically) && Records.size() >= 3)
        Distribute(kind == K::DistributeHorizontally ? static_cast<int64_t>(u.Right) - u.Left
                                                     : static_cast<int64_t>(u.Bottom) - u.Top,
                   sum);
}

// The first and the last object stay; the others, by their centres, get equal gaps.
void TArrangeObjects::Distribute(int64_t span, int64_t extentSum)
{
    const size_t n = Records.size();
    // Brings the smallest Start to the front; on equal starts the smaller End wins.
    for (size_t i = 1; i < n; ++i) {
        const TRecord& a = Records[i];
        const TRecord& f = Records[0];
        if (a.Start < f.Start || (a.Start == f.Start && a.End < f.End))
            std::swap(Records[0], Records[i]);
    }
    // Brings the largest End to the back; on equal ends the larger Start wins.
    for (size_t i = 0; i + 1 < n; ++i) {
        const TRecord& a = Records[i];
        const TRecord& l = Records[n - 1];
        if (a.End > l.End || (a.End == l.End && a.Start > l.Start))
            std::swap(Records[i], Records[n - 1]);
    }
    // Start becomes a float before the addition, so the sum cannot overflow an int.
    auto centre = [](const TRecord& r) { return static_cast<float>((static_cast<float>(r.Start) + r.End) / 2); };
    // Sorts only the records between the two ends, which must keep their places.
    for (size_t i = 1; i + 1 < n; ++i)
        for (size_t j = i + 1; j + 1 < n; ++j)
            if (centre(Records[j]) < centre(Records[i]))
                std::swap(Records[i], Records[j]);
    Records[0].Delta = 0;
    Records[n - 1].Delta = 0;
    long double x = Records[0].End;
    // The free space is shared among n - 1 gaps. For 0-10, 15-25 and 50-60 the span is 60 and the
    // extents add up to 30, so the gap is 15; the middle object goes to 25, a delta of 10. When
    // the extents exceed the span the gap is negative and the objects overlap evenly.
    const long double gap = static_cast<long double>(span - extentSum) / static_cast<long double>(n - 1);
    for (size_t i = 1; i + 1 < n; ++i) {
        x += gap;
        // Only the delta is rounded; x keeps its fraction, so rounding errors do not add up from
        // object to object.
        Records[i].Delta = ClampToInt32(Round(x) - Records[i].Start);
        x += static_cast<long double>(Records[i].End) - Records[i].Start;
    }
}

// Tells along which axis Delta applies. This differs from the constructor's horizontal flag, which
// chooses the extent to record and is false for AlignLeft and AlignRight.
bool TArrangeObjects::MovesHorizontally() const
{
    using K = TArrangeKind;
    return Kind == K::AlignLeft || Kind == K::AlignRight || Kind == K::DistributeHorizontally ||
           Kind == K::CentreHorizontally;
}

// Sign is 1 to apply and -1 to take back. The deltas are never computed again, so undoing returns
// exactly the same distance.
void TArrangeObjects::MoveAll(bool notify, int sign)
{
    const bool horizontal = MovesHorizontally();
    for (const TRecord& r : Records) {
        if (notify)
            r.Object->NotifyChanged();
        const int32_t d = sign * r.Delta;
        r.Object->MoveBy(horizontal ? TPoint{d, 0} : TPoint{0, d});
        if (notify)
            r.Object->NotifyChanged();
    }
    NotifyHandlesAndProperties(notify);
}

void TArrangeObjects::Doit(bool notify)
{
    TChangeObjects::Doit(notify);
    MoveAll(notify, 1);
}

void TArrangeObjects::Undoit(bool notify)
{
    TChangeObjects::Undoit(notify);
    MoveAll(notify, -1);
}

// --- property changes

TChangeOneProperty::TChangeOneProperty(TCardObject& card, const TDrawObjList& list, const TObjProperty& templ,
                                       const std::vector<AnsiString>& fields)
    : TChangeObjects(card), Template(templ.Clone())
{
    if (fields.empty())
        throw EOperateException("TChangeOneProperty.Doit");
    for (const AnsiString& name : fields) {
        // Field numbers are resolved once on the template, and serve for the objects' properties
        // because those are looked up by the same class name.
        const int index = Template->GetFieldNumber(name);
        const TFieldKind kind = Template->PublishedFields()[static_cast<size_t>(index)].Kind;
        // Checked here so that a field that cannot be copied never changes half the objects.
        if (kind == TFieldKind::Other)
            throw EOperateException("TChangeOneProperty.Doit");
        Fields.push_back(index);
    }
    // The clone only provides an instance of the right class to assign to; Doit fills it with the
    // object's real values.
    for (TDrawObject* o : list)
        Records.push_back({o, Template->Clone()});
}

void TChangeOneProperty::Doit(bool notify)
{
    TChangeObjects::Doit(notify);
    for (TRecord& r : Records) {
        TObjProperty* p = GetPropertyByClassName(*r.Object, Template->ClassName());
        if (!p)
            continue;
        // Saved before the fields are overwritten, and again at each redo. Objects without a
        // property of this class were skipped above and stay unchanged.
        r.Saved->Assign(*p);
        for (int field : Fields)
            CopyPublishedField(*p, *Template, field);
        if (notify)
            r.Object->NotifyChanged();
    }
    NotifyHandlesAndProperties(notify);
}

void TChangeOneProperty::Undoit(bool notify)
{
    TChangeObjects::Undoit(notify);
    for (TRecord& r : Records) {
        TObjProperty* p = GetPropertyByClassName(*r.Object, Template->ClassName());
        if (!p)
            continue;
        // Puts back the whole property, not just the copied fields.
        p->Assign(*r.Saved);
        if (notify)
            r.Object->NotifyChanged();
    }
    NotifyHandlesAndProperties(notify);
}

TChangeProperties::TChangeProperties(TCardObject& card, TDrawObject* object,
                                     const std::vector<const TObjProperty*>& properties)
    : TCardObjOperation(card), Object(object)
{
    if (!object || properties.empty())
        throw Exception("TChangeProperties.Create");
    for (const TObjProperty* p : properties) {
        if (!p)
            throw Exception("TChangeProperties.Create");
        // Cloned because Exchange writes old values into the held instances; the caller's
        // properties stay as they are.
        Properties.push_back(p->Clone());
    }
}

// Its own reverse: after the first run Properties holds the object's former values, and the second
// run swaps them back. A held property whose class the object lacks is passed over both times.
void TChangeProperties::Exchange(bool notify)
{
    if (notify)
        Object->NotifyChanged();
    for (auto& held : Properties) {
        if (TObjProperty* own = GetPropertyByClassName(*Object, held->ClassName())) {
            ExchangeProperty(*own, *held);
            // Comes after the swap, so it acts on the values just taken out of the object, not on
            // those now in use.
            held->ReleaseResources();
        }
    }
    if (notify)
        Object->NotifyChanged();
    NotifyHandlesAndProperties(notify);
}

void TChangeProperties::Doit(bool notify)
{
    TCardObjOperation::Doit(notify);
    Exchange(notify);
}

void TChangeProperties::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    Exchange(notify);
}

TSameChangeProperties::TSameChangeProperties(TCardObject& card, const TDrawObjList& objects,
                                             const std::vector<const TObjProperty*>& properties)
    : TChangeObjects(card)
{
    // Objects and properties are matched by position, so the counts must agree; two empty lists
    // pass and give an operation without records.
    if (objects.Count() != static_cast<int>(properties.size()))
        throw Exception("TSameChangeProperties.DrawObjList/PropList Size No Match");
    for (int i = 0; i < objects.Count(); ++i) {
        if (!objects[i] || !properties[static_cast<size_t>(i)])
            throw Exception("TSameChangeProperties.DrawObjList/PropList Size No Match");
        Records.push_back({objects[i], properties[static_cast<size_t>(i)]->Clone()});
    }
}

// Swaps as TChangeProperties does, but with one property for each object. An object without that
// class of property is skipped and sends no notification.
void TSameChangeProperties::Exchange(bool notify)
{
    for (TRecord& r : Records) {
        TObjProperty* own = GetPropertyByClassName(*r.Object, r.Property->ClassName());
        if (!own)
            continue;
        if (notify)
            r.Object->NotifyChanged();
        ExchangeProperty(*own, *r.Property);
        r.Property->ReleaseResources();
        if (notify)
            r.Object->NotifyChanged();
    }
    NotifyHandlesAndProperties(notify);
}

void TSameChangeProperties::Doit(bool notify)
{
    TChangeObjects::Doit(notify);
    Exchange(notify);
}

void TSameChangeProperties::Undoit(bool notify)
{
    TChangeObjects::Undoit(notify);
    Exchange(notify);
}

// --- background and replacement

void TSetBackImage::Exchange()
{
    // The current background is cloned before it is replaced. The clone then takes the place of
    // the one handed over, ready for the next call to put back.
    std::unique_ptr<TCardBackImage> current = TCardBackImage::CloneBackImage(*Card.Background);
    Card.SetBackImageObject(std::move(Background));
    Background = std::move(current);
    Card.NotifyCardChanged();
    Card.NotifyPropertiesChanged();
}

void TSetBackImage::Doit(bool notify)
{
    TCardObjOperation::Doit(notify);
    Exchange();
}

void TSetBackImage::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    Exchange();
}

TReplaceObjects::TReplaceObjects(TCardObject& card, std::vector<std::unique_ptr<TDrawObject>> objects)
    : TCardObjOperation(card), Objects(std::move(objects))
{
    std::set<const TDrawObject*> seen;
    for (const auto& o : Objects) {
        if (o && (card.Objects.Contains(o.get()) || !seen.insert(o.get()).second)) {
            // Give the caller's objects back to no one twice: release what the face owns.
            for (auto& x : Objects)
                if (x && card.Objects.Contains(x.get()))
                    x.release();
            throw Exception("TReplaceObjects.Create");
        }
    }
}

// Trades places index by index, up to the shorter of the two lists, so a second run restores the
// former objects. The unique_ptrs hold whichever objects are out of the face, which is why no
// destructor has to look at Done().
void TReplaceObjects::Exchange()
{
    Card.NotifyClearSelection();
    const int n = std::min(static_cast<int>(Objects.size()), Card.Objects.Count());
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<TDrawObject>& held = Objects[static_cast<size_t>(i)];
        // A null entry means that the object at this index stays.
        if (!held)
            continue;
        TDrawObject* old = Card.Objects[i];
        // Released before it enters the list, so that held is empty and can take over the old
        // object without freeing the new one.
        TDrawObject* incoming = held.release();
        Card.Objects.SetItem(i, incoming);
        held.reset(old);
        incoming->SetCard(&Card);
        incoming->NotifyChanged();
        Card.NotifySelectObject(incoming);
    }
    Card.NotifyPropertiesChanged();
}

void TReplaceObjects::Doit(bool notify)
{
    TCardObjOperation::Doit(notify);
    Exchange();
}

void TReplaceObjects::Undoit(bool notify)
{
    TCardObjOperation::Undoit(notify);
    Exchange();
}
