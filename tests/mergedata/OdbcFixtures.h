#pragma once
// The ODBC data sources the tests connect to through the real driver manager: a private
// odbcinst.ini naming the SQLite ODBC driver by its absolute path, and a private odbc.ini
// with the data source "Fixture" over a small SQLite file. The driver manager keeps the
// first paths it reads, so the files are made once per test program, before any ODBC call.

#include <QString>

// The SQLite driver's file, empty when it is not installed.
QString SqliteOdbcDriverPath();
// Makes the files (once) and points ODBCSYSINI and ODBCINI at them. The data source
// "Fixture" holds:
//   t (id INTEGER, name TEXT, price REAL): 1 山﨑 1.5, 2 佐藤 2.25, 3 50%引き NULL
//   q"t (a"b TEXT): x
//   wide (name TEXT): 𠮷野
//   v: a view of t's ids
void UseOdbcFixture();
// The fixture's SQLite file.
QString OdbcFixtureDatabase();
