#pragma once
// A whole-program test's steps on its X server, taken as a person takes them: a step's input
// (keys, typing, a click) goes out only once the step before has shown its visible effect,
// and a step whose effect does not come fails, naming the effect it waited for. Input a busy
// or still starting program is sent before it is ready may be lost; none waits for ever.
// Controls are found by their accessible names: the test's TSessionBus goes into the
// environment the program starts with (see AccessibleControls.h).

#include "AccessibleControls.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class TXvfbServer;

class TProgramSteps {
public:
    static constexpr int DefaultTimeout = 20000;

    // The program may start later; the environment names the display (DISPLAY).
    TProgramSteps(const TXvfbServer& server, const QProcessEnvironment& environment, QProcess& program)
        : m_server(server), m_environment(environment), m_program(program)
    {
    }

    // Looks at the condition every few milliseconds until it holds; gives up at once, saying
    // why, when the X server or the running program has ended.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = DefaultTimeout);
    // The input, then its effect within the time; false, with a failure naming the effect,
    // when it does not come.
    bool Step(const QString& effect, const std::function<void()>& input, const std::function<bool()>& shown,
              int timeoutMs = DefaultTimeout);
    // Each key (xdotool's names) to the focused window, then the effect.
    bool Keys(const QString& window, const QStringList& keys, const QString& effect,
              const std::function<bool()>& shown, int timeoutMs = DefaultTimeout);
    // The text typed into the focused window after the keys before it (as ctrl+a, whose choice
    // of a field's text may show nothing new), then the effect.
    bool Type(const QString& window, const QString& text, const QString& effect, const std::function<bool()>& shown,
              const QStringList& before = {}, int timeoutMs = DefaultTimeout);
    // A click at the point of the window (negative coordinates count from its right or bottom
    // edge), then the effect: for a point of what a window draws, which no control names.
    bool Click(const QString& window, int x, int y, const QString& effect, const std::function<bool()>& shown,
               int timeoutMs = DefaultTimeout);

    // A click on the middle of the shown control of the accessible name (and role, unless
    // empty), once it is shown, then the effect. Controls are found so, never by a point of
    // the window: its layout follows the fonts of the machine and the locale.
    bool ClickOn(const QString& name, const QString& effect, const std::function<bool()>& shown,
                 const QString& role = {}, int timeoutMs = DefaultTimeout);
    // The shown control of the name (and role), once it is shown; with a failure naming it and
    // listing those shown when it does not come (Place empty).
    TAccessibleControl WaitForControl(const QString& name, const QString& role = {}, int timeoutMs = DefaultTimeout);
    // The field on the row of the label of the text (see FieldBeside), once it is shown; with a
    // failure naming it when it does not come (Place empty).
    TAccessibleControl WaitForFieldBeside(const QString& label, int timeoutMs = DefaultTimeout);
    // The controls the programs show now.
    std::vector<TAccessibleControl> Controls() const;
    // Input for a step of several: a click on the middle of the place on the screen, or at the
    // point of the screen.
    void ClickIn(const QRect& place);
    void ClickAtScreen(const QPoint& point);

    // Input for a step of several: a click at the point of the window (negative coordinates
    // count from its right or bottom edge), a key, each without waiting.
    void ClickAt(const QString& window, int x, int y);
    void Key(const QString& key);

    // An effect: the screen differs from how it was when the step began by more than a caret,
    // and has held still since the last look.
    bool ScreenChanged();
    // Waits until the window is drawn and its picture has held still over a few looks, so
    // that it takes its first input; false, with a failure naming the window, otherwise.
    bool Settled(const QString& window, const QString& what, int timeoutMs = DefaultTimeout);

    // The window's picture on the screen as it is now (null when it has no place).
    QImage PictureOf(const QString& window);
    // True when the picture is drawn: not all of one colour.
    static bool Drawn(const QImage& picture);
    // True when the pictures differ by no more than a caret.
    static bool Alike(const QImage& a, const QImage& b);

    // The whole screen as it is now; a null image when the server cannot be reached.
    QImage Grab() const;
    // The window's place on the screen.
    QRect Geometry(const QString& window);
    QString XDo(const QStringList& arguments) const;

private:
    void Focus(const QString& window);
    TAccessibleControl WaitForFound(const QString& what,
                                    const std::function<const TAccessibleControl*(const std::vector<TAccessibleControl>&)>& find,
                                    int timeoutMs);

    const TXvfbServer& m_server;
    const QProcessEnvironment& m_environment;
    QProcess& m_program;
    QImage m_before; // the screen when the step began
    QImage m_last;   // at the last look
};
