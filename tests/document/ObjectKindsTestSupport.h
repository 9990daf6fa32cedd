#pragma once
// What the tests of the object kinds share: the registry with the kinds of this build under
// their stored ids, a face on a fixed label, and a face editor stand-in that runs gestures
// (ten document units, 0.1 mm, per pixel) and records what they show.

#include "DocumentTestClasses.h"

#include "document/DocumentLibrary.h"
#include "document/ObjectGesture.h"
#include "platform/MessageService.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TTestGestureSite : public I_ObjectGestureSite {
public:
    explicit TTestGestureSite(TCardObject* card) : Card(card) {}

    const TCoordSystem& GetCoordSystem() const override { return System; }
    TCardObject* GetCard() const override { return Card; }
    void ShowRulerMarkers(const TPoint& point, TRulerMarkers markers) override
    {
        MarkerPoint = point;
        Markers = markers;
    }
    void GhostChanged() override { ++GhostChanges; }

    // The point the editor tracks for a pixel (no snapping).
    TGesturePoint At(int32_t x, int32_t y) const
    {
        TGesturePoint p{{x, y}, {}};
        System.FromDevice(p.Pixel, true, p.Document);
        return p;
    }

    TCoordSystem System{10, 10, 1, 1, 0, 0};
    TCardObject* Card = nullptr;
    TPoint MarkerPoint;
    TRulerMarkers Markers = rmNone;
    int GhostChanges = 0;
};

// The document library's kinds in a registry of their own while it lives, so that changed
// class defaults do not outlast the test.
class TDocumentKindsRegistry {
public:
    TDocumentKindsRegistry() : m_scope(Filled(m_set)) {}

private:
    static TDrawObjManager& Filled(TDrawObjManager& set)
    {
        RegisterDocumentObjectKinds(set);
        return set;
    }

    TDrawObjManager m_set;
    TDrawObjRegistryScope m_scope;
};

// The document's kinds, a face on a 100 x 50 mm label and the recording message service.
class ObjectKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<TDocumentKindsRegistry>();
        owner.Geometry.Width = 10000;
        owner.Geometry.Height = 5000;
        card = std::make_unique<TCardObject>(&owner);
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        card.reset();
        SetMessageService(nullptr);
        registry.reset();
    }

    // Puts the object on the face outside its history.
    template <class T>
    T* Place(std::unique_ptr<T> object)
    {
        T* p = object.get();
        object->SetCard(card.get());
        card->Objects.Add(object.release());
        return p;
    }

    std::unique_ptr<TDocumentKindsRegistry> registry;
    TFixedCardOwner owner;
    std::unique_ptr<TCardObject> card;
    TRecordingMessageService* messages = nullptr;
};
