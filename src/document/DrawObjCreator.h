#pragma once
// Object creators: the insert tools. A rectangle-framed kind is created by dragging its frame
// (with Shift a square); each kind's creator adds only the step that makes the object.

#include "document/ObjectGesture.h"

#include <memory>

class TDrawRectShape;

class TDrawObjCreator : public TObjectGesture {
public:
    using TObjectGesture::TObjectGesture;
};

class TDrawRectShapeCreator : public TDrawObjCreator {
public:
    using TDrawObjCreator::TDrawObjCreator;

    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    // Creates the object from the last tracked point (the release point is not tracked, so a
    // square made with Shift stays square).
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // A dotted rectangle from the start to the current pixel point.
    void DrawGhost(TCanvas& canvas) const override;

    // A drag of 9 pixels or less on either axis is too small: says so and answers true.
    bool IsTooSmall() const;
    // Unless the drag is too small, a new object gets the dragged frame (normalised) and is
    // added to the face.
    virtual void CreateObject();

    // Pixels a drag must exceed on both axes.
    static constexpr int32_t MinDragPixels = 9;

protected:
    // A new object of the creator's kind with the class defaults.
    virtual std::unique_ptr<TDrawRectShape> MakeObject() const = 0;

private:
    // Shift: the drag becomes a square of the smaller side, keeping its direction.
    void MakeSquare();
};
