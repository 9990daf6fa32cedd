#include "platform/ui/Application.h"

#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QLoggingCategory>
#include <QTimer>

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
    ShowError(TypedTextToSjis(m_pendingMessage));
}
