#pragma once
// The DAO database: one Access, Excel, dBASE, Paradox, Btrieve or FoxPro source, opened
// through the reader of its type (src/mergedata/dao). The readers ship with the program
// (those over outside libraries in its reader process), so the engine and its session are
// always there. Only reading is possible.

#include "mergedata/dao/DAOSource.h"

#include <memory>
#include <vector>

enum TDAODBType : uint8_t { dtAccess, dtDBase, dtParadox, dtBtrieve, dtFoxPro, dtExcel, dtText, dtODBC };

// The engine, started when the program starts: present whenever its readers are.
class TDAOSessionList {
public:
    TDAOSessionList();
    bool HasEngine() const { return m_engine; }

private:
    bool m_engine = false;
};

class TDAOSession {
public:
    explicit TDAOSession(const TDAOSessionList& engine) : m_workspace(engine.HasEngine()) {}
    // Raises EDatabaseError "DAOがインストールされていません" without a workspace.
    void CheckEngine() const;

private:
    bool m_workspace;
};

// The process-wide session, made by StartDAOSession (the library's install function).
void StartDAOSession();
const TDAOSession* DAOSession();

class TDAODataSet;

class TDAODatabase {
public:
    TDAODatabase() = default;
    // Disconnects, then detaches every attached dataset.
    ~TDAODatabase();
    TDAODatabase(const TDAODatabase&) = delete;
    TDAODatabase& operator=(const TDAODatabase&) = delete;

    // The first four change only while disconnected, else EDatabaseError
    // "ﾃﾞｰﾀﾍﾞｰｽが開かれているため、この操作は実行できません".
    const AnsiString& DBName() const { return m_dbName; }
    void SetDBName(const AnsiString& name);
    TDAODBType DBType() const { return m_dbType; }
    void SetDBType(TDAODBType type);
    bool Exclusive() const { return m_exclusive; }
    void SetExclusive(bool exclusive);
    bool Readonly() const { return m_readonly; }
    void SetReadonly(bool readonly);
    // Appended, in order and without separators, to the connect prefix.
    TStrings Params;

    bool Connected() const { return m_source != nullptr; }
    // Connecting checks the file (Access, Btrieve, Excel: "… - ファイルが存在しません") or the
    // folder ("… - ディレクトリが存在しません"), then opens it through its type's reader
    // ("… - データベースをオープンできません" when none reads it). Disconnecting closes the
    // attached datasets in order first.
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    // The connect string last tried: the prefix of the format found and the params.
    const AnsiString& ConnectString() const { return m_connectString; }

    // The tables that are no system objects, in the source's order.
    void GetTableNames(TStrings& names);
    bool HasTable(const AnsiString& name);
    // The connected source (EDatabaseError "Databaseが未接続です" when there is none).
    TDAOSource& Source();
    // Shows a reader's note on a table once while connected: a load opens its table more
    // than once.
    void TellOnce(const AnsiString& note);

private:
    friend class TDAODataSet;
    void Attach(TDAODataSet* dataSet);
    void Detach(TDAODataSet* dataSet);
    void CheckInactive() const;
    void Connect();

    AnsiString m_dbName;
    TDAODBType m_dbType = dtAccess;
    bool m_exclusive = false;
    bool m_readonly = true;
    AnsiString m_connectString;
    std::unique_ptr<TDAOSource> m_source;
    std::vector<TDAODataSet*> m_dataSets; // not owned
    std::vector<AnsiString> m_told;
};

// The connect prefixes of a type, oldest format first.
const TStrings& DAOConnectPrefixes(TDAODBType type);
