/*
 * Finds the PDF files that print jobs leave in the folder named by RM_TEST_PRINT_DIR and inspects
 * them with the pdfinfo, pdftoppm and pdftotext command-line tools. A test prints, waits for the
 * file by its title, then hands the path it got to the size, count, render or text helpers. One
 * wait reacts to directory changes and accepts any file of that title; the other looks at
 * intervals and passes over names listed before printing. The pdfinfo helpers report trouble only
 * through their return value, while rendering and text extraction can also fail the running test.
 */
#include "support/PrintQueueSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString PrintDir()
{
    return qEnvironmentVariable("RM_TEST_PRINT_DIR");
}

QString FindJob(const QString& title)
{
    const QDir dir(PrintDir());
    // Among several matches the first in QDir's name order wins, not the newest: "10-a.pdf" comes
    // before "9-a.pdf".
    const QStringList names = dir.entryList({QStringLiteral("*-") + title + QStringLiteral(".pdf")}, QDir::Files);
    return names.isEmpty() ? QString() : dir.filePath(names.first());
}

} // namespace

QString QueueFileTitle(const QString& title)
{
    QString name;
    // Each byte of a multi-byte character falls outside the plain ranges, so "é" becomes two
    // underscores.
    for (const char c : title.toUtf8()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        name += plain ? QChar(c) : QChar('_');
    }
    return name;
}

bool HasTestPrintQueues()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") && !PrintDir().isEmpty() && QDir(PrintDir()).exists();
}

const char* NoTestPrintQueuesMessage()
{
    return "no CUPS daemon of the test run (scripts/test.sh starts one where cupsd can run)";
}

QString WaitForPrintedJob(const QString& title, int timeoutMs)
{
    QString found = FindJob(title);
    if (!found.isEmpty())
        return found;
    QFileSystemWatcher watcher({PrintDir()});
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A change may come from another job, so the loop ends only once this title is found.
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        found = FindJob(title);
        if (!found.isEmpty())
            loop.quit();
    });
    // The timeout can fire only inside exec(); it then ends the loop with found still empty.
    timeout.start(timeoutMs);
    // It may have landed between the first look and the watch.
    found = FindJob(title);
    if (found.isEmpty())
        loop.exec();
    return found;
}

QStringList PrintedJobs()
{
    return QDir(PrintDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

QString WaitForNewPrintedJob(const QStringList& before, const QString& title, int timeoutMs)
{
    // The backend keeps 80 characters of the title.
    const QString ours = title.left(80) + QStringLiteral(".pdf");
    // Only the sleeps are counted: a timeout of 250 looks at 0, 100 and 200 ms, and one of 0 never
    // looks. The sleep blocks this thread, so its events do not run meanwhile.
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        for (const QString& name : PrintedJobs())
            if (!before.contains(name) && name.section(QChar('-'), 1) == ours)
                return QDir(PrintDir()).filePath(name);
        QThread::msleep(100);
    }
    return {};
}

QString PdfPageSize(const QString& pdf, int page)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), pdf});
    // waitForFinished also returns false when pdfinfo could not start, so a missing tool gives an
    // empty result too.
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // A line such as "Page    1 size: 595.276 x 841.89 pts" yields "595 x 842" after rounding.
    const QRegularExpression size(QStringLiteral("Page +%1 size: +([0-9.]+) x ([0-9.]+) pts").arg(page));
    const QRegularExpressionMatch m = size.match(text);
    if (!m.hasMatch())
        return {};
    return QString::number(qRound(m.captured(1).toDouble())) + QStringLiteral(" x ") +
           QString::number(qRound(m.captured(2).toDouble()));
}

int PdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return -1;
    const QRegularExpression pages(QStringLiteral("Pages: +([0-9]+)"));
    const QRegularExpressionMatch m = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

namespace {

// A tool that is not installed lets the caller skip; one that rejects the program's output, or
// hangs on it, fails the case.
bool RanToTheEnd(QProcess& tool, int timeoutMs)
{
    // No failure is recorded here, which leaves the caller free to skip.
    if (!tool.waitForStarted(timeoutMs))
        return false;
    const QString name = tool.program();
    if (!tool.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << name.toStdString() << " did not end in " << timeoutMs << " ms";
        tool.kill();
        // Reaps the killed process, so that the QProcess is not destroyed while it still runs.
        tool.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << name.toStdString() << " rejected the file (exit " << tool.exitCode()
                      << "): " << tool.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace

QImage RenderPdfPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    QProcess render;
    const QString number = QString::number(page);
    // With -singlefile pdftoppm adds no page number to the name, so the output is exactly
    // page.png.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                                              QStringLiteral("-l"), number, QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    if (!RanToTheEnd(render, 60000))
        return {};
    // The image must be loaded before returning, as the temporary folder goes with dir.
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

QString PdfText(const QString& pdf)
{
    QProcess text;
    // "-" sends the text to standard output, which QProcess buffers until it is read below.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!RanToTheEnd(text, 30000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}
