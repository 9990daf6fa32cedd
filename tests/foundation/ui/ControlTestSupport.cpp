/*
 * Feeds controls synthetic key and mouse events through QApplication::sendEvent, which delivers
 * them before it returns, so a test can check the result on the next line. Work that a control
 * queues for later needs RunQueued as well. Two scope objects replace process-wide hooks for
 * message boxes and modal dialogs and clear them when destroyed. Keys go to whatever holds the
 * focus in the window, so a form usually goes through ShowActive first.
 */
#include "ControlTestSupport.h"

#include "foundation/ui/ModalDialog.h"
#include "platform/AnsiString.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

TRecordedBoxes::TRecordedBoxes()
{
    auto service = std::make_unique<TRecordingMessageService>();
    // Taken before the move, because service is empty afterwards. The pointer serves only while
    // the installed service stays in place.
    m_service = service.get();
    SetMessageService(std::move(service));
}

TRecordedBoxes::~TRecordedBoxes()
{
    // Sets null instead of an earlier service, so two recorders must not overlap.
    SetMessageService(nullptr);
}

std::vector<std::string> TRecordedBoxes::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& shown : m_service->Shown)
        texts.push_back(SjisToUtf8(shown.Text));
    return texts;
}

TModalAnswer::TModalAnswer(std::function<int(QDialog& dialog)> answer)
{
    SetModalHandler([answer = std::move(answer)](QDialog& dialog) { dialog.done(answer(dialog)); });
}

TModalAnswer::~TModalAnswer()
{
    SetModalHandler({});
}

void ShowActive(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    QCoreApplication::processEvents();
}

namespace {

QWidget* KeyTarget(QWidget* widget)
{
    // focusWidget() also answers for a window that isn't active, so keys find their target even
    // without activation.
    QWidget* focus = widget->window()->focusWidget();
    return focus ? focus : widget;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    // Qt reports no causing button for a move; a held button shows only in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void PressKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    QWidget* target = KeyTarget(widget);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    // Looks the focus up again, since the press may have moved it, as Enter or Tab can.
    QApplication::sendEvent(KeyTarget(widget), &release);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Qt's key codes for Latin letters are the upper-case characters: "i" is sent as key 0x49
        // with the text "i".
        const int key = c.isLetterOrNumber() ? c.toUpper().unicode() : c.unicode();
        PressKey(widget, key, QString(c));
    }
}

void MouseDown(QWidget* widget, QPoint pos)
{
    SendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}

void MouseUp(QWidget* widget, QPoint pos)
{
    // The button state of a release no longer includes the released button.
    SendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

void MouseMove(QWidget* widget, QPoint pos, bool leftHeld)
{
    SendMouse(widget, QEvent::MouseMove, pos, leftHeld ? Qt::LeftButton : Qt::NoButton);
}

void MouseClick(QWidget* widget, QPoint pos)
{
    MouseDown(widget, pos);
    MouseUp(widget, pos);
}

void MouseDoubleClick(QWidget* widget, QPoint pos)
{
    MouseClick(widget, pos);
    // Qt replaces the second press with the double-click event, so the widget sees press, release,
    // double click, release.
    SendMouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    MouseUp(widget, pos);
}

void RunQueued()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString ScreenshotPath(const QString& fileName)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + fileName;
}
