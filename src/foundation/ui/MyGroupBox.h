#pragma once
// A frame-only group box (no caption drawn) whose ItemIndex is the tab order of its checked
// TMyRadioButton, -1 for none.

#include <QWidget>
#include <functional>

class TMyGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit TMyGroupBox(QWidget* parent = nullptr);

    int ItemIndex() const { return m_itemIndex; }
    // Checks the radio button of that tab order and unchecks the others; -1 when none has it.
    void SetItemIndex(int index);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);

    std::function<void(TMyGroupBox* sender)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_itemIndex = -1;
    bool m_ctl3D = true;
};
