#pragma once
// Which keys are held down at this moment, for commands that change with a key held at the
// click (as "ｲﾝﾎﾟｰﾄ(&I)" with T or G). Qt can ask only for the modifier keys, so an event filter
// on the application follows every key press and release; leaving the application forgets
// them, as their releases go elsewhere.

#include <Qt>

// Starts following the keys (on the running application); a second call does nothing.
void TrackKeyStates();
// The key is held down (as far as the keys have been followed).
bool IsKeyDown(Qt::Key key);
// For tests: the key counts as held down, or no longer.
void SetKeyDown(Qt::Key key, bool down);
