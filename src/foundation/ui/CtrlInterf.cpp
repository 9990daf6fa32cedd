/*
 * Undoes an adapter's hooks with it, passes a change on to the handler and raises the
 * abstract-call error for state an adapter lacks.
 */
#include "foundation/ui/CtrlInterf.h"

#include <QObject>

void RaiseAbstractError()
{
    throw EAbstractError("Abstract Error");
}

TCtrlInterf::~TCtrlInterf()
{
    for (const QMetaObject::Connection& hook : m_hooks)
        QObject::disconnect(hook);
}

bool TCtrlInterf::IsSame(const I_CtrlInterf* other) const
{
    // The virtual base exists once per adapter, so equal addresses mean the same adapter.
    return other && static_cast<const I_CtrlInterf*>(this) == other;
}

bool TCtrlInterf::GetVisible() const
{
    RaiseAbstractError();
}

void TCtrlInterf::SetVisible(bool)
{
    RaiseAbstractError();
}

bool TCtrlInterf::GetEnabled() const
{
    RaiseAbstractError();
}

void TCtrlInterf::SetEnabled(bool)
{
    RaiseAbstractError();
}

void TCtrlInterf::ControlChanged()
{
    if (m_onChange)
        m_onChange(*this);
}
