#pragma once
// Driving the program's controls in offscreen tests: keys and mouse buttons sent as the
// window system would send them, a shown and active form for focus, and the message boxes
// recorded instead of shown.

#include "platform/MessageService.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// Records the message boxes while it lives.
class TRecordedBoxes {
public:
    TRecordedBoxes();
    ~TRecordedBoxes();
    TRecordedBoxes(const TRecordedBoxes&) = delete;
    TRecordedBoxes& operator=(const TRecordedBoxes&) = delete;

    // The texts shown so far, as UTF-8.
    std::vector<std::string> Texts() const;
    TRecordingMessageService& Service() { return *m_service; }

private:
    TRecordingMessageService* m_service;
};

// Answers every modal dialog while it lives: answer acts on the dialog as its user and gives
// the result the dialog closes with.
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<int(QDialog& dialog)> answer);
    ~TModalAnswer();
    TModalAnswer(const TModalAnswer&) = delete;
    TModalAnswer& operator=(const TModalAnswer&) = delete;
};

// Shows the form as the active window, so that focus changes send their events.
void ShowActive(QWidget& form);

// A key press and release sent to the widget that has the focus in widget's window (or to
// widget itself when nothing there has it).
void PressKey(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types each character of text as a key.
void TypeText(QWidget* widget, const QString& text);
// Left button down / up at pos (widget coordinates), delivered to widget.
void MouseDown(QWidget* widget, QPoint pos);
void MouseUp(QWidget* widget, QPoint pos);
void MouseMove(QWidget* widget, QPoint pos, bool leftHeld);
void MouseClick(QWidget* widget, QPoint pos);
void MouseDoubleClick(QWidget* widget, QPoint pos);
// Runs what was queued (posted focus moves and key handlers).
void RunQueued();

// A folder in the build tree for pictures a person looks at.
QString ScreenshotPath(const QString& fileName);
