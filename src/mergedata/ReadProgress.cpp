/*
 * Counts the open read scopes and gives the installed window to the outermost one alone, so nested
 * scopes neither begin, report nor end a read.
 */
#include "mergedata/ReadProgress.h"

namespace {

constexpr std::chrono::milliseconds kShowInterval{50};

I_ReadProgressWindow*& CurrentWindow()
{
    static I_ReadProgressWindow* window = nullptr;
    return window;
}

int& Depth()
{
    static int depth = 0;
    return depth;
}

} // namespace

void SetReadProgressWindow(I_ReadProgressWindow* window)
{
    CurrentWindow() = window;
}

// The first Report is shown at once, since the next show time starts at now; later ones wait 50
// ms.
TReadProgressScope::TReadProgressScope(const AnsiString& name, uint64_t total)
    : m_window(Depth()++ == 0 ? CurrentWindow() : nullptr), m_nextShow(std::chrono::steady_clock::now())
{
    if (m_window)
        m_window->BeginRead(name, total);
}

TReadProgressScope::~TReadProgressScope()
{
    --Depth();
    if (m_window)
        m_window->EndRead();
}

void TReadProgressScope::Report(uint64_t done)
{
    if (!m_window)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextShow)
        return;
    m_nextShow = now + kShowInterval;
    if (!m_window->ShowRead(done))
        throw EReadStopped(Sjis("読み込みを中止しました"));
}
