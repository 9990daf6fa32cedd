#pragma once
// The message service of the running program: modal QMessageBox boxes with the
// application title as caption.

#include "platform/MessageService.h"

class QWidget;

class TWidgetMessageService : public I_MessageService {
public:
    explicit TWidgetMessageService(QWidget* parent = nullptr) : m_parent(parent) {}

protected:
    TMsgResult ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons) override;

private:
    QWidget* m_parent;
};
