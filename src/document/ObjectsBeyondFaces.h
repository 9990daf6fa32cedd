#pragma once
// Objects reaching past the edge of their face print cut there, or not at all when wholly
// outside: after a change to a smaller label the user is told which, when the paper changes
// and again before each job.

#include "foundation/StepProgress.h"
#include "platform/AnsiString.h"

#include <vector>

class TDrawObject;
class TSheetObject;

struct TObjectBeyondFace {
    const TDrawObject* Object = nullptr;
    // As the messages name it: "1面目の画像（位置 68.0, 5.0 mm）".
    AnsiString Name;
    // Nothing of it lies on the face.
    bool Wholly = false;
};

// The objects of the design's faces (a group as a whole) that pass their face's edge by more
// than 1 mm, face by face.
std::vector<TObjectBeyondFace> ObjectsBeyondFaces(const TSheetObject& sheet);

// One line per object: its name, and "（すべて面の外）" for one wholly outside.
AnsiString ObjectsBeyondFacesLines(const std::vector<TObjectBeyondFace>& objects);

// The notice before a job that names those objects; none when every object is on its face.
std::vector<AnsiString> ObjectsBeyondFacesNotices(TSheetObject& sheet, const TStepProgress& progress = {});
