#include "platform/ui/Application.h"

#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcEvents, "permaro3.events", QtWarningMsg)

QString MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.MessageText();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("不明なエラーが発生しました");
    }
}

// What the user reads: the program's own messages are Japanese; a library's or an internal
// English text says nothing to the user and is only logged.
AnsiString ShownMessage(const QString& message)
{
    const bool internal = std::all_of(message.begin(), message.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (internal)
        return Sjis("処理を続けられませんでした（内部エラー）");
    // Lossless whatever it holds (a name of any characters): the message box shows it as it is.
    return PathToModel(message);
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void TApplication::HandleException(const std::exception_ptr& error)
{
    const QString message = MessageOf(error);
    qCWarning(lcEvents).noquote() << "an event handler failed:" << message;
    if (m_messagePending)
        return;
    m_messagePending = true;
    m_pendingMessage = message;
    // Not inside the handler: a paint event or a half-done change must not run a dialog.
    QTimer::singleShot(0, this, &TApplication::ShowPendingMessage);
}

void TApplication::ShowPendingMessage()
{
    // Cleared however the box ends, so that a later failure is shown again.
    struct TClear {
        bool& Flag;
        ~TClear() { Flag = false; }
    } clear{m_messagePending};
    ShowError(ShownMessage(m_pendingMessage));
}
