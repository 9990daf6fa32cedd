#pragma once
// Writes that must not hold up what the user waits for, such as the settings and the desktop's
// recent documents after a save: kept until the event loop is next idle and run then, and at
// the latest when the application quits or is destroyed, so a normal exit loses none. A write
// deferred under a key replaces the one pending under it, so a burst of changes is written
// once. A write that fails is logged. Without an application object a write runs at once.

#include <functional>
#include <string>

void DeferWrite(const std::string& key, std::function<void()> write);
// Runs every pending write now, in the order their keys were first deferred.
void RunDeferredWrites();
bool HasDeferredWrites();
