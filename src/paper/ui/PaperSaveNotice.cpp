/*
 * Keeps at most one notice window on screen while the catalogue is being saved; showing it twice
 * or hiding it when there is none does nothing.
 */
#include "paper/ui/PaperSaveNotice.h"

#include "foundation/ui/BasicForm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<QWidget>& Notice()
{
    // The QPointer turns null by itself when the window is deleted in some other way, so the next
    // call can show a new one.
    static QPointer<QWidget> notice;
    return notice;
}

} // namespace

void ShowPaperSaveNotice()
{
    if (Notice())
        return;
    auto* form = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setObjectName(QStringLiteral("PaperSaveNotice"));
    SetStandardFormFont(form);
    auto* text = new QLabel(QStringLiteral("用紙情報をファイルに保存中です。しばらくお待ち下さい・・・・"));
    text->setMargin(16);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(text);
    form->setStyleSheet(QStringLiteral("QWidget#PaperSaveNotice { border: 1px solid gray; }"));
    form->show();
    // Painted before the writing starts; nothing runs meanwhile to paint it later.
    QCoreApplication::processEvents();
    Notice() = form;
}

void HidePaperSaveNotice()
{
    if (QWidget* form = Notice()) {
        // Forgotten before it closes, since the deletion on close comes later and PaperSaveNotice
        // must answer nullptr at once.
        Notice() = nullptr;
        form->close();
    }
}

QWidget* PaperSaveNotice()
{
    return Notice();
}
