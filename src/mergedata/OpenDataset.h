#pragma once
// The handle a query setting's OpenDataset answers: a counted reference that keeps the
// opened table or query, and the temporary database it runs on when it owns one. The
// dataset goes first, then the database.

#include "mergedata/PutinDatabase.h"

class I_OpenDataset {
public:
    virtual TDataSet& GetDataSet() = 0;

protected:
    ~I_OpenDataset() = default;
};
using TOpenDatasetRef = TComponentRef<I_OpenDataset>;

class TOpenDataset : public TRefCountedComponent, public I_OpenDataset {
public:
    TOpenDataset();

    // Frees an owned database held before, keeps the new one when given, then asks the
    // database (the owned one when given) for the dataset.
    void Init(TPutinDatabase& database, std::unique_ptr<TPutinDatabase> owned);
    TPutinDatabase* OwnedDatabase() const { return m_ownedDatabase.get(); }

protected:
    virtual void MakeDataSet(TPutinDatabase& database) = 0;

private:
    std::unique_ptr<TPutinDatabase> m_ownedDatabase;
};

class TOpenTable : public TOpenDataset {
public:
    TDataSet& GetDataSet() override { return Table->GetDataSet(); }
    TPutinTableRef Table;

protected:
    void MakeDataSet(TPutinDatabase& database) override { Table = database.CreateTable(); }
};

class TOpenQuery : public TOpenDataset {
public:
    TDataSet& GetDataSet() override { return Query->GetDataSet(); }
    TPutinQueryRef Query;

protected:
    void MakeDataSet(TPutinDatabase& database) override { Query = database.CreateQuery(); }
};
