/*
 * Each scope keeps the window it found at its start, so show and hide reach the same one; it must
 * outlive the scope.
 */
#include "mergedata/QueryingWindow.h"

namespace {

I_QueryingWindow*& CurrentWindow()
{
    static I_QueryingWindow* window = nullptr;
    return window;
}

} // namespace

void SetQueryingWindow(I_QueryingWindow* window)
{
    CurrentWindow() = window;
}

TQueryingScope::TQueryingScope() : m_window(CurrentWindow())
{
    if (m_window)
        m_window->ShowQuerying();
}

TQueryingScope::~TQueryingScope()
{
    if (m_window)
        m_window->HideQuerying();
}
