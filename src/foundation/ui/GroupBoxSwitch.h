#pragma once
// A switch made of two radio buttons, off and on (the orientation of the printer set-up).
// Either button's click is a change; the enabled state is the off button's and is set on
// both. Visibility is not provided.

#include "foundation/ui/CtrlInterf.h"

#include <QAbstractButton>
#include <QPointer>

class TGroupBoxSwitch : public TCtrlInterf, public I_CtrlSwitch {
public:
    TGroupBoxSwitch(QAbstractButton* offButton, QAbstractButton* onButton);

    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;
    bool GetSwitch() const override;
    void SetSwitch(bool on) override;

protected:
    QAbstractButton* OffButton() const { return m_off; }
    QAbstractButton* OnButton() const { return m_on; }

private:
    QPointer<QAbstractButton> m_off;
    QPointer<QAbstractButton> m_on;
};
