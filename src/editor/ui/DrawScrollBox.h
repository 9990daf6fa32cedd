#pragma once
// The scroll box of a drawing editor: no frame, both bars always shown (their tracking on,
// 5 pixels a step), and a signal whenever the content it scrolls moves or changes size, on
// which the editor repaints its rulers. The box takes no keyboard focus itself, and the focus
// moving on with Tab never scrolls it: the view the user chose stays.

#include <QScrollArea>

class TDrawScrollBox : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int Increment = 5;

    explicit TDrawScrollBox(QWidget* parent = nullptr);

    // The client area: the viewport's size, known also before the box is first shown.
    QSize ClientSize() const;

signals:
    void ControlsAligned();

protected:
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
