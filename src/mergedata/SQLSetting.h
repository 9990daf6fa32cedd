#pragma once
// Query settings of a merge binding: a table with conditions and sort keys (TEasySQL) or a
// SELECT statement of its own (TDirectSQL), each with the field list it was built against.

#include "mergedata/Constraint.h"
#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <memory>
#include <vector>

class TFieldList {
public:
    TFieldList() = default;
    TFieldList(const TFieldList& other) { Assign(other); }
    TFieldList& operator=(const TFieldList& other);

    void Clear() { m_items.clear(); }
    void Add(const AnsiString& name, uint8_t fieldType, std::unique_ptr<TConstraint> constraint);
    int Count() const { return static_cast<int>(m_items.size()); }
    const AnsiString& GetFieldName(int i) const { return m_items.at(static_cast<size_t>(i)).Name; }
    uint8_t GetFieldType(int i) const { return m_items.at(static_cast<size_t>(i)).FieldType; }
    TConstraint* GetConstraint(int i) const { return m_items.at(static_cast<size_t>(i)).Constraint.get(); }
    void SetConstraint(int i, std::unique_ptr<TConstraint> constraint);
    bool HasNoConstraints() const;
    // Letter case ignored.
    int IndexOfName(const AnsiString& name) const;
    void Assign(const TFieldList& other);
    TStrings GetNames() const;

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

private:
    struct TItem {
        AnsiString Name;
        uint8_t FieldType = 0;
        std::unique_ptr<TConstraint> Constraint;
    };
    std::vector<TItem> m_items;
};

class TSQLSetting {
public:
    virtual ~TSQLSetting() = default;
    virtual std::unique_ptr<TSQLSetting> Clone() const = 0;
    virtual const TFieldList& GetFieldList() const = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
};

class TEasySQL : public TSQLSetting {
public:
    struct TSortKey {
        AnsiString FieldName;
        bool Descending = false;
        friend bool operator==(const TSortKey&, const TSortKey&) = default;
    };

    AnsiString TableName;
    TFieldList FieldList;
    std::vector<TSortKey> SortKeys;

    std::unique_ptr<TSQLSetting> Clone() const override { return std::make_unique<TEasySQL>(*this); }
    const TFieldList& GetFieldList() const override { return FieldList; }
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream) override;
};

class TDirectSQL : public TSQLSetting {
public:
    TDirectSQL() = default;
    TDirectSQL(const TDirectSQL& other);

    TStrings SQLText;
    std::unique_ptr<TFieldList> FieldList; // made on first need

    std::unique_ptr<TSQLSetting> Clone() const override { return std::make_unique<TDirectSQL>(*this); }
    const TFieldList& GetFieldList() const override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream) override;
};
