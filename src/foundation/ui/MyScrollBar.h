#pragma once
// A scroll bar whose range follows its page size (page N gives positions 0 .. N x 100 - N)
// and whose change event fires on every move with Tracking, or once at the end of a scroll
// without it.

#include <QScrollBar>
#include <functional>

class TMyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TMyScrollBar(QWidget* parent = nullptr);

    Qt::Orientation Kind() const { return orientation(); }
    // Swaps width and height unless the form is being read.
    void SetKind(Qt::Orientation kind);
    int Page() const { return m_page; }
    // Only while the form is being read (Loading); otherwise raises the design-time message.
    void SetPage(int page);
    int Range() const { return m_range; }
    void SetRange(int range, int page);
    int Position() const { return value(); }
    // No change event.
    void SetPosition(int position);
    bool Tracking = false;
    // True while the form holding the bar is being read.
    bool Loading = false;

    std::function<void(TMyScrollBar* sender)> OnChange;

protected:
    virtual void Change();
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Moved();
    void EndScroll();

    int m_range = 100;
    int m_page = 10;
    int m_lastReported = 0;
    bool m_setting = false;
};
