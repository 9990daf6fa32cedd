#pragma once
// A folder of table files as one database (dBASE, FoxPro, Paradox): every file with the
// format's extension is a table named by its file name without the extension. Only a listed
// name opens, so no table reaches outside its folder. Table names are model paths: a file
// named beyond Shift-JIS is a table too.

#include "mergedata/dao/DAOSource.h"

#include <QString>

class TTableFolderSource : public TDAOSource {
public:
    TTableFolderSource(const AnsiString& folder, QString extension);

    std::vector<TDAOTableDef> TableDefs() override;
    std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) override;

protected:
    // The table in the file; sibling finds a file of the same base name with another
    // extension (letter case ignored), empty when there is none.
    virtual std::unique_ptr<TDAOTableReader> OpenFile(const QString& path, const AnsiString& name) = 0;
    QString Sibling(const QString& path, const QString& extension) const;

private:
    // File name by table name, for the listed tables.
    std::vector<std::pair<AnsiString, QString>> ListFiles() const;

    QString m_folder;
    QString m_extension; // upper-cased, with its dot
};

// Folders of dBASE and FoxPro tables (.DBF with .DBT or .FPT memos) and of Paradox tables
// (.DB with .MB blobs).
std::unique_ptr<TDAOSource> OpenDBFFolder(const AnsiString& folder);
std::unique_ptr<TDAOSource> OpenParadoxFolder(const AnsiString& folder);
