#pragma once
// Dragging one control onto another inside the program (a label onto another label of the
// sheet view, a library entry onto a label). This is not the system's drag and drop: nothing
// leaves the process and no data is packed; the target is told which control is dragged.
//
// A control asks for a drag from its button press. The drag begins once the pointer has moved
// by the threshold with the button still held; until then the press is an ordinary click.
// While it runs, the control under the pointer that takes drops (or its nearest ancestor that
// does) is asked on entering, on every move and on leaving whether it would take the drop; the
// release drops onto the last one that said yes. Escape, another button or a lost grab cancel.
// One drag at a time in the whole program.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

enum class TDragState { Enter, Leave, Move };

// A control that takes drops of dragged controls.
class I_ControlDropTarget {
public:
    virtual ~I_ControlDropTarget() = default;
    // Whether a drop of source at pos (this control's coordinates) would be taken. Leave comes
    // before a drop too, so feedback drawn on Enter is gone when the drop happens.
    virtual bool ControlDragOver(QWidget* source, const QPoint& pos, TDragState state) = 0;
    virtual void ControlDragDrop(QWidget* source, const QPoint& pos) = 0;
};

class TControlDragManager : public QObject {
    Q_OBJECT
public:
    static TControlDragManager& Instance();

    // From the press of button on source at globalPress. A threshold below 0 is the
    // platform's start-drag distance. A drag already under way is cancelled first.
    void BeginDrag(QWidget* source, const QPoint& globalPress, Qt::MouseButton button = Qt::LeftButton,
                   int threshold = -1);
    // Ends the drag (or the wait for the threshold) without a drop.
    void CancelDrag();

    // A drag was asked for and has not ended.
    bool IsPending() const { return m_source != nullptr; }
    // The pointer has passed the threshold: targets are being asked.
    bool IsDragging() const { return m_source && m_dragging; }
    QWidget* Source() const { return m_source; }
    // The control asked last, and its answer.
    QWidget* Target() const { return m_target; }
    bool Accepted() const { return m_target && m_accepted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControlDragManager() = default;

    void PointerMoved(const QPoint& global);
    void Released(const QPoint& global);
    // The control at the global point that takes drops, or none.
    static QWidget* DropTargetAt(const QPoint& global);
    void AskTarget(QWidget* target, const QPoint& global, TDragState state);
    void LeaveTarget(const QPoint& global);
    void UpdateCursor();
    void Finish();

    QPointer<QWidget> m_source;
    QPointer<QWidget> m_target;
    QPoint m_press;
    Qt::MouseButton m_button = Qt::LeftButton;
    int m_threshold = 0;
    bool m_dragging = false;
    bool m_accepted = false;
    bool m_cursorSet = false;
};
