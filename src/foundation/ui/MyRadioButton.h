#pragma once
// A radio button that, inside a TMyGroupBox, makes its own tab order the group box's
// ItemIndex when clicked and fires the group box's click.

#include <QRadioButton>
#include <functional>

class TMyRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TMyRadioButton(const QString& caption = {}, QWidget* parent = nullptr);

    // Checked or unchecked by the group, without click events, also unchecked.
    void SetCheckedSilently(bool checked);

    std::function<void(TMyRadioButton* sender)> OnClick;

private:
    void Clicked();
};
