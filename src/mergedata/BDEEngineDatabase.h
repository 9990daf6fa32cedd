#pragma once
// The connections of engine codes 0-3, kept in designs from the BDE's time: an Access file
// or a folder of tables (native), a file through a passing ODBC data source, a named alias,
// and an ODBC data source. Files open through the file readers, data sources through the
// ODBC driver manager. Connecting retries once with a user name and password asked for when
// the source refuses without them; they are kept in memory only.

#include "mergedata/PutinDatabase.h"

#include <memory>
#include <vector>

class Exception;
class TOdbcConnection;

class TBDEEngineDatabase : public TPutinDatabase {
public:
    explicit TBDEEngineDatabase(TPutinEngineCode code);
    ~TBDEEngineDatabase() override;

    // "R&M" and a number no other living connection has.
    const AnsiString& GetConnectionName() const { return m_connectionName; }

    // Connecting tries until connected: a refusal for want of a password asks for one once
    // (AskPassword), any other failure closes and passes on.
    void SetConnected(bool connected) override;
    bool GetConnected() const override { return m_odbc || m_files; }
    // Tables and views, sorted; none raises EPutinDBException
    // "データベース内にテーブルが一つもありません".
    void ReadTableNames() override;
    TPutinTableRef CreateTable() override;
    TPutinQueryRef CreateQuery() override;
    // Text, Excel and schema-text sources.
    bool NeedsTemporaryTable() const override;
    // In the connected source's quoting.
    std::unique_ptr<TSQLComposer> getSQLComposer() const override;

    // Whether to try again after the failure: a password refusal while no user name and no
    // password were given, and the login dialog answered OK.
    bool AskPassword(const Exception& error);

protected:
    // One attempt, through ConnectDataSource or ConnectFiles.
    virtual void ConnectOnce() = 0;
    // The listed data source of that name, with the user name and password.
    void ConnectDataSource(const AnsiString& name);
    // The file readers' connection of the kind at the path.
    void ConnectFiles(uint8_t kind, const AnsiString& path);

private:
    void Disconnect() noexcept;

    AnsiString m_connectionName;
    std::unique_ptr<TOdbcConnection> m_odbc;
    char m_quote = '"';
    std::unique_ptr<TPutinDatabase> m_files;
};

// Fails with EPutinDBException path + "は存在しません" or path + "はディレクトリです".
void CheckFile(const AnsiString& path);
// Fails with path + "は存在しません" or path + "はディレクトリではありません".
void CheckFolder(const AnsiString& path);
// The folder's entries ending in the extension (any case), sorted; none raises
// EPutinDBException "データベース内にテーブルが一つもありません".
TStrings ListFileTables(const AnsiString& folder, const char* extension);

// Engine 0: Access files (kind 0), Paradox (1), dBASE (2) and schema-text (9) folders.
class TBDENativeDatabase : public TBDEEngineDatabase {
public:
    TBDENativeDatabase() : TBDEEngineDatabase(ecBdeNative) {}

protected:
    void ConnectOnce() override;
};

// Engine 1: a file of kinds 0-4; the driver text is only kept.
class TBDEODBCDatabase : public TBDEEngineDatabase {
public:
    TBDEODBCDatabase() : TBDEEngineDatabase(ecBdeOdbc) {}

protected:
    void ConnectOnce() override;
};

// Engine 2: an alias of the settings (key BDEAlias\<name>: "Kind", "Path"); an alias not
// there is tried as a data-source name.
class TBDEAliasDatabase : public TBDEEngineDatabase {
public:
    TBDEAliasDatabase() : TBDEEngineDatabase(ecBdeAlias) {}

    // The settings key of the aliases.
    static AnsiString AliasKey();

protected:
    void ConnectOnce() override;
};

// Engine 3: an ODBC data source by its exact name.
class TBDEDSNDatabase : public TBDEEngineDatabase {
public:
    TBDEDSNDatabase() : TBDEEngineDatabase(ecBdeDsn) {}

protected:
    void ConnectOnce() override;
};
