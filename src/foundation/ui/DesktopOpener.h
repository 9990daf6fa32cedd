#pragma once
// A local file handed to the desktop's opener (xdg-open), which shows it in the program the
// desktop has for its type. QDesktopServices answers once the opener is started, before it
// can fail; this one learns how the opener ended, without waiting for it.

#include <QObject>
#include <QString>

#include <functional>

// Starts xdg-open on file and returns. failed runs in owner's thread when the opener is not
// there or cannot start, crashes, or ends with a failure code (no program for the type); it
// never runs once owner is gone.
void OpenInDesktop(const QString& file, QObject* owner, std::function<void()> failed);
