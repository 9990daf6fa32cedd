/*
 * Takes over an optional owned database, then lets the subclass make its dataset on it.
 */
#include "mergedata/OpenDataset.h"

TOpenDataset::TOpenDataset()
{
    CreateComponentUnknown(this, true);
}

void TOpenDataset::Init(TPutinDatabase& database, std::unique_ptr<TPutinDatabase> owned)
{
    m_ownedDatabase = std::move(owned);
    MakeDataSet(m_ownedDatabase ? *m_ownedDatabase : database);
}
