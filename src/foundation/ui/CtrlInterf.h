#pragma once
// Dialog logic written against small interfaces instead of concrete controls: a switch, a
// trigger, a selection among strings, a caption. Each adapter forwards its control's change
// or click to one change handler and passes itself, so a controller tells which adapter fired
// by IsSame. Adapters are shared (std::shared_ptr); the controller releases them before the
// form frees the controls, and an adapter never touches a control that is gone.

#include "platform/Exceptions.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

RM_DECLARE_EXCEPTION(ECtrlInterfException, Exception);

class I_CtrlInterf;
using TCtrlChangeEvent = std::function<void(I_CtrlInterf& sender)>;

class I_CtrlInterf {
public:
    virtual ~I_CtrlInterf() = default;
    // True when other is this very adapter, whichever of its interfaces it is seen through.
    virtual bool IsSame(const I_CtrlInterf* other) const = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual TCtrlChangeEvent GetOnChange() const = 0;
    virtual void SetOnChange(TCtrlChangeEvent handler) = 0;
};

class I_CtrlSwitch : public virtual I_CtrlInterf {
public:
    virtual bool GetSwitch() const = 0;
    virtual void SetSwitch(bool on) = 0;
};

class I_CtrlSelection : public virtual I_CtrlInterf {
public:
    virtual int GetItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    virtual int GetCount() const = 0;
};

// A click is reported through the change handler; nothing else.
class I_CtrlTrigger : public virtual I_CtrlInterf {};

class I_CtrlStringsSelection : public virtual I_CtrlSelection {
public:
    virtual void Clear() = 0;
    virtual QString GetString(int index) const = 0;
    virtual QVariant GetObject(int index) const = 0;
    virtual void SetString(int index, const QString& text) = 0;
    virtual void SetObject(int index, const QVariant& object) = 0;
    virtual void AddObject(const QString& text, const QVariant& object) = 0;
    virtual void InsertObject(int index, const QString& text, const QVariant& object) = 0;
    virtual void Delete(int index) = 0;
};

class I_CtrlCaption : public virtual I_CtrlInterf {
public:
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
};

// The common part of the adapters. Visibility and enabled state are not provided here:
// an adapter that does not provide one raises the abstract-call error.
class TCtrlInterf : public virtual I_CtrlInterf {
public:
    ~TCtrlInterf() override;

    bool IsSame(const I_CtrlInterf* other) const override;
    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;
    TCtrlChangeEvent GetOnChange() const override { return m_onChange; }
    void SetOnChange(TCtrlChangeEvent handler) override { m_onChange = std::move(handler); }

protected:
    // The handler hooked into the control: calls the change handler with this adapter.
    void ControlChanged();
    // Keeps a hook so that it is undone with the adapter.
    void Hook(QMetaObject::Connection connection) { m_hooks.push_back(connection); }

private:
    TCtrlChangeEvent m_onChange;
    std::vector<QMetaObject::Connection> m_hooks;
};

// The platform's abstract-call error, for the operations an adapter does not provide.
[[noreturn]] void RaiseAbstractError();
