#pragma once
// One arrow button of a spin button: a flat button with a glyph that repeats its click while
// it is held, first after 400 ms and then every 100 ms.

#include <QAbstractButton>
#include <QImage>
#include <functional>

class QTimer;

enum class TSpinArrow { Up, Down };

// The program's own arrow glyphs: 5 by 5 pixels, a black triangle three rows high (5, 3 and 1
// pixels wide) pointing up or down, on magenta, the colour that stays transparent.
QImage BuiltInSpinGlyph(TSpinArrow arrow);

class TTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    TTimerSpeedButton(TSpinArrow kind, QWidget* parent = nullptr);

    TSpinArrow Kind() const { return m_kind; }

    // Auto-repeat allowed (both arrows of a spin button repeat).
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    // A focus rectangle is drawn (the arrow a focused spin button acts on).
    bool FocusMark() const { return m_focusMark; }
    void SetFocusMark(bool mark);

    // numGlyphs pictures side by side: up, disabled, pressed. A null glyph takes the
    // built-in one. The bottom-left pixel's colour is transparent.
    void SetGlyph(const QImage& glyph, int numGlyphs = 1);
    const QImage& Glyph() const { return m_glyph; }
    int NumGlyphs() const { return m_numGlyphs; }

    // The repeat timer: none before the first press.
    QTimer* RepeatTimer() const { return m_timer; }
    // One tick of the repeat timer: from now on every 100 ms; clicks while the button is
    // held and shown pressed. An exception of the click stops the timer and propagates.
    void TimerExpired();

    // Runs on a left-button press before the repeat starts (the spin button moves the
    // focus there).
    std::function<void(TTimerSpeedButton* sender)> OnMouseDown;

    QSize sizeHint() const override { return {20, 12}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StopRepeat();
    QImage GlyphPart(int part) const;

    TSpinArrow m_kind;
    bool m_repeat = true;
    bool m_focusMark = false;
    bool m_held = false; // the left button went down here and is not yet released
    QImage m_glyph;
    int m_numGlyphs = 1;
    QTimer* m_timer = nullptr;
};
