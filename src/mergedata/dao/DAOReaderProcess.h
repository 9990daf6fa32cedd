#pragma once
// The readers over libmdb (Access) and pxlib (Paradox), and the Excel workbook reader, run in
// a process of their own, permaro3-dao-reader beside the program: those libraries fault or
// never return on some damaged files. One process serves each opened database or Paradox table. A
// process that crashes, reaches its memory limit, sends no frame for the watchdog's
// patience, does not finish an open by its deadline or sends garbage is ended, and the open
// fails with the reader's open error ("… - データベースをオープンできません", with
// "読み込み処理が異常終了しました" after it when the process crashed); the program goes on.

#include "mergedata/dao/DAOFrames.h"

#include <QString>
#include <chrono>

// The line the open error ends with when the reader process crashed.
AnsiString ReaderCrashedLine();
// How long the reader process may go without a frame before it is ended.
std::chrono::milliseconds DAOReaderPatience();
void SetDAOReaderPatience(std::chrono::milliseconds patience);
// How long one open may take in all, whatever progress the reader reports.
std::chrono::milliseconds DAOReaderOpenDeadline();
void SetDAOReaderOpenDeadline(std::chrono::milliseconds deadline);
// The reader program: beside the running program or in its ../lib/permaro3, else the build's
// reader where a program of the build (tests, benchmarks) named it; empty when there is none.
// Another program may stand in for it (empty: the reader again).
QString DAOReaderProgram();
void SetDAOReaderProgram(const QString& program);
// Names the build's reader, for the build's programs that are not beside it; the installed
// program never names one, so it never looks into a build tree.
void UseBuiltDAOReader(const QString& program);

// An Access database or Excel workbook read in a reader process; null when its reader does
// not take the file. version is the workbook's BIFF version. Raises EDatabaseError
// "path - データベースをオープンできません" when the process fails.
std::unique_ptr<TDAOSource> OpenDAOReaderSource(TDAOSourceKind kind, const AnsiString& path, int& version);
// A Paradox table read whole in a reader process; raises EDatabaseError with the reader's
// message, or "name - データベースをオープンできません" when the process fails.
std::unique_ptr<TDAOTableReader> ReadParadoxTableApart(const QString& path, const QString& blobPath,
                                                      const AnsiString& name);
