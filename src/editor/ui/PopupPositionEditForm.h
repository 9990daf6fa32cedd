#pragma once
// The position pop-up: the position and size of the selection typed in millimetres. Typed
// values are not applied here; each one becomes a geometry edit of the face editor's
// rectangle extension, one undoable change, after which the pop-up shows the new state.
// The main window keeps one instance for the program's life; "閉じる" only hides it.
//
// Every value typed holds, whatever the order: of the left, right and width (top, bottom
// and height) the two typed last fix that axis. Until the user has typed a second one, a
// rectangle's top-left moves it with its size and a bottom-right or size moves its far edge;
// a line's ends move point by point. Anything else that changes the selection or its box
// starts afresh.

#include "platform/Types.h"

#include <QFrame>
#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class TCardEditor;
class TDrawObject;
class TFracSpinEdit;
class TPM3SGroupBoxPanel;
enum class TGeometryEdit : uint8_t;

// The edges of the shown box, in the order of the position edits' tags.
enum class TPositionEdge : uint8_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class TSizeSide : uint8_t { Width = 0, Height = 1 };
// The three values of one axis: left, right and width, or top, bottom and height.
enum class TAxisField : int8_t { None = -1, Near = 0, Far = 1, Size = 2 };

class TPopupPositionEditForm : public QFrame {
    Q_OBJECT
public:
    static constexpr int FormWidth = 169;
    static constexpr int FormHeight = 295;

    // A child of mainWindow, hidden until ShowBy.
    TPopupPositionEditForm(TCardEditor& editor, QWidget* mainWindow);

    // Shows the pop-up left of sidePanel with its bottom 8 pixels below button's, then
    // refreshes it.
    void ShowBy(const QWidget& sidePanel, const QWidget& button);
    // Shows the box of the selection and enables the edits when nothing selected is locked.
    void UpdateFromSelection();

    TFracSpinEdit* PositionEdit(TPositionEdge edge) const { return m_position[static_cast<int>(edge)]; }
    TFracSpinEdit* SizeEdit(TSizeSide side) const { return m_size[static_cast<int>(side)]; }
    QGroupBox* TopLeftGroup() const { return m_topLeftGroup; }
    QGroupBox* BottomRightGroup() const { return m_bottomRightGroup; }
    QPushButton* CloseButton() const { return m_closeButton; }
    // The box of the last refresh, the reference of the next typed value.
    const TRect& ShownBox() const { return m_box; }
    bool ShowsLine() const { return m_line; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGroupBox* NewCornerGroup(QWidget* parent, const char* name, TPositionEdge x, TPositionEdge y);
    TFracSpinEdit* NewEdit(QWidget* parent, const char* name, int32_t min, int32_t max, const char* hint);
    void BuildPositionPanel(TPM3SGroupBoxPanel& panel);
    void BuildSizePanel(TPM3SGroupBoxPanel& panel);
    void FindBox();
    void SetLimits();
    void ForgetTyped();
    // The field of the axis whose value stays when field is typed.
    TAxisField HeldFor(int axis, TAxisField field) const;
    bool WasTyped(int axis, TAxisField field) const;
    void Typed(int axis, TAxisField field, int64_t value);
    void SendGeometry(TGeometryEdit kind, int64_t amount);

    TCardEditor& m_editor;
    std::array<TFracSpinEdit*, 4> m_position{};
    std::array<TFracSpinEdit*, 2> m_size{};
    QGroupBox* m_topLeftGroup = nullptr;
    QGroupBox* m_bottomRightGroup = nullptr;
    QPushButton* m_closeButton = nullptr;
    TRect m_box;
    bool m_line = false;
    // Per axis the fields typed since the box was last changed from outside, the latest first.
    std::array<std::array<TAxisField, 2>, 2> m_typed{{{TAxisField::None, TAxisField::None},
                                                      {TAxisField::None, TAxisField::None}}};
    std::vector<const TDrawObject*> m_shownSelection;
    bool m_sending = false;
};
