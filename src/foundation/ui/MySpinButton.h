#pragma once
// A pair of arrow buttons, up above down, sharing one border line. Each click of an arrow,
// and every repeat while one is held, fires OnUpClick or OnDownClick. Pressing an arrow
// moves the focus to FocusControl (the edit beside it) when there is one.

#include "foundation/ui/TimerSpeedButton.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TMySpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TMySpinButton(QWidget* parent = nullptr);

    TTimerSpeedButton* UpButton() const { return m_up; }
    TTimerSpeedButton* DownButton() const { return m_down; }
    // The arrow Space acts on and the focus mark shows.
    TTimerSpeedButton* FocusedButton() const { return m_focused; }

    // nullptr gives back the built-in glyph.
    void SetUpGlyph(const QImage* glyph);
    void SetDownGlyph(const QImage* glyph);
    void SetUpNumGlyphs(int count);
    void SetDownNumGlyphs(int count);

    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* control) { m_focusControl = control; }

    // Not a tab stop unless asked.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop);

    // The up arrow takes the upper half; the down arrow starts one pixel above the up
    // arrow's bottom so that the two share a border line.
    void LayoutButtons();

    std::function<void(TMySpinButton* sender)> OnUpClick;
    std::function<void(TMySpinButton* sender)> OnDownClick;

    QSize sizeHint() const override { return {20, 25}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ButtonMouseDown(TTimerSpeedButton* button);
    void ButtonClick(TTimerSpeedButton* button);
    void SetFocusedButton(TTimerSpeedButton* button);

    TTimerSpeedButton* m_up;
    TTimerSpeedButton* m_down;
    TTimerSpeedButton* m_focused;
    QPointer<QWidget> m_focusControl;
};
