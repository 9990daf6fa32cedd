#pragma once
// The handle of one guide bar: a red triangle in a ruler pointing at the guide. A left press
// picks the guide up (it leaves the sheet and follows the pointer until the release puts it
// down again, or takes it away when released off the face); a right press or a left double
// click edits it in the single-guide dialog. The handle never frees itself: its manager
// discards it once its gesture is over.

#include <QWidget>
#include <cstdint>

class TCardEdGuideManager;

class TGuideHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int Size = 15;

    // A child of parent (the rulers), placed by Reposition.
    TGuideHandle(TCardEdGuideManager* manager, QWidget* parent, bool vertical, int32_t position);

    bool Vertical() const { return m_vertical; }
    int32_t Position() const { return m_position; }
    // Picked up: the guide is being dragged; the handle shows nothing.
    bool PickedUp() const { return m_pickedUp; }

    // Its point on the guide, in the ruler of its axis.
    void Reposition();
    // The manager lets the handle go: it answers nothing more.
    void Detach() { m_manager = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowMarker();
    void PickUp(QMouseEvent* event);
    void EditGuide(const QPoint& screenPoint);
    QPoint InEditor(const QPointF& point) const;

    TCardEdGuideManager* m_manager;
    bool m_vertical;
    int32_t m_position;
    bool m_pickedUp = false;
    bool m_pressed = false;
};
