/*
 * Opens a database by one of four routes and serves tables, queries and SQL composing from the
 * connection that results: an ODBC connection in m_odbc, or a file reader's database in m_files.
 * SetConnected(true) calls the subclass's ConnectOnce, which ends in ConnectDataSource or
 * ConnectFiles, and then ReadTableNames. A successful attempt fills one of the two pointers, and
 * the other methods go by which one is set, so an attempt has to start with both empty. The free
 * functions in the middle check paths and list table files for the native route.
 */
#include "mergedata/BDEEngineDatabase.h"

#include "foundation/LBLEnviron.h"
#include "mergedata/DatabaseLogin.h"
#include "mergedata/OdbcConnection.h"
#include "mergedata/OdbcDataSets.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/SQLComposer.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {

AnsiString NewConnectionName()
{
    // Atomic, so that connections created on different threads at the same time still get
    // different numbers; the first name is "R&M1".
    static std::atomic<unsigned> counter{0};
    return "R&M" + std::to_string(++counter);
}

[[noreturn]] void Unsupported()
{
    throw EPutinDBException(Sjis("サポートされていないDBです"));
}

} // namespace

TBDEEngineDatabase::TBDEEngineDatabase(TPutinEngineCode code)
    : TPutinDatabase(code), m_connectionName(NewConnectionName())
{
}

TBDEEngineDatabase::~TBDEEngineDatabase()
{
    Disconnect();
}

void TBDEEngineDatabase::SetConnected(bool connected)
{
    if (connected == GetConnected())
        return;
    if (!connected) {
        Disconnect();
        return;
    }
    for (;;) {
        try {
            // Reading the table names belongs to the attempt: when it throws, the connection just
            // opened is closed again and the object does not stay half connected.
            ConnectOnce();
            ReadTableNames();
            return;
        } catch (const Exception& e) {
            // Closes first, so that the next round starts without a connection. A refusal that
            // comes once a user name or password is filled in is passed on, because AskPassword
            // declines when either is present.
            Disconnect();
            if (!AskPassword(e))
                throw;
        }
    }
}

void TBDEEngineDatabase::Disconnect() noexcept
{
    m_odbc.reset();
    m_files.reset();
}

bool TBDEEngineDatabase::AskPassword(const Exception& error)
{
    const auto* odbcError = dynamic_cast<const EOdbcError*>(&error);
    if (!odbcError || !IsPasswordFailure(odbcError->Diagnostics()))
        return false;
    if (!UserName.empty() || !Password.empty())
        return false;
    return AskDatabaseLogin(Path, UserName, Password);
}

void TBDEEngineDatabase::ConnectDataSource(const AnsiString& name)
{
    // Exactly this name, before any connection string is made.
    const AnsiString driver = FindDSNDriver(name);
    const QString password = SjisToQString(Password);
    const QString text = OdbcConnectionString({{"DSN", ModelPathToQString(name)},
                                               {"UID", SjisToQString(UserName)},
                                               {"PWD", password, true}}) +
                         ReadOnlyConnectionKeys(driver);
    // Kept in a local until the connect and the quote query have both succeeded: a throw before
    // the last line leaves m_odbc empty, so GetConnected stays false.
    auto connection = std::make_unique<TOdbcConnection>();
    connection->Connect(text, password);
    m_quote = connection->IdentifierQuote();
    m_odbc = std::move(connection);
}

void TBDEEngineDatabase::ConnectFiles(uint8_t kind, const AnsiString& path)
{
    // The kind's table entry picks the reader. An entry with an engine other than these two raises
    // EPutinDBException before anything is created, and m_files is set only after Open has
    // succeeded.
    const TPutinEngineCode engine = DatabaseInfo(kind).Engine;
    if (engine != ecDaoNative && engine != ecTextEngine)
        Unsupported();
    auto files = CreateForEngine(engine);
    files->Kind = kind;
    files->Path = path;
    files->Open();
    m_files = std::move(files);
}

void TBDEEngineDatabase::ReadTableNames()
{
    if (m_odbc)
        TableNames = m_odbc->TableNames();
    else if (m_files)
        TableNames = m_files->TableNames;
    SortTableNames();
}

TPutinTableRef TBDEEngineDatabase::CreateTable()
{
    if (m_files)
        return m_files->CreateTable();
    if (!m_odbc)
        throw EDatabaseError(Sjis("Databaseが未接続です"));
    return AdoptComponent<I_PutinTable>(std::make_unique<TOdbcTable>(*m_odbc, *this));
}

TPutinQueryRef TBDEEngineDatabase::CreateQuery()
{
    if (m_files)
        return m_files->CreateQuery();
    if (!m_odbc)
        throw EDatabaseError(Sjis("Databaseが未接続です"));
    return AdoptComponent<I_PutinQuery>(std::make_unique<TOdbcQuery>(*m_odbc));
}

bool TBDEEngineDatabase::NeedsTemporaryTable() const
{
    return Kind == dkText || Kind == dkExcel || Kind == dkBdeSchema;
}

std::unique_ptr<TSQLComposer> TBDEEngineDatabase::getSQLComposer() const
{
    // File sources run queries in their readers' dialect.
    if (m_files)
        return m_files->getSQLComposer();
    auto composer = std::make_unique<TSQLComposer>();
    // A quote character other than '[' gives double quotes, which is also what m_quote starts
    // with.
    composer->QuoteStyle = m_quote == '[' ? TQuoteStyle::Brackets : TQuoteStyle::DoubleQuotes;
    return composer;
}

// --- checks of engine 0

void CheckFile(const AnsiString& path)
{
    const QFileInfo info(ModelPathToQString(path));
    if (!info.exists())
        throw EPutinDBException(path + Sjis("は存在しません"));
    if (info.isDir())
        throw EPutinDBException(path + Sjis("はディレクトリです"));
}

void CheckFolder(const AnsiString& path)
{
    const QFileInfo info(ModelPathToQString(path));
    if (!info.exists())
        throw EPutinDBException(path + Sjis("は存在しません"));
    if (!info.isDir())
        throw EPutinDBException(path + Sjis("はディレクトリではありません"));
}

TStrings ListFileTables(const AnsiString& folder, const char* extension)
{
    const QString wanted = QLatin1String(extension);
    // Folders, hidden and system entries are listed too, so an entry counts by its name alone.
    const QStringList entries =
        QDir(ModelPathToQString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    TStrings names;
    // The size test leaves out an entry that is nothing but the extension. With ".DB" wanted,
    // "a.db" is taken and "a.DBF" is not.
    for (const QString& entry : entries)
        if (entry.size() > wanted.size() && entry.endsWith(wanted, Qt::CaseInsensitive))
            names.push_back(PathToModel(entry));
    // QDir ordered the Qt strings; this puts the converted names in AnsiString's own order.
    std::sort(names.begin(), names.end());
    if (names.empty())
        throw EPutinDBException(Sjis("データベース内にテーブルが一つもありません"));
    return names;
}

// --- the four engines

void TBDENativeDatabase::ConnectOnce()
{
    switch (Kind) {
    case dkAccess:
        CheckFile(Path);
        break;
    case dkParadox:
    case dkDBase:
    case dkBdeSchema:
        CheckFolder(Path);
        // Raises when the folder holds no matching entry, so such a folder fails before a reader
        // is opened. After a successful connect, ReadTableNames replaces this list with the
        // reader's.
        TableNames = ListFileTables(Path, Kind == dkParadox ? ".DB" : Kind == dkDBase ? ".DBF" : ".TXT");
        break;
    default:
        Unsupported();
    }
    // Placed after the folder checks, so that a missing or empty folder is reported as such first.
    if (Kind == dkBdeSchema)
        Unsupported(); // the schema files' layout is not known here
    ConnectFiles(Kind, Path);
}

void TBDEODBCDatabase::ConnectOnce()
{
    if (Kind > dkExcel)
        Unsupported();
    ConnectFiles(Kind, Path);
}

AnsiString TBDEAliasDatabase::AliasKey()
{
    return LBLBaseKey() + "\\BDEAlias";
}

void TBDEAliasDatabase::ConnectOnce()
{
    TRegistry registry;
    if (!registry.OpenKey(AliasKey() + "\\" + Path, false)) {
        ConnectDataSource(Path);
        return;
    }
    // A missing "Kind" becomes -1 and fails the range test below. That test has to come before the
    // cast to uint8_t, which would turn 256 into kind 0.
    const int32_t kind = registry.ValueExists("Kind") ? registry.ReadInteger("Kind") : -1;
    if (kind < 0 || kind >= kPutinDatabaseKindCount || !registry.ValueExists("Path"))
        Unsupported();
    // The reader gets the path stored under the alias, while this object's own Path remains the
    // alias name.
    ConnectFiles(static_cast<uint8_t>(kind), registry.ReadString("Path"));
}

void TBDEDSNDatabase::ConnectOnce()
{
    ConnectDataSource(Path);
}
