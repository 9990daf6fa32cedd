#pragma once
// A template's design on a label face: the template face's objects fitted inside the face
// (scaled by the smaller of the two ratios, centred on the other axis) and its background,
// in place of what the face held, as one undoable step.

#include "platform/Types.h"

#include <optional>

class TCardObject;

struct TTemplateFit {
    long double Scale = 1;
    TPoint Offset;  // 1/100 mm
};

// The fit of a template face c x e into a face a x b (1/100 mm): sx = a / c, sy = b / e; the
// smaller ratio scales and the rest of the other side is split evenly. None when a side of
// either face is not positive.
std::optional<TTemplateFit> FitTemplate(const TPoint& faceSize, const TPoint& templateSize);

// The fit of the template face into the face, each sized by its label on its paper.
std::optional<TTemplateFit> FitTemplateFace(const TCardObject& face, const TCardObject& templateFace);

// Replaces the face's objects and background by copies of the template face's, every edge v
// of an object's box becoming round(v x scale) + offset, as one step of the face's history.
void ReplaceFaceDesign(TCardObject& face, const TCardObject& templateFace, const TTemplateFit& fit);
