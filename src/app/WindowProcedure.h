#pragma once
// The main window's procedure: what it does with a command line handed to it (by its own
// start or by a later start of the program), with wheel steps that reach the window itself,
// and the smallest size of the window.

#include "app/CommandLineMessage.h"
#include "app/MainExtension.h"

#include <deque>
#include <functional>

class TWindowProcedure : public TMainExtension {
    RM_OBJECT_EXTENSION(TWindowProcedure)
public:
    // Queues the names behind those of earlier hand-overs not yet opened and posts the open
    // step to the main window. A restore request only shows the window.
    void ReceiveCommandLine(const TCommandLineMessage& message);
    // The posted step: opens every queued hand-over in the order received, unless a modal
    // dialog is up (a print, a question): that dialog is brought to the front and the names
    // wait, without a message, for RetryPendingCommandLine. The window is made opaque once
    // the names are opened.
    void ProcessCommandLine();
    // The main window calls it when it is active again: names that waited for a dialog are
    // opened now.
    void RetryPendingCommandLine();

    // The names of the last hand-over as the file system spells them, and whether it was the
    // program's own start.
    const TCommandLineNames& ReceivedFileNames() const { return m_names; }
    bool ReceivedAtStartup() const { return m_atStartup; }
    // The own start's first parameter is a switch ("-…") followed by names: the window is not
    // shown until a later start hands something over.
    bool StartsHidden() const { return m_startsHidden; }
    bool HasPendingCommandLine() const { return !m_queue.empty(); }

    // Opens each name through the main control (a switch is not a name; a name without a
    // Shift-JIS form is refused with a message), then refreshes the window once. Without
    // names at start-up, StartWithoutFiles; when that answers false the window closes,
    // unless later starts handed files over meanwhile.
    virtual void OpenFiles(const TCommandLineNames& names, bool atStartup);
    // The base answers true: the window stays without a document.
    virtual bool StartWithoutFiles();
    // The smallest size the window may be dragged to; (0, 0) here.
    virtual TPoint MinimumTrackSize() const;

    // Wheel movement that reaches the main window (1/8 degree, 120 a notch, as
    // QWheelEvent::angleDelta). Every full notch scrolls the current editor by one step,
    // down for a turn towards the user; the rest is kept for the next movement. The
    // movement is consumed in every editor state.
    bool HandleWheel(int angleDelta);

private:
    struct THandOver {
        TCommandLineNames Names;
        bool AtStartup = false;
    };
    void OpenHandOver(const THandOver& handOver);

    std::deque<THandOver> m_queue; // received, not yet opened
    TCommandLineNames m_names;
    bool m_atStartup = false;
    bool m_startsHidden = false;
    int m_wheelRest = 0;
};

class TV3WindowProcedure : public TWindowProcedure {
    RM_OBJECT_EXTENSION(TV3WindowProcedure)
public:
    TPoint MinimumTrackSize() const override { return {400, 300}; }
    // The start dialog, when the main window gave one; without it the window stays empty.
    bool StartWithoutFiles() override { return RunStartDialog ? RunStartDialog() : true; }

    // Answers whether a design is open (false: the user left the program).
    std::function<bool()> RunStartDialog;
};

// True for a parameter that is a switch of the program ("-hidden").
bool IsCommandLineSwitch(const std::string& parameter);
// The command line as another start hands it over: each name made absolute against the
// working folder, so the running instance opens the same files (a first parameter that is a
// switch stays as it is, unless a file of that name is in the working folder).
TCommandLineNames AbsoluteCommandLine(const TCommandLineNames& parameters, const std::string& workingFolder);
