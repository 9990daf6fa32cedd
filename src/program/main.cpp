// The program: one instance per user and display. A later start hands its command line to
// the running instance and ends; the first one sets up the user's data (copying the program's
// data folders on a user's very first start) and opens the main window, which then opens the
// files of its own command line.

#include "app/CommandLineServer.h"
#include "app/SingleInstance.h"
#include "app/StartupSetup.h"
#include "app/ui/LPMainForm.h"
#include "app/ui/SetupProgressForm.h"
#include "foundation/Environ.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeysBehindHeldClicks.h"
#include "platform/ui/PaintingWatch.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/WidgetMessageService.h"
#include "program/ProgramLibrary.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <clocale>
#include <filesystem>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "permaro3.startup", QtWarningMsg)

// The parameters as the file system spells them, names made absolute against this start's
// working folder.
TCommandLineNames Parameters(int argc, char** argv)
{
    const TCommandLineNames given(argv + 1, argv + argc);
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).native();
    return AbsoluteCommandLine(given, error ? std::string() : folder);
}

int HandOver(int argc, char** argv, const QString& socketPath, const QElapsedTimer& started)
{
    QCoreApplication application(argc, argv);
    TCommandLineMessage message;
    message.Names = Parameters(argc, argv);
    message.Sender = message.Names.empty() ? TCommandLineSender::RestoreOnly : TCommandLineSender::SecondInstance;
    const bool handed = SendCommandLine(socketPath, message);
    qCInfo(lcStartup, "command line %s after %lld ms", handed ? "handed over" : "not handed over",
           static_cast<long long>(started.elapsed()));
    return handed ? 0 : 1;
}

// For the whole-program test: an event handler that raises the text of this variable once the
// program runs, to show that an escaped exception ends nothing. Without it nothing happens.
void RaiseInAHandlerWhenAsked()
{
    const QByteArray message = qgetenv("PERMARO3_RAISE_IN_HANDLER");
    if (!message.isEmpty())
        QTimer::singleShot(0, [message] { throw Exception(Utf8ToSjis(message.toStdString())); });
}

int RunFirstInstance(int argc, char** argv, TInstanceLock* lock, const QElapsedTimer& started)
{
    TApplication application(argc, argv);
    KeepKeysBehindHeldClicks();
    WatchForAskingWhilePainting();
    // Qt sets the C locale from the environment; numbers in files and settings are read and
    // written with a point, whatever the user's locale.
    setlocale(LC_NUMERIC, "C");
    InstallQtTranslations();
    SetMessageService(std::make_unique<TWidgetMessageService>());
    // Before the event loop nothing catches for the application object: a failed set-up is
    // shown as a handler's failure would be, and the program starts without it.
    try {
        TSetupProgressForm progress;
        StartupSetup(&progress);
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    int result = 0;
    {
        TLPMainForm window;
        TCommandLineServer server(
            [&window](const TCommandLineMessage& message) { window.WindowProcedure()->ReceiveCommandLine(message); });
        if (lock && !server.Listen(lock->SocketPath()))
            qWarning().noquote() << "later starts cannot hand over their files:" << server.ErrorString();
        TCommandLineMessage own;
        own.Sender = TCommandLineSender::OwnStartup;
        own.Names = Parameters(argc, argv);
        window.WindowProcedure()->ReceiveCommandLine(own);
        if (!window.WindowProcedure()->StartsHidden())
            window.show();
        QTimer::singleShot(0, &window, [&started] {
            qCInfo(lcStartup, "main window shown after %lld ms", static_cast<long long>(started.elapsed()));
        });
        RaiseInAHandlerWhenAsked();
        result = application.exec();
    }
    AppEnviron.reset();
    SetMessageService(nullptr);
    return result;
}

// The last word when even the window could not be made: logged in Japanese, never an abort.
int StartFailed(const std::exception_ptr& error)
{
    QString message = QStringLiteral("不明なエラー");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    qCritical().noquote() << "ペルマロ３を起動できませんでした:" << message;
    return 1;
}

int Start(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    InstallProgramLibrary();
    const QString runtime = UserRuntimeFolder();
    std::unique_ptr<TInstanceLock> lock;
    if (runtime.isEmpty()) {
        qWarning("no private runtime folder: this start runs on its own, without hand-over");
    } else {
        lock = std::make_unique<TInstanceLock>(runtime, InstanceBaseName(CurrentDisplayName()));
        if (!lock->TryLock())
            return HandOver(argc, argv, lock->SocketPath(), started);
    }
    return RunFirstInstance(argc, argv, lock.get(), started);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Start(argc, argv);
    } catch (...) {
        return StartFailed(std::current_exception());
    }
}
