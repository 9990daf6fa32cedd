#pragma once
// The undoable operations on a label face. A face builds one through its editing operations
// and hands it to its history, which performs it at once. Every operation checks its
// arguments before it changes anything, so a refused operation leaves the face as it was.
//
// Ownership follows the done state: an operation owns the objects that are out of the face
// because of it, and frees them when it is freed.

#include "document/CardObject.h"
#include "document/DrawGroup.h"
#include "foundation/Performer.h"

#include <memory>
#include <vector>

RM_DECLARE_EXCEPTION(EOperateException, Exception);

class TCardObjOperation : public TObjOperation {
public:
    explicit TCardObjOperation(TCardObject& card) : Card(card) {}
    TCardObject& Card;

protected:
    void NotifyHandlesAndProperties(bool notify);
};

class TAddOperation : public TCardObjOperation {
public:
    // Raises Exception "TAddOperation.Create" for a none entry, an object twice or one that
    // is already in the face.
    TAddOperation(TCardObject& card, std::vector<std::unique_ptr<TDrawObject>> objects);
    ~TAddOperation() override;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    std::vector<TDrawObject*> Objects;
};

class TMoveOperation : public TCardObjOperation {
public:
    TMoveOperation(TCardObject& card, const TDrawObjList& list, const TPoint& delta, bool merge);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;
    // Raises Exception "TMoveOperation.ExtendMove&" when not done.
    void ExtendMove(const TPoint& delta);

    // The unlocked objects of the list.
    TDrawObjList Objects;
    TPoint Delta;
    bool Merge = false;

private:
    void MoveAll(const TPoint& delta);
};

// Objects with their indexes in the face, smallest index first.
class TObjOrdMemory : public TCardObjOperation {
public:
    // Raises Exception "TObjOrdMemory.Create" for an empty list, an object twice or one that
    // is not in the face.
    TObjOrdMemory(TCardObject& card, const TDrawObjList& list);

    struct TPair {
        TDrawObject* Object;
        int Index;
    };
    std::vector<TPair> Pairs;

protected:
    void RemoveAll();
    void RestoreAll();
    void SelectAll();
    int SmallestCurrentIndex() const;
};

class TUpDownOperation : public TObjOrdMemory {
public:
    using TObjOrdMemory::TObjOrdMemory;
    void Undoit(bool notify) override;

protected:
    void InsertFrom(int first);
    void NotifyAll();
};

// One step toward the front (index 0).
class TUpOperation : public TUpDownOperation {
public:
    using TUpDownOperation::TUpDownOperation;
    void Doit(bool notify) override;
};

// One step toward the back.
class TDownOperation : public TUpDownOperation {
public:
    using TUpDownOperation::TUpDownOperation;
    void Doit(bool notify) override;
};

class TMustUpOperation : public TUpDownOperation {
public:
    using TUpDownOperation::TUpDownOperation;
    void Doit(bool notify) override;
};

class TMustDownOperation : public TUpDownOperation {
public:
    using TUpDownOperation::TUpDownOperation;
    void Doit(bool notify) override;
};

class TGroupOperation : public TObjOrdMemory {
public:
    // Asks whether the group stays locked when only some of the objects are.
    TGroupOperation(TCardObject& card, const TDrawObjList& list);
    ~TGroupOperation() override;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    TDrawGroup* Group = nullptr;
    bool Locked = false;
};

class TUnGroupOperation : public TCardObjOperation {
public:
    // Raises Exception "TUnGroupOperation.Create" for a group that is not in the face.
    TUnGroupOperation(TCardObject& card, TDrawGroup* group);
    ~TUnGroupOperation() override;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    TDrawGroup* Group;

private:
    int m_index = 0;
};

class TDeleteOperation : public TObjOrdMemory {
public:
    using TObjOrdMemory::TObjOrdMemory;
    ~TDeleteOperation() override;
    void Doit(bool notify) override;
    void Undoit(bool notify) override;
};

// Base of the operations that keep one record per object.
class TChangeObjects : public TCardObjOperation {
public:
    using TCardObjOperation::TCardObjOperation;
};

class TArrangeObjects : public TChangeObjects {
public:
    // Deltas are computed here; a kind outside the enumeration or an empty list raises
    // Exception "TArrangeObjects.Create".
    TArrangeObjects(TCardObject& card, const TDrawObjList& list, TArrangeKind kind);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    struct TRecord {
        TDrawObject* Object;
        int32_t Delta;
        int32_t Start;
        int32_t End;
    };
    std::vector<TRecord> Records;
    TArrangeKind Kind;

private:
    bool MovesHorizontally() const;
    void Distribute(int64_t span, int64_t extentSum);
    void MoveAll(bool notify, int sign);
};

class TChangeOneProperty : public TChangeObjects {
public:
    // An unknown field name raises "TObjProperty.GetFieldNumber" here.
    TChangeOneProperty(TCardObject& card, const TDrawObjList& list, const TObjProperty& templ,
                       const std::vector<AnsiString>& fields);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    std::unique_ptr<TObjProperty> Template;
    std::vector<int> Fields;
    struct TRecord {
        TDrawObject* Object;
        std::unique_ptr<TObjProperty> Saved;
    };
    std::vector<TRecord> Records;
};

// Exchanges whole property objects of one object.
class TChangeProperties : public TCardObjOperation {
public:
    // An empty list or a none entry raises Exception "TChangeProperties.Create".
    TChangeProperties(TCardObject& card, TDrawObject* object, const std::vector<const TObjProperty*>& properties);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    TDrawObject* Object;
    std::vector<std::unique_ptr<TObjProperty>> Properties;

private:
    void Exchange(bool notify);
};

// Gives each of several objects its own new property object.
class TSameChangeProperties : public TChangeObjects {
public:
    TSameChangeProperties(TCardObject& card, const TDrawObjList& objects,
                          const std::vector<const TObjProperty*>& properties);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    struct TRecord {
        TDrawObject* Object;
        std::unique_ptr<TObjProperty> Property;
    };
    std::vector<TRecord> Records;

private:
    void Exchange(bool notify);
};

class TSetBackImage : public TCardObjOperation {
public:
    TSetBackImage(TCardObject& card, std::unique_ptr<TCardBackImage> background)
        : TCardObjOperation(card), Background(std::move(background)) {}
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    std::unique_ptr<TCardBackImage> Background;

private:
    void Exchange();
};

class TReplaceObjects : public TCardObjOperation {
public:
    // Raises Exception "TReplaceObjects.Create" for an entry that is already in the face.
    TReplaceObjects(TCardObject& card, std::vector<std::unique_ptr<TDrawObject>> objects);
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

    std::vector<std::unique_ptr<TDrawObject>> Objects;

private:
    void Exchange();
};

// Exchanges the contents of two properties of one class (through a temporary instance).
void ExchangeProperty(TObjProperty& a, TObjProperty& b);
