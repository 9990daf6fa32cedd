#pragma once
// The caption of a label or of a panel (a control with a "caption" property, as the
// program's panels have). Visibility can only be set; the enabled state is not provided.
// No event is hooked.

#include "foundation/ui/CtrlInterf.h"

#include <QPointer>
#include <QWidget>

class TCtrlCaption : public TCtrlInterf, public I_CtrlCaption {
public:
    // Raises ECtrlInterfException "TCtrlCaption.Create" for any other control.
    explicit TCtrlCaption(QWidget* control);

    void SetVisible(bool visible) override;
    QString GetCaption() const override;
    void SetCaption(const QString& caption) override;

private:
    QPointer<QWidget> m_control;
};
