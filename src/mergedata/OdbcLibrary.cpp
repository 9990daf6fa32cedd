/*
 * Loads an ODBC driver manager at run time and fills a table of function pointers from it.
 * LoadOdbcLibrary makes one library object on first use and hands out its table from then on; the
 * table is usable only while that object lives. Loading is all or nothing, as a single missing
 * entry point fails the constructor.
 */
#include "mergedata/OdbcLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

template <class T>
bool Take(void* handle, const char* name, T& entry)
{
    // T is the type of the field passed in, so the cast follows the declaration in TOdbcCalls.
    entry = reinterpret_cast<T>(dlsym(handle, name));
    return entry != nullptr;
}

bool TakeAll(void* handle, TOdbcCalls& c)
{
    return Take(handle, "SQLAllocEnv", c.AllocEnv) && Take(handle, "SQLFreeEnv", c.FreeEnv) &&
           Take(handle, "SQLDriversW", c.Drivers) && Take(handle, "SQLDataSources", c.DataSources) &&
           Take(handle, "SQLAllocHandle", c.AllocHandle) && Take(handle, "SQLFreeHandle", c.FreeHandle) &&
           Take(handle, "SQLSetEnvAttr", c.SetEnvAttr) && Take(handle, "SQLSetConnectAttrW", c.SetConnectAttr) &&
           Take(handle, "SQLDriverConnect", c.DriverConnect) && Take(handle, "SQLDisconnect", c.Disconnect) &&
           Take(handle, "SQLGetDiagRecW", c.GetDiagRec) && Take(handle, "SQLGetInfoW", c.GetInfo) &&
           Take(handle, "SQLTablesW", c.Tables) && Take(handle, "SQLPrepareW", c.Prepare) &&
           Take(handle, "SQLNumParams", c.NumParams) && Take(handle, "SQLBindParameter", c.BindParameter) &&
           Take(handle, "SQLExecute", c.Execute) && Take(handle, "SQLNumResultCols", c.NumResultCols) &&
           Take(handle, "SQLDescribeColW", c.DescribeCol) && Take(handle, "SQLFetch", c.Fetch) &&
           Take(handle, "SQLGetData", c.GetData);
}

} // namespace

TOdbcLibrary::TOdbcLibrary(const char* fileName)
{
    // RTLD_NOW resolves symbols here, so a library with unresolved ones fails at opening and not
    // in a later call.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle || !TakeAll(m_handle, m_calls)) {
        // The destructor will not run after this throw, so an opened handle is closed here.
        if (m_handle)
            dlclose(m_handle);
        throw EODBCException(std::string(fileName) + Sjis("が見つかりません"));
    }
}

TOdbcLibrary::~TOdbcLibrary()
{
    dlclose(m_handle);
}

const TOdbcCalls& LoadOdbcLibrary()
{
    // Never closed: the drivers it loaded may still run code when the program ends.
    static TOdbcLibrary* library = nullptr;
    // Remembers the first failure: later calls raise the same text without trying to open the
    // library again.
    static AnsiString failure;
    if (!library) {
        if (!failure.empty())
            throw EODBCException(failure);
        try {
            library = new TOdbcLibrary("libodbc.so.2");
        } catch (const EODBCException& e) {
            failure = e.Message();
            throw;
        }
    }
    return library->Calls();
}
