#pragma once
// The connection of a merge binding: which kind of data source, where it is, and through
// which engine it is reached. The engines themselves register their classes by engine
// code; a stored connection whose engine is not registered is kept as read, so that a
// design's binding is written back unchanged.

#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <functional>
#include <memory>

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
};
constexpr int kPutinEngineCodeCount = 7;

struct TDatabaseInfo {
    const char* NameUtf8;
    const char* ODBCDriver;
    const char* FileFilterUtf8;
    TPutinEngineCode Engine;
};
const TDatabaseInfo& DatabaseInfo(int kind);

class TPutinDatabase {
public:
    explicit TPutinDatabase(TPutinEngineCode engineCode) : m_engineCode(engineCode) {}
    virtual ~TPutinDatabase() = default;

    TPutinEngineCode EngineCode() const { return m_engineCode; }
    uint8_t Kind = dkAccess;
    AnsiString Path;
    AnsiString DriverName; // the ODBC route only
    // Asked for when connecting, never stored.
    AnsiString UserName;
    AnsiString Password;

    virtual std::unique_ptr<TPutinDatabase> Clone() const;

    void SaveToStream(TStream& stream) const;
    // A new, unconnected connection of the stored engine.
    static std::unique_ptr<TPutinDatabase> ClassLoadFromStream(TStream& stream);

    using TFactory = std::function<std::unique_ptr<TPutinDatabase>()>;
    static void RegisterEngine(TPutinEngineCode code, TFactory factory);
    static std::unique_ptr<TPutinDatabase> CreateForEngine(TPutinEngineCode code);

private:
    TPutinEngineCode m_engineCode;
};
