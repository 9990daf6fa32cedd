#pragma once
// A long read of merge data (a CSV file's pass over its lines) tells how far it is, so that
// the program can show it, keep its windows painted and let the user stop it. The program
// installs its window; until then nothing is shown and nothing stops.

#include "platform/AnsiString.h"
#include "platform/DataSet.h"

#include <chrono>
#include <cstdint>

// The read the user stopped: "読み込みを中止しました".
RM_DECLARE_EXCEPTION(EReadStopped, EDatabaseError);

class I_ReadProgressWindow {
public:
    // A read of the named file or table of total bytes (0: not known) begins.
    virtual void BeginRead(const AnsiString& name, uint64_t total) = 0;
    // done bytes of it are read; false when the user asked to stop.
    virtual bool ShowRead(uint64_t done) = 0;
    virtual void EndRead() = 0;

protected:
    ~I_ReadProgressWindow() = default;
};

// None removes it. The window is not owned.
void SetReadProgressWindow(I_ReadProgressWindow* window);

// One read for its lifetime. Nested reads report through the outermost one.
class TReadProgressScope {
public:
    TReadProgressScope(const AnsiString& name, uint64_t total);
    ~TReadProgressScope();
    TReadProgressScope(const TReadProgressScope&) = delete;
    TReadProgressScope& operator=(const TReadProgressScope&) = delete;

    // How far the read is; the window hears of it a few times a second at most. Raises
    // EReadStopped when the user stopped it.
    void Report(uint64_t done);

private:
    I_ReadProgressWindow* m_window;
    std::chrono::steady_clock::time_point m_nextShow;
};
