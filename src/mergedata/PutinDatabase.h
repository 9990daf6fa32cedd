#pragma once
// The connection of a merge binding: which kind of data source, where it is, and through
// which engine it is reached. Engines are subclasses registered by engine code (by the
// library's install function); a stored connection whose engine is not registered is kept as read, so
// that a design's binding is written back unchanged, and refuses to connect.

#include "mergedata/PutinTables.h"
#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <functional>
#include <memory>

class TSQLComposer;

enum TPutinDatabaseKind : uint8_t {
    dkAccess = 0,
    dkParadox = 1,
    dkDBase = 2,
    dkText = 3,
    dkExcel = 4,
    dkBdeAlias = 5,
    dkOdbcDataSource = 6,
    dkBtrieve = 7,
    dkFoxPro = 8,
    dkBdeSchema = 9,
    dkDataSheet = 10,
};
constexpr int kPutinDatabaseKindCount = 11;

enum TPutinEngineCode : uint8_t {
    ecBdeNative = 0,
    ecBdeOdbc = 1,
    ecBdeAlias = 2,
    ecBdeDsn = 3,
    ecDaoNative = 4,
    ecDataSheet = 5,
    ecTextEngine = 6,
    ecNotStored = 0xFF, // connections made at run time (the temporary copy)
};
constexpr int kPutinEngineCodeCount = 7;

struct TDatabaseInfo {
    const char* NameUtf8;
    const char* ODBCDriver;
    const char* FileFilterUtf8;
    TPutinEngineCode Engine;
};
const TDatabaseInfo& DatabaseInfo(int kind);

// Groups of field types for the query and merge-field code.
enum class TFieldCategory : uint8_t {
    Other = 0,
    Text = 1,
    Integer = 2,
    Real = 3,
    DateTime = 4,
    Boolean = 5,
    Memo = 6,
    Blob = 7,
};
// On the type number taken modulo 128.
TFieldCategory FieldCategory(int fieldType);

class TPutinDatabase {
public:
    explicit TPutinDatabase(TPutinEngineCode engineCode) : m_engineCode(engineCode) {}
    // Engines close in their own destructors (Close is theirs).
    virtual ~TPutinDatabase() = default;
    TPutinDatabase(const TPutinDatabase&) = delete;
    TPutinDatabase& operator=(const TPutinDatabase&) = delete;

    TPutinEngineCode EngineCode() const { return m_engineCode; }
    TStrings TableNames; // found at connection, sorted
    uint8_t Kind = dkAccess;
    AnsiString Path;
    AnsiString DriverName; // the ODBC route only
    // Asked for when connecting, never stored.
    AnsiString UserName;
    AnsiString Password;

    // Connects or disconnects only when the state differs. An engine this build lacks
    // refuses with "サポートされていないDBです".
    virtual void SetConnected(bool connected);
    virtual bool GetConnected() const { return false; }
    virtual AnsiString GetEngineName() const { return AnsiString(); }
    // Kind, path, user name and password; the ODBC route also its driver text.
    virtual void Assign(const TPutinDatabase& source);
    virtual void ReadTableNames() {}
    virtual void Open() { SetConnected(true); }
    virtual void Close() { SetConnected(false); }
    // The engine's datasets; an engine without them raises EAbstractError.
    virtual TPutinTableRef CreateTable();
    virtual TPutinQueryRef CreateQuery();
    // A new connection of the same engine with the same settings, not connected.
    std::unique_ptr<TPutinDatabase> Clone() const;
    virtual bool NeedsTemporaryTable() const { return false; }
    // The composer of the engine's SQL dialect, owned by the caller.
    virtual std::unique_ptr<TSQLComposer> getSQLComposer() const;
    virtual AnsiString GetSQLTableName(const AnsiString& table) const { return table; }
    bool IsListedTable(const AnsiString& table) const;

    // Raises EPutinDBException "TPutinDatabase.SaveToStream" for a connection that is not
    // stored (the temporary copy).
    void SaveToStream(TStream& stream) const;
    // A new, unconnected connection of the stored engine.
    static std::unique_ptr<TPutinDatabase> ClassLoadFromStream(TStream& stream);

    using TFactory = std::function<std::unique_ptr<TPutinDatabase>()>;
    // Answers the factory it replaces (none: the plain connection that refuses to open).
    static TFactory RegisterEngine(TPutinEngineCode code, TFactory factory);
    static std::unique_ptr<TPutinDatabase> CreateForEngine(TPutinEngineCode code);

protected:
    // For destructors: Close without letting an exception out.
    void CloseQuietly() noexcept;
    // Sorts TableNames; none raises EPutinDBException "データベース内にテーブルが一つもありません".
    void SortTableNames();

private:
    TPutinEngineCode m_engineCode;
};

// A connected database of the kind at the path, through the first of the kind's engines
// that connects; otherwise EPutinDBException "データベースをオープンできません\r" followed
// by the engines' messages.
std::unique_ptr<TPutinDatabase> OpenPutinDatabase(int kind, const AnsiString& path);
// The kind from an ODBC driver text (upper-cased): DBASE 2, TEXT 3, EXCEL 4, else 0.
int KindOfDriver(const AnsiString& driverName);
std::unique_ptr<TPutinDatabase> OpenPutinDatabaseByDriver(const AnsiString& driverName, const AnsiString& path);
