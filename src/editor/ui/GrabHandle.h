#pragma once
// A grab handle: a 7 x 7 child of the face editor on a selected object's outline, drawn
// grey (disabled), black (active: it shows its cursor and can be pressed) or red (locked).
// A press starts its modifier's gesture on the editor; the moves and the release that the
// handle receives while pressed go to the editor's operation in the editor's coordinates.

#include "document/ObjectModifier.h"

#include <QWidget>

class TCardEditor;

class TGrabHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int Size = 7;

    // The handle is a child of the editor and starts hidden.
    TGrabHandle(TCardEditor* editor, TObjectModifier* modifier, int index);

    TObjectModifier* Modifier() const { return m_modifier; }
    int Index() const { return m_index; }
    THandleState State() const { return m_state; }
    bool Pressed() const { return m_pressed; }

    // The centre, in the editor's client pixels.
    void CenterAt(const TPoint& centre);
    void SetState(THandleState state, THandleCursor cursor);
    // Takes the place, state and cursor the modifier gives this handle.
    void Update();
    // The modifier is going: the handle answers nothing more.
    void Detach() { m_modifier = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint InEditor(const QPointF& point) const;

    TCardEditor* m_editor;
    TObjectModifier* m_modifier;
    int m_index;
    THandleState m_state = THandleState::Active;
    bool m_pressed = false;
};

Qt::CursorShape CursorShapeOf(THandleCursor cursor);
