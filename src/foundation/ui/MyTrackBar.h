#pragma once
// A track bar that tells whether the user is still moving it: Scrolling is set by every
// move of the user and cleared when the move ends (button or key released), which
// ScrollEnded then reports, so that work put off during the move can follow.

#include <QSlider>

class TMyTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TMyTrackBar(QWidget* parent = nullptr);

    bool Scrolling() const { return m_scrolling; }

signals:
    void ScrollEnded();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void EndScroll();

    bool m_scrolling = false;
};
