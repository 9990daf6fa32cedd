#pragma once
// The window shown while a composed query runs. The dialogs install theirs; until then
// nothing is shown.

class I_QueryingWindow {
public:
    virtual void ShowQuerying() = 0;
    virtual void HideQuerying() = 0;

protected:
    ~I_QueryingWindow() = default;
};

// None removes it. The window is not owned.
void SetQueryingWindow(I_QueryingWindow* window);

// Shows the window for its lifetime.
class TQueryingScope {
public:
    TQueryingScope();
    ~TQueryingScope();
    TQueryingScope(const TQueryingScope&) = delete;
    TQueryingScope& operator=(const TQueryingScope&) = delete;

private:
    I_QueryingWindow* m_window;
};
