#pragma once
// One push button or tool button; its click is reported through the change handler.

#include "foundation/ui/CtrlInterf.h"

#include <QAbstractButton>
#include <QPointer>

class TButtonTrigger : public TCtrlInterf, public I_CtrlTrigger {
public:
    // Raises ECtrlInterfException "TButtonTrigger.Create" for any other control.
    explicit TButtonTrigger(QWidget* button);

    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;

private:
    QPointer<QAbstractButton> m_button;
};
