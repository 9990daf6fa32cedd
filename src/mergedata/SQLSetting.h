#pragma once
// Query settings of a merge binding: a table with conditions and sort keys (TEasySQL) or a
// SELECT statement of its own (TDirectSQL), each with the field list it was built against,
// and the opening of their datasets on a connection.

#include "mergedata/Constraint.h"
#include "mergedata/OpenDataset.h"
#include "platform/AnsiString.h"
#include "platform/DataSet.h"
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
    // The dataset's fields in order, without conditions.
    void LoadFromDataSet(const TDataSet& dataSet);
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
    // Raises EPutinInfoException for a source of another class.
    virtual void Assign(const TSQLSetting& source) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    // What no longer matches the database, as the text shown to the user; empty when all
    // holds. With repair the setting is fitted to the database.
    virtual AnsiString CheckStructure(TPutinDatabase& database, bool repair);
    // The setting's rows, open. listFields names the fields instead of "*".
    virtual TOpenDatasetRef OpenDataset(TPutinDatabase& database, bool listFields) = 0;
    virtual void RebuildFieldList(TDataSet& dataSet) = 0;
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
    void Assign(const TSQLSetting& source) override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream) override;
    AnsiString CheckStructure(TPutinDatabase& database, bool repair) override;
    // The table itself without conditions and sort keys, else a composed query (on the
    // temporary copy when the connection needs one).
    TOpenDatasetRef OpenDataset(TPutinDatabase& database, bool listFields) override;
    // Names and types of the dataset's field definitions; sort keys stay.
    void RebuildFieldList(TDataSet& dataSet) override;

    // Names the table and takes its fields; false when it opens neither as a table nor,
    // for a listed table, as "SELECT * FROM" it (failure: as OpenWholeTable's).
    bool BindTable(TPutinDatabase& database, const AnsiString& table, AnsiString* failure = nullptr);

private:
    TOpenDatasetRef OpenComposedQuery(TPutinDatabase& database, bool listFields) const;
};

class TDirectSQL : public TSQLSetting {
public:
    TDirectSQL() = default;
    TDirectSQL(const TDirectSQL& other);

    TStrings SQLText;
    std::unique_ptr<TFieldList> FieldList; // made on first need

    std::unique_ptr<TSQLSetting> Clone() const override { return std::make_unique<TDirectSQL>(*this); }
    const TFieldList& GetFieldList() const override;
    void Assign(const TSQLSetting& source) override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream) override;
    // The statement runs only when it is one SELECT and nothing else ("何も入力されて
    // いません", "最初の語句はSELECTでなければいけません", "SQL文は一つのSELECT文で
    // なければいけません").
    TOpenDatasetRef OpenDataset(TPutinDatabase& database, bool listFields) override;
    // Names and types of the dataset's fields.
    void RebuildFieldList(TDataSet& dataSet) override;
};

// The table as itself, open; what opening raises passes.
TOpenDatasetRef OpenTable(TPutinDatabase& database, const AnsiString& table);
// The table opened whole: as itself, or for a listed table through "SELECT * FROM" it
// (never for the data sheet). None when neither opens; failure then takes the reader's
// message for a listed table, the reason the user reads.
TOpenDatasetRef OpenWholeTable(TPutinDatabase& database, const AnsiString& table, AnsiString* failure = nullptr);
// "テーブル「table」を開けません", and the reason on a line of its own.
AnsiString TableOpenFailureText(const AnsiString& table, const AnsiString& reason);
