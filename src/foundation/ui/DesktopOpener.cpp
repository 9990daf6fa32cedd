/*
 * Starts the desktop's opener on a file as a child process and tells from its signals whether it
 * failed; the process object is released once it has ended or failed to start.
 */
#include "foundation/ui/DesktopOpener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

void OpenInDesktop(const QString& file, QObject* owner, std::function<void()> failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Queued, so that failed does not run before this function has returned.
        QTimer::singleShot(0, owner, failed);
        return;
    }
    // Ended with owner; a browser the opener started lives on.
    auto* process = new QProcess(owner);
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A process that fails to start never emits finished, while a crash emits both signals;
    // sorting them here keeps failed to one call.
    QObject::connect(process, &QProcess::errorOccurred, owner, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // the other errors end in finished
        process->deleteLater();
        failed();
    });
    QObject::connect(process, &QProcess::finished, owner,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                     });
    process->start();
}
