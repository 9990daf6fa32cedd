#pragma once
// The program's application object. An exception that escapes an event handler would end a
// Qt program, with every open design; here it is logged, its message is shown in the program's
// error box once the handler has returned, and the program goes on.

#include <QApplication>
#include <exception>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Logs the exception and shows its message; while one box waits or is shown, further
    // ones are only logged, so that a handler that fails again (a paint event) cannot pile
    // boxes up.
    void HandleException(const std::exception_ptr& error);

private:
    void ShowPendingMessage();

    bool m_messagePending = false;
    QString m_pendingMessage;
};
