#pragma once
// Every modal form of the controls runs through RunModal, so that tests can answer a form
// (set its fields, press its buttons) instead of waiting for a person.

#include <QDialog>
#include <functional>

// Answers the dialog in place of its own event loop and gives its result code.
using TModalHandler = std::function<int(QDialog& dialog)>;

int RunModal(QDialog& dialog);
// Installs a handler (an empty one: dialogs run modally again). Answers the previous one.
TModalHandler SetModalHandler(TModalHandler handler);

// Installs a handler for the life of the object.
class TScopedModalHandler {
public:
    explicit TScopedModalHandler(TModalHandler handler) : m_previous(SetModalHandler(std::move(handler))) {}
    ~TScopedModalHandler() { SetModalHandler(std::move(m_previous)); }
    TScopedModalHandler(const TScopedModalHandler&) = delete;
    TScopedModalHandler& operator=(const TScopedModalHandler&) = delete;

private:
    TModalHandler m_previous;
};
