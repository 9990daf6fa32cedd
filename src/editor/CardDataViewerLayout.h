#pragma once
// How the face preview sits in its host: the largest size of the face's aspect inside the
// host less 20 pixels and less the space kept at the bottom, in a frame panel 2 pixels wider
// on every side, centred above that space.

#include "platform/Types.h"

#include <cstdint>

struct TCardDataViewerLayout {
    // False: nothing to show (no face, a face without width or height, a host too small for
    // any preview); the frame panel is hidden.
    bool Visible = false;
    TPoint ViewerSize;
    // In the host's client coordinates; the viewer lies at (2, 2) inside it.
    TRect Frame;

    friend bool operator==(const TCardDataViewerLayout&, const TCardDataViewerLayout&) = default;
};

TCardDataViewerLayout FitCardIntoHost(int32_t hostWidth, int32_t hostHeight, int32_t bottomReserve,
                                      int32_t faceWidth, int32_t faceHeight);
