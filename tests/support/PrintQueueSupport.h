#pragma once
// The test run's own CUPS daemon (scripts/test-cups.sh): its queues "PDF", "Trays" and "Sheets"
// turn every job into a PDF file in one folder, named after the job's number and title, with the
// job's options beside it (the PDF's name and ".options").

#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

// True when the test script started the daemon (CUPS_SERVER and RM_TEST_PRINT_DIR are set).
bool HasTestPrintQueues();
// The message a test skips with when there is no daemon.
const char* NoTestPrintQueuesMessage();

// The part of a job's file name that its title gives: every character but A-Z a-z 0-9 . _ -
// (byte by byte of its UTF-8 form) as "_".
QString QueueFileTitle(const QString& title);
// Waits, without polling, until the job of that title (ASCII) has landed and answers its
// path; empty after timeoutMs.
QString WaitForPrintedJob(const QString& title, int timeoutMs = 60000);
// The names of the job files the queues have written so far.
QStringList PrintedJobs();
// Waits until a job of that title (ASCII) that is not among before has landed and answers its
// path; empty after timeoutMs. Other suites print to the same queues at the same time.
QString WaitForNewPrintedJob(const QStringList& before, const QString& title, int timeoutMs = 60000);
// A page's size in points as pdfinfo reports it ("595 x 842"), or empty.
QString PdfPageSize(const QString& pdf, int page = 1);

class QImage;
// Pages of a PDF file as pdfinfo counts them; -1 when it cannot tell.
int PdfPageCount(const QString& pdf);
// The page (1-based) rendered by pdftoppm at dpi; a null image when pdftoppm is not installed,
// or when it rejects the file, which also fails the case.
QImage RenderPdfPage(const QString& pdf, int page, int dpi);
// The text of every page as pdftotext finds it (UTF-8 in a QString); null when pdftotext is
// not installed, or when it rejects the file, which also fails the case.
QString PdfText(const QString& pdf);
