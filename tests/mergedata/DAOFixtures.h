#pragma once
// Tables for the DAO engine's readers, made by the formats' own writers: workbooks and
// dBASE/FoxPro tables by Debian's Python writers (python3-xlwt, python3-dbf), Paradox
// tables by pxlib, dBASE IV memo files by the small writer here.

#include "CSVFixtures.h"
#include "DBFBytes.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// Runs Debian's Python 3 on the script in the folder; the script's error output on failure.
bool RunPython(const TCSVFolder& folder, const std::string& script, std::string& errors);

// Runs a program with its arguments; its standard output, empty when it fails.
std::string ProgramOutput(const QString& program, const QStringList& arguments);
// An xlwt workbook of one sheet "S" holding "A" whose sheet list points past the sheet's body.
bool WriteWorkbookLosingItsSheet(const QString& path);
// jet3.mdb, jet4.mdb, jet3-cp1252.mdb (an Access 97 database of code page 1252), kinds.mdb
// (Jet4's other kinds) and names.mdb (tables named beyond Shift-JIS) in the folder, built by
// make-mdb.py beside the tests.
bool BuildAccessDatabases(const TCSVFolder& folder);

// One Paradox field as pxlib writes it, and a record's values as texts ("" for null).
struct TParadoxColumn {
    const char* Name;
    char Type;
    int Length;
    int Decimals = 0; // of a BCD number
};
// Writes name.DB (and name.MB for memos) with the records; the records listed in deleted
// (from 0) are removed after writing.
// The header names the code page, which the texts' bytes are in.
bool WriteParadoxTable(const TCSVFolder& folder, const char* name, const std::vector<TParadoxColumn>& columns,
                       const std::vector<std::vector<std::string>>& records, const std::vector<int>& deleted = {},
                       int codePage = 932);

// A dBASE IV table (version 0x8B) with one text field NAME and one memo NOTE, memos in a
// .DBT file of 512-byte blocks with their length headers.
void WriteDBase4Table(const TCSVFolder& folder, const char* name,
                      const std::vector<std::pair<std::string, std::string>>& records);
