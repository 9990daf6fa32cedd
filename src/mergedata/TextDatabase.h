#pragma once
// A folder of text files as a database: every .TXT or .CSV file in it is a table. The
// connection lists the tables and closes the datasets attached to it; a text dataset may
// sort its lines on open; a text table names its file by its table name within the folder,
// and only a name the folder lists opens, so that no table reaches outside its folder.

#include "mergedata/CSVTable.h"

#include <vector>

class TTextDataSet;

class TTextDatabase {
public:
    TTextDatabase() = default;
    // Disconnects and unlinks every attached dataset (the datasets stay).
    ~TTextDatabase();
    TTextDatabase(const TTextDatabase&) = delete;
    TTextDatabase& operator=(const TTextDatabase&) = delete;

    const AnsiString& DBPath() const { return m_dbPath; }
    void SetDBPath(const AnsiString& path) { m_dbPath = path; }

    bool Connected() const { return m_connected; }
    // Connecting checks that the folder exists (else EDatabaseError "<folder> - ディレクトリが
    // 存在しません"); disconnecting closes every attached dataset in order.
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // The names (without folder) of the folder's files whose extension, upper-cased, is
    // ".TXT" or ".CSV", in the order the file system gives them, as model paths: every name
    // the folder holds, byte for byte.
    void GetTableNames(TStrings& names) const;
    bool HasTable(const AnsiString& name) const;

private:
    friend class TTextDataSet;
    void Attach(TTextDataSet* dataSet);
    void Detach(TTextDataSet* dataSet);

    AnsiString m_dbPath;
    bool m_connected = false;
    std::vector<TTextDataSet*> m_dataSets; // not owned
};

struct TTextSortKey {
    AnsiString FieldName;
    bool Descending = false;
};

class TTextDataSet : public TCSVTable {
public:
    TTextDataSet() = default;
    // Closes and leaves its connection.
    ~TTextDataSet() override;

    TTextDatabase* Database() const { return m_database; }
    // Only while closed.
    void SetDatabase(TTextDatabase* database);

    // Earlier keys are major. A name the file lacks fails the open with "項目「…」が見つかりません".
    std::vector<TTextSortKey>& SortKeys() { return m_sortKeys; }

protected:
    void InternalOpen() override;

private:
    friend class TTextDatabase;
    TTextDatabase* m_database = nullptr;
    std::vector<TTextSortKey> m_sortKeys;
};

class TTextTable : public TTextDataSet {
public:
    // The file of that name in the connection's folder.
    void SetTableName(const AnsiString& name);
    // The file-name part of the file.
    AnsiString TableName() const { return FileNamePart(Filename()); }

protected:
    // A file that is not one of the folder's listed tables raises EDatabaseError "テーブル
    // 「…」がありません".
    void InternalOpen() override;
};
