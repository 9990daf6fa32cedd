#pragma once
// An Access database (.mdb, Jet3 and Jet4) read through libmdb, only read. System objects
// carry the system attribute. libmdb reads a table only forward, so a table's rows go into
// the compact store once, when it opens. Jet3 texts are code page 932 (the variable
// MDB_JET3_CHARSET, set once when the reader starts); libmdb gives every text as UTF-8,
// which converts strictly. Memos keep up to 65,536 bytes.

#include "mergedata/dao/DAOSource.h"

// Once, before any database opens (the reader process does it when it starts).
void PrepareAccessReader();
// Null when libmdb does not read the file as a database.
std::unique_ptr<TDAOSource> OpenAccessDatabase(const AnsiString& path);
