#pragma once
// The ODBC data sources the tests connect to through the real driver manager: a private
// odbcinst.ini naming the SQLite ODBC driver by its absolute path, and a private odbc.ini
// with the data source "Fixture" over a small SQLite file. The driver manager keeps the
// first paths it reads, so the files are made once per test program, before any ODBC call.

#include "mergedata/DatabaseLogin.h"

#include <QString>

// The SQLite driver's file, empty when it is not installed.
QString SqliteOdbcDriverPath();
// Makes the files (once) and points ODBCSYSINI and ODBCINI at them. The data source
// "Fixture" holds:
//   t (id INTEGER, name TEXT, price REAL): 1 山﨑 1.5, 2 佐藤 2.25, 3 50%引き NULL
//   q"t (a"b TEXT): x
//   wide (name TEXT): 𠮷野
//   v: a view of t's ids
// and the data source kJapaneseDataSource, in a file of a Japanese name:
//   住所録 (番号 INTEGER, 氏名 TEXT, 김 TEXT): 1 山田 a, 2 佐藤 b, 3 鈴木 NULL
//   "案内〜2024" (x TEXT): 〜
void UseOdbcFixture();
inline constexpr const char* kJapaneseDataSource = "住所録DB";
// The fixture's SQLite files.
QString OdbcFixtureDatabase();
QString OdbcJapaneseDatabase();

// The socket folder of the throw-away PostgreSQL server that the test run started
// (postgres-fixture.sh, named by RM_TEST_POSTGRES_STATE), empty without one. UseOdbcFixture
// adds the data source "Postgres" over its database rm through "PostgreSQL Unicode"; the
// role rmtest logs in with kPostgresPassword.
QString PostgresSocketFolder();
inline constexpr const char* kPostgresUser = "rmtest";
inline constexpr const char* kPostgresPassword = "pw;}x";

// Answers the login dialog from a script and counts the questions.
class TScriptedLogin {
public:
    explicit TScriptedLogin(bool ok, const char* user = "", const char* password = "")
    {
        SetDatabaseLoginDialog([this, ok, user, password](const AnsiString& name, AnsiString& u, AnsiString& p) {
            Names.push_back(name);
            if (ok) {
                u = Sjis(user);
                p = Sjis(password);
            }
            return ok;
        });
    }
    ~TScriptedLogin() { SetDatabaseLoginDialog(nullptr); }
    TScriptedLogin(const TScriptedLogin&) = delete;
    TScriptedLogin& operator=(const TScriptedLogin&) = delete;

    TStrings Names;
};
