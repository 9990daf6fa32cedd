#pragma once
// A track bar that tells whether the user is still moving it: Scrolling is set by every
// move of the user and cleared when the move ends (button or key released).

#include <QSlider>

class TMyTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TMyTrackBar(QWidget* parent = nullptr);

    bool Scrolling() const { return m_scrolling; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool m_scrolling = false;
};
