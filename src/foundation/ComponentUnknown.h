#pragma once
// Reference counting for components (the merge data sets) that are held through their
// interfaces: a component created with the free flag lives exactly as long as outside
// references to it. There is no COM here; TComponentRef is the reference.

#include <cstdint>
#include <memory>
#include <utility>

class TComponentUnknown;

// Base of a component that can carry a reference counter.
class TRefCountedComponent {
public:
    TRefCountedComponent() = default;
    TRefCountedComponent(const TRefCountedComponent&) = delete;
    TRefCountedComponent& operator=(const TRefCountedComponent&) = delete;
    virtual ~TRefCountedComponent();

    TComponentUnknown* ComObject() const { return m_comObject; }

private:
    friend class TComponentUnknown;
    friend void CreateComponentUnknown(TRefCountedComponent*, bool);
    friend void ReleaseComponentUnknown(TRefCountedComponent*);
    TComponentUnknown* m_comObject = nullptr;
};

class TComponentUnknown {
public:
    int32_t _AddRef();
    // At 0 the counter frees itself; when the count falls to 1 and the component was
    // created with the free flag, the component is freed (its own reference goes with it).
    int32_t _Release();
    int32_t RefCount() const { return m_count; }
    TRefCountedComponent* Component() const { return m_component; }

private:
    friend void CreateComponentUnknown(TRefCountedComponent*, bool);
    friend void ReleaseComponentUnknown(TRefCountedComponent*);
    TComponentUnknown(TRefCountedComponent* component, bool freeComponent)
        : m_component(component), m_freeComponent(freeComponent)
    {
    }
    ~TComponentUnknown() = default;

    int32_t m_count = 1;
    TRefCountedComponent* m_component;
    bool m_freeComponent;
};

// Installs a counter (count 1, the component's own reference) on the component. Called by
// the component's constructor.
void CreateComponentUnknown(TRefCountedComponent* component, bool freeComponent);
// Drops the component's own reference. Called by the component's destructor (the base
// destructor does it when the derived one did not).
void ReleaseComponentUnknown(TRefCountedComponent* component);

// A counted reference to an interface I of a counted component.
template <class I>
class TComponentRef {
public:
    TComponentRef() = default;
    // nullptr when the component does not have interface I or carries no counter.
    static TComponentRef Query(TRefCountedComponent* component)
    {
        TComponentRef ref;
        if (!component || !component->ComObject())
            return ref;
        if (I* item = dynamic_cast<I*>(component)) {
            ref.m_item = item;
            ref.m_counter = component->ComObject();
            ref.m_counter->_AddRef();
        }
        return ref;
    }
    TComponentRef(const TComponentRef& other) : m_item(other.m_item), m_counter(other.m_counter)
    {
        if (m_counter)
            m_counter->_AddRef();
    }
    TComponentRef(TComponentRef&& other) noexcept
        : m_item(std::exchange(other.m_item, nullptr)), m_counter(std::exchange(other.m_counter, nullptr))
    {
    }
    TComponentRef& operator=(TComponentRef other) noexcept
    {
        std::swap(m_item, other.m_item);
        std::swap(m_counter, other.m_counter);
        return *this;
    }
    ~TComponentRef() { Reset(); }

    void Reset()
    {
        if (auto* counter = std::exchange(m_counter, nullptr))
            counter->_Release();
        m_item = nullptr;
    }
    I* get() const { return m_item; }
    I* operator->() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }

private:
    I* m_item = nullptr;
    TComponentUnknown* m_counter = nullptr;
};

// Hands a new counted component (its constructor called CreateComponentUnknown with the
// free flag) to the reference returned, which from then on decides its life. A component
// without interface I or without a counter is freed here and none is returned.
template <class I, class T>
TComponentRef<I> AdoptComponent(std::unique_ptr<T> component)
{
    TComponentRef<I> ref = TComponentRef<I>::Query(component.get());
    if (ref)
        component.release();
    return ref;
}
