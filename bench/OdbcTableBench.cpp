// Reading an ODBC data source: a 100,000-row PostgreSQL table (integer, text, date,
// numeric) on a throw-away server (tests/mergedata/postgres-fixture.sh), reached through
// unixODBC and psqlODBC as a design's data source, opened as a table and walked record by
// record reading every field. Items are rows.

#include "mergedata/BDEEngineDatabase.h"
#include "mergedata/MergeDataLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The directory is made at the first call and removed when static objects are destroyed, after
// main returns, so the server's state file is still there for the stop call at main's end.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString StateFile()
{
    return Folder().filePath(QStringLiteral("server.state"));
}

// Blocks until the script ends. True needs exit code 0, so a bash that can't be started, or that
// crashes, counts as a failure too.
bool RunFixture(const char* action)
{
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(RM_POSTGRES_FIXTURE), QLatin1String(action),
                                                      StateFile()}) == 0;
}

void Write(const QString& name, const QString& text)
{
    QFile file(Folder().filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(text.toUtf8());
}

// The server's socket folder, empty when none started.
QString StartServer()
{
    if (!RunFixture("start"))
        return {};
    QFile state(StateFile());
    if (!state.open(QIODevice::ReadOnly))
        return {};
    const QString folder = QString::fromUtf8(state.readAll()).trimmed();
    if (folder.isEmpty())
        return {};
    // The names must chain: the design's path names the section of user.ini, whose Driver entry
    // names the section of odbcinst.ini, which gives the driver's library.
    Write(QStringLiteral("odbcinst.ini"),
          QStringLiteral("[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"));
    Write(QStringLiteral("user.ini"),
          QStringLiteral("[Postgres]\nDriver=PostgreSQL Unicode\nServername=%1/socket\nPort=5432\nDatabase=rm\n")
              .arg(folder));
    // unixODBC takes a folder in ODBCSYSINI but a full file path in ODBCINI. Both must be set
    // before the first connection is opened.
    qputenv("ODBCSYSINI", Folder().path().toUtf8());
    qputenv("ODBCINI", Folder().filePath(QStringLiteral("user.ini")).toUtf8());
    return folder;
}

void BM_PostgresTableRead(benchmark::State& state)
{
    TBDEDSNDatabase database;
    database.Kind = dkOdbcDataSource;
    database.Path = "Postgres";
    database.UserName = "rmtest";
    // A semicolon and a closing brace are delimiters in an ODBC connection string, so this
    // password can't stand in one unquoted.
    database.Password = "pw;}x";
    // Connecting stays outside the timed loop; opening the table is inside it, once per iteration.
    database.Open();
    int64_t rows = 0;
    for (auto _ : state) {
        TPutinTableRef table = database.CreateTable();
        table->SetTableName("rows100k");
        TDataSet& data = table->GetDataSet();
        data.Open();
        for (data.First(); !data.Eof(); data.Next()) {
            for (int i = 0; i < data.FieldCount(); ++i)
                benchmark::DoNotOptimize(data.Fields(i).AsString());
            ++rows;
        }
    }
    // The count runs over all iterations: three walks of 100,000 rows give 300,000 items.
    state.SetItemsProcessed(rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallMergeDataLibrary();
    if (StartServer().isEmpty()) {
        std::fprintf(stderr, "no PostgreSQL server could be started\n");
        return 1;
    }
    benchmark::RegisterBenchmark("PostgresTableRead/100000", BM_PostgresTableRead)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    RunFixture("stop");
    return 0;
}
