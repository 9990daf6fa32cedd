#pragma once
// What the program only draws or reads to show (a paint event, a thumbnail, a preview) never
// asks: a message box or any modal loop there would run inside the painting, which Qt cannot
// survive. The message service and the modal dialogs check here; a box asked for meanwhile is
// not shown but answered with its safe button and logged as a fault (tests fail on it).

#include <QString>
#include <functional>

// While one lives the program shows only. Main thread only.
class TShowingOnly {
public:
    TShowingOnly() { ++s_depth; }
    ~TShowingOnly() { --s_depth; }
    TShowingOnly(const TShowingOnly&) = delete;
    TShowingOnly& operator=(const TShowingOnly&) = delete;

private:
    friend bool ShowingOnly();
    static inline int s_depth = 0;
};

// True inside a TShowingOnly or while a widget paints (the probe the widget layer installs).
bool ShowingOnly();
void SetPaintingProbe(std::function<bool()> probe);

// Logs a box or dialog that was asked for while showing only; what: its text or title. The
// hook, when installed (tests), hears each one.
void NoteAskedWhileShowingOnly(const QString& what);
void SetAskedWhileShowingOnlyHook(std::function<void(const QString& what)> hook);
