#pragma once
// Label faces: the design of one label, an ordered list of drawing objects. This part holds
// what the drawing objects rely on: the face's listeners and its geometry on the paper.

#include "document/DrawObject.h"
#include "paper/PaperType.h"

#include <vector>

class TCardObject;

// The views of a face learn of every change through these six notifications.
class I_CardListener {
public:
    virtual ~I_CardListener() = default;
    // The whole face changed: background, objects replaced.
    virtual void CardChanged() = 0;
    // Repaint that object's box.
    virtual void ObjectChanged(TDrawObject* object) = 0;
    // Drop the selection before objects are inserted or removed.
    virtual void ClearSelection() = 0;
    virtual void SelectObject(TDrawObject* object) = 0;
    // Geometry or locked state changed: refresh the grab handles.
    virtual void UpdateHandles() = 0;
    // Property panels refresh.
    virtual void PropertiesChanged() = 0;
};

// A listener that ignores everything; views override what they need.
class TCardAdapter : public I_CardListener {
public:
    void CardChanged() override {}
    void ObjectChanged(TDrawObject*) override {}
    void ClearSelection() override {}
    void SelectObject(TDrawObject*) override {}
    void UpdateHandles() override {}
    void PropertiesChanged() override {}
};

// What a face asks of the sheet that owns it; the sheet fills it in.
class I_CardOwner {
public:
    virtual ~I_CardOwner() = default;
    // The face's label geometry on the paper (1/100 mm, including the bleed).
    virtual void GetCardObjectGeometry(const TCardObject& card, TLabelGeometry& geometry) const = 0;
};

class TCardObject {
public:
    explicit TCardObject(I_CardOwner* owner = nullptr) : m_owner(owner) {}
    virtual ~TCardObject() = default;
    TCardObject(const TCardObject&) = delete;
    TCardObject& operator=(const TCardObject&) = delete;

    I_CardOwner* Owner() const { return m_owner; }
    void SetOwner(I_CardOwner* owner) { m_owner = owner; }

    // Without a sheet the geometry is all zero.
    TLabelGeometry GetGeometry() const;

    // Listeners are not owned. Removing one that is not there raises Exception
    // "TInterfaceList.Remove".
    void AddListener(I_CardListener* listener);
    void RemoveListener(I_CardListener* listener);
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    void NotifyCardChanged();
    void NotifyObjectChanged(TDrawObject* object);
    void NotifyClearSelection();
    void NotifySelectObject(TDrawObject* object);
    void NotifyUpdateHandles();
    void NotifyPropertiesChanged();

private:
    I_CardOwner* m_owner = nullptr;
    std::vector<I_CardListener*> m_listeners;
};
