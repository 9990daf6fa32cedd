#pragma once
// The ODBC driver manager (unixODBC), opened when a connection first needs it, so that the
// program starts and every other data source works on a machine without it. Texts cross as
// UTF-16 through the wide-character calls, but for the data sources' names: the driver
// manager finds a data source by the bytes of its configuration files (UTF-8) before any
// driver is loaded, and gives their names byte by byte, so those calls take narrow texts.

#include "platform/Exceptions.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

RM_DECLARE_EXCEPTION(EODBCException, Exception);

struct TOdbcCalls {
    decltype(&::SQLAllocEnv) AllocEnv = nullptr;
    decltype(&::SQLFreeEnv) FreeEnv = nullptr;
    decltype(&::SQLDriversW) Drivers = nullptr; // taken, never called
    decltype(&::SQLDataSources) DataSources = nullptr;
    decltype(&::SQLAllocHandle) AllocHandle = nullptr;
    decltype(&::SQLFreeHandle) FreeHandle = nullptr;
    decltype(&::SQLSetEnvAttr) SetEnvAttr = nullptr;
    decltype(&::SQLSetConnectAttrW) SetConnectAttr = nullptr;
    decltype(&::SQLDriverConnect) DriverConnect = nullptr;
    decltype(&::SQLDisconnect) Disconnect = nullptr;
    decltype(&::SQLGetDiagRecW) GetDiagRec = nullptr;
    decltype(&::SQLGetInfoW) GetInfo = nullptr;
    decltype(&::SQLTablesW) Tables = nullptr;
    decltype(&::SQLPrepareW) Prepare = nullptr;
    decltype(&::SQLNumParams) NumParams = nullptr;
    decltype(&::SQLBindParameter) BindParameter = nullptr;
    decltype(&::SQLExecute) Execute = nullptr;
    decltype(&::SQLNumResultCols) NumResultCols = nullptr;
    decltype(&::SQLDescribeColW) DescribeCol = nullptr;
    decltype(&::SQLFetch) Fetch = nullptr;
    decltype(&::SQLGetData) GetData = nullptr;
};

// One opened driver manager; it stays loaded while the object lives.
class TOdbcLibrary {
public:
    // Raises EODBCException fileName + "が見つかりません" when the library cannot be opened
    // or lacks one of the calls.
    explicit TOdbcLibrary(const char* fileName);
    ~TOdbcLibrary();
    TOdbcLibrary(const TOdbcLibrary&) = delete;
    TOdbcLibrary& operator=(const TOdbcLibrary&) = delete;

    const TOdbcCalls& Calls() const { return m_calls; }

private:
    void* m_handle = nullptr;
    TOdbcCalls m_calls;
};

// The program's driver manager, libodbc.so.2, opened on the first call; the first failure
// is raised again by every later call.
const TOdbcCalls& LoadOdbcLibrary();
