#pragma once
// One cell of the chain of items in the merge-field settings dialog: the kind buttons "項目"
// and "固定", the combo box of the field name or fixed text, the buttons that move the item
// left, delete it and move it right, all inside a frame, and the "＋" after it.

#include "platform/AnsiString.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

class TFieldDefInfo : public QWidget {
    Q_OBJECT
public:
    // The tags of the cell's buttons; the frame has FieldTag's number as well.
    enum TTag { MoveLeftTag = 1, DeleteTag = 2, MoveRightTag = 3, FieldTag = 4, FixedTag = 5 };
    enum class TFrameLook { Current, Item, Empty };

    static const QStringList& FixedTextChoices();

    explicit TFieldDefInfo(QWidget* parent = nullptr);

    bool FixedText() const { return m_fixedText; }
    // A field cell lists the field names to choose from; a fixed-text cell takes any text
    // beside its choices. The kind buttons follow.
    void SetKind(bool fixedText, const TStrings& fieldNames);
    // The combo box's text: a field's entry selected, or the fixed text.
    void ShowText(const AnsiString& text);
    bool Filling() const { return m_filling; }
    void SetFrameLook(TFrameLook look);
    TFrameLook FrameLook() const { return m_look; }
    // The rectangle the frame is drawn on, in the cell's coordinates.
    QRect FrameRect() const;

    QToolButton* FieldButton() const { return m_fieldButton; }
    QToolButton* FixedButton() const { return m_fixedButton; }
    QComboBox* Combo() const { return m_combo; }
    QLabel* PlusLabel() const { return m_plus; }
    QToolButton* MoveLeftButton() const { return m_left; }
    QToolButton* DeleteButton() const { return m_delete; }
    QToolButton* MoveRightButton() const { return m_right; }

signals:
    void Clicked(TFieldDefInfo* cell, int tag);
    void ValueChanged(TFieldDefInfo* cell);
    // A press on the frame, or the focus entering the combo box.
    void Pressed(TFieldDefInfo* cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* TagButton(int tag, const QString& caption, const char* hint);

    QWidget* m_frame;
    QToolButton* m_fieldButton;
    QToolButton* m_fixedButton;
    QComboBox* m_combo;
    QToolButton* m_left;
    QToolButton* m_delete;
    QToolButton* m_right;
    QLabel* m_plus;
    bool m_fixedText = false;
    bool m_filling = false;
    TFrameLook m_look = TFrameLook::Item;
};
