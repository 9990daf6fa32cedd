/*
 * Builds a private ODBC set-up in a temporary folder: two SQLite databases, a driver list and a
 * data source list. UseOdbcFixture drives the work once per process and finishes by pointing the
 * environment at the two lists, so it has to run before the first ODBC call. The path functions
 * share the one folder, so a test can open the same SQLite files directly. PostgreSQL is added
 * only when a state file names a running server's folder.
 */
#include "OdbcFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The doubled quotes are SQL escapes, so the second table is named q"t and its column a"b. 𠮷 lies
// outside the Basic Multilingual Plane and takes two UTF-16 units.
const char* const kFixtureSql = R"(
CREATE TABLE t (id INTEGER, name TEXT, price REAL);
INSERT INTO t VALUES (1, '山﨑', 1.5), (2, '佐藤', 2.25), (3, '50%引き', NULL);
CREATE TABLE "q""t" ("a""b" TEXT);
INSERT INTO "q""t" VALUES ('x');
CREATE TABLE wide (name TEXT);
INSERT INTO wide VALUES ('𠮷野');
CREATE VIEW v AS SELECT id FROM t;
)";

const char* const kJapaneseSql = R"(
CREATE TABLE 住所録 (番号 INTEGER, 氏名 TEXT, 김 TEXT);
INSERT INTO 住所録 VALUES (1, '山田', 'a'), (2, '佐藤', 'b'), (3, '鈴木', NULL);
CREATE TABLE "案内〜2024" (x TEXT);
INSERT INTO "案内〜2024" VALUES ('〜');
)";

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// The error text is copied before sqlite3_free releases it, and the database is closed before the
// result is asserted, so a failing script leaves no open handle.
void MakeDatabase(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Created on first use and removed with its contents when the program's statics are destroyed.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

QString SqliteOdbcDriverPath()
{
    const QString path = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return QFileInfo::exists(path) ? path : QString();
}

QString PostgresSocketFolder()
{
    QFile state(qEnvironmentVariable("RM_TEST_POSTGRES_STATE"));
    if (state.fileName().isEmpty() || !state.open(QIODevice::ReadOnly))
        return {};
    // The state file's text is itself a path: "/tmp/pg" with a line end gives "/tmp/pg/socket".
    const QString folder = QString::fromUtf8(state.readAll()).trimmed();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/socket");
}

QString OdbcFixtureDatabase()
{
    return Folder().filePath(QStringLiteral("fixture.sqlite"));
}

QString OdbcJapaneseDatabase()
{
    return Folder().filePath(QStringLiteral("住所録.sqlite"));
}

void UseOdbcFixture()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const QString root = Folder().path();
    MakeDatabase(OdbcFixtureDatabase(), kFixtureSql);
    MakeDatabase(OdbcJapaneseDatabase(), kJapaneseSql);
    const QString drivers = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/");
    WriteText(root + QStringLiteral("/odbcinst.ini"),
              QStringLiteral("[SQLite3 Test]\nDescription=SQLite3 for tests\nDriver=%1\n"
                             "[PostgreSQL Unicode]\nDescription=PostgreSQL for tests\nDriver=%2psqlodbcw.so\n")
                  .arg(SqliteOdbcDriverPath(), drivers));
    // The three values go into one arg call, which replaces all markers in a single pass, so a
    // percent sign inside a path is not taken for a marker.
    QString sources = QStringLiteral("[Fixture]\nDriver=SQLite3 Test\nDatabase=%1\n"
                                     "[%2]\nDriver=SQLite3 Test\nDatabase=%3\n")
                          .arg(OdbcFixtureDatabase(), QString::fromUtf8(kJapaneseDataSource), OdbcJapaneseDatabase());
    if (!PostgresSocketFolder().isEmpty())
        sources += QStringLiteral("[Postgres]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=5432\nDatabase=rm\n")
                       .arg(PostgresSocketFolder());
    WriteText(root + QStringLiteral("/user.ini"), sources);
    // ODBCSYSINI names the folder that holds odbcinst.ini, while ODBCINI names the data source
    // file itself.
    qputenv("ODBCSYSINI", root.toUtf8());
    qputenv("ODBCINI", (root + QStringLiteral("/user.ini")).toUtf8());
}
