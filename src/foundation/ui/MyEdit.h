#pragma once
// The entry field inside the program's number controls: no input method (numbers and
// units are typed in half-width), and hooks for the keys, typed characters, Enter, and
// entering and leaving the field.

#include "foundation/ui/ControlSupport.h"

#include <QLineEdit>
#include <functional>

class TMyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMyEdit(TAlignment alignment = TAlignment::taLeftJustify, QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    // A key going down, before the field handles it; setting key to 0 consumes it.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // Enter: answer true to consume it; otherwise it goes on to the dialog's default button.
    std::function<bool()> OnReturn;
    // A typed character (TypedCharacter); answer false to drop it.
    std::function<bool(QChar c)> OnKeyPress;
    // The focus came here, or left for another control of the same window. Switching to
    // another window or opening a pop-up is neither.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TAlignment m_alignment;
};
