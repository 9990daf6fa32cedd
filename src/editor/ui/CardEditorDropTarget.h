#pragma once
// The face editor's drop target, watching the owner's window so that drops anywhere on it
// reach the editor. During the editor's own move drag it hands the positions and the drop to
// the move operator (and reports no action, so the source deletes nothing); foreign data
// that a transfer format can read makes the target operator current while it is over the
// window (so the view scrolls near its edges) and is placed where it is dropped in view.
// Local files (a file manager's URL list) pass on to the window's own drop handling.

#include <QObject>
#include <QPointer>

class QDropEvent;
class QMimeData;
class TCardEditor;

class TCardEditorDropTarget : public QObject {
    Q_OBJECT
public:
    // Watches window on behalf of editor (its parent).
    TCardEditorDropTarget(TCardEditor* editor, QWidget* window);

    // Shift moves, anything else copies.
    static Qt::DropAction EffectFromKeyState(Qt::KeyboardModifiers modifiers);
    // True when the data names at least one local file.
    static bool OffersLocalFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OwnDrag() const;
    QPoint InEditor(const QDropEvent* event) const;
    void DragEnter(QDropEvent* event);
    void DragMove(QDropEvent* event);
    void DragLeave();
    void Drop(QDropEvent* event);
    // False when the data held no objects.
    bool Place(const QMimeData& data, const QPoint& point);

    TCardEditor* m_editor;
    QPointer<QWidget> m_window;
    // The foreign data being dragged in; none otherwise.
    const QMimeData* m_data = nullptr;
    // The drag under way offers local files: the window handles it.
    bool m_passingFiles = false;
};
