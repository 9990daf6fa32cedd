#pragma once
// A check box whose Checked can be set from code without a click event (the property
// panels load their values into them); a mouse click, Space or the caption's accelerator
// toggles it and fires OnClick.

#include <QCheckBox>
#include <functional>

enum class TCheckBoxState { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

class TMyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TMyCheckBox(const QString& caption = {}, QWidget* parent = nullptr);

    // True only in the checked state.
    bool Checked() const { return State() == TCheckBoxState::cbChecked; }
    // Checked or unchecked, silently.
    void SetChecked(bool checked);
    TCheckBoxState State() const;
    // When changed: stored, shown, and the click runs (OnClick).
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return m_allowGrayed; }
    void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }
    // Unchecked -> grayed (when allowed) or checked; checked -> unchecked; grayed -> checked.
    void Toggle();

    std::function<void(TMyCheckBox* sender)> OnClick;

    QSize sizeHint() const override;

protected:
    void nextCheckState() override;
    bool event(QEvent* event) override;

private:
    void ShowState(TCheckBoxState state);

    bool m_allowGrayed = false;
};
