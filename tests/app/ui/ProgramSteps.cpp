/*
 * Drives a program through xdotool and judges the result by looking at the screen or at the
 * controls it shows. The input methods wrap their input in Step, which keeps a picture of the
 * screen, sends the input and polls the effect through WaitFor. ScreenChanged relies on the two
 * pictures Step sets, so it has a meaning only for the step begun last. Clicks on controls first
 * wait for the control's place, and window points are turned into screen points just before the
 * click.
 */
#include "ProgramSteps.h"

#include "XDoTool.h"
#include "support/XvfbSupport.h"

#include <QDeadlineTimer>
#include <QRect>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int LookInterval = 30; // ms
// More pixels than a blinking caret or a cursor's outline.
constexpr int ChangedPixels = 60;
// Looks in a row without a change before a window counts as still.
constexpr int SettledLooks = 5;

// How many pixels of the two pictures differ (all of them when the sizes differ).
int Differing(const QImage& a, const QImage& b)
{
    // One more than the first picture's area, so a picture of some size never passes for one of
    // another size.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        // The rows are read as four bytes a pixel, so both pictures must be in a 32-bit format.
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // The mask leaves out the top byte, the alpha: only a difference in red, green or blue
        // counts.
        for (int x = 0; x < a.width(); ++x)
            count += (p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF);
    }
    return count;
}

} // namespace

// The condition is asked before anything else, so it is tried at least once even with a timeout of
// 0, and a step that waits for the program's own end succeeds instead of failing as an unexpected
// end.
bool TProgramSteps::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A program not started yet when the wait begins is not taken for one that has ended.
    const bool started = m_program.state() != QProcess::NotRunning;
    while (!condition()) {
        if (!m_server.Running()) {
            ADD_FAILURE() << m_server.State().toStdString();
            return false;
        }
        if (started && m_program.state() == QProcess::NotRunning) {
            ADD_FAILURE() << "the program ended (exit code " << m_program.exitCode() << ", "
                          << (m_program.exitStatus() == QProcess::NormalExit ? "normal" : "crashed")
                          << "); its output is above";
            return false;
        }
        // Running out of time adds no failure here; the callers add one that says what they waited
        // for.
        if (deadline.hasExpired())
            return false;
        if (started)
            m_program.waitForFinished(LookInterval); // also takes note of its end
        else
            QThread::msleep(LookInterval);
    }
    return true;
}

bool TProgramSteps::Step(const QString& effect, const std::function<void()>& input, const std::function<bool()>& shown,
                         int timeoutMs)
{
    // Taken before the input goes out: a picture taken later could already hold the effect, and
    // ScreenChanged would then see no difference.
    m_before = Grab();
    m_last = m_before;
    input();
    if (WaitFor(shown, timeoutMs))
        return true;
    ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for: " << effect.toStdString();
    return false;
}

void TProgramSteps::Focus(const QString& window)
{
    // Focused already, it is left so: a menu it has open stays open.
    if (XDo({QStringLiteral("getwindowfocus")}) != window)
        XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

bool TProgramSteps::Keys(const QString& window, const QStringList& keys, const QString& effect,
                         const std::function<bool()>& shown, int timeoutMs)
{
    return Step(effect, [&] {
        Focus(window);
        for (const QString& key : keys)
            Key(key);
    }, shown, timeoutMs);
}

bool TProgramSteps::Type(const QString& window, const QString& text, const QString& effect,
                         const std::function<bool()>& shown, const QStringList& before, int timeoutMs)
{
    return Step(effect, [&] {
        Focus(window);
        for (const QString& key : before)
            Key(key);
        XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }, shown, timeoutMs);
}

bool TProgramSteps::Click(const QString& window, int x, int y, const QString& effect,
                          const std::function<bool()>& shown, int timeoutMs)
{
    return Step(effect, [&] { ClickAt(window, x, y); }, shown, timeoutMs);
}

bool TProgramSteps::ClickOn(const QString& name, const QString& effect, const std::function<bool()>& shown,
                            const QString& role, int timeoutMs)
{
    // The search has the whole timeout and so has the step after it, so a click can take up to
    // twice timeoutMs. A control not found has already been reported by WaitForFound.
    const TAccessibleControl control = WaitForControl(name, role, timeoutMs);
    if (control.Place.isEmpty())
        return false;
    return Step(effect, [&] { ClickIn(control.Place); }, shown, timeoutMs);
}

TAccessibleControl TProgramSteps::WaitForControl(const QString& name, const QString& role, int timeoutMs)
{
    return WaitForFound(QStringLiteral("the control \"") + name + QLatin1Char('"') +
                            (role.isEmpty() ? QString() : QStringLiteral(" (") + role + QLatin1Char(')')),
                        [&](const std::vector<TAccessibleControl>& controls) { return FindControl(controls, name, role); },
                        timeoutMs);
}

TAccessibleControl TProgramSteps::WaitForFieldBeside(const QString& label, int timeoutMs)
{
    return WaitForFound(QStringLiteral("the field beside \"") + label + QLatin1Char('"'),
                        [&](const std::vector<TAccessibleControl>& controls) { return FieldBeside(controls, label); },
                        timeoutMs);
}

TAccessibleControl TProgramSteps::WaitForFound(
    const QString& what, const std::function<const TAccessibleControl*(const std::vector<TAccessibleControl>&)>& find,
    int timeoutMs)
{
    // Kept outside the condition so that the failure can list what the last look found.
    std::vector<TAccessibleControl> controls;
    TAccessibleControl found;
    if (WaitFor([&] {
            controls = Controls();
            const TAccessibleControl* control = find(controls);
            // Copied at once, since the pointer may lead into the list that the next look
            // replaces.
            if (control)
                found = *control;
            return control != nullptr;
        }, timeoutMs))
        return found;
    ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what.toStdString() << "; shown are:\n"
                  << Described(controls).toStdString();
    return {};
}

std::vector<TAccessibleControl> TProgramSteps::Controls() const
{
    return ShownControls(m_environment);
}

void TProgramSteps::ClickIn(const QRect& place)
{
    ClickAtScreen(place.center());
}

void TProgramSteps::ClickAt(const QString& window, int x, int y)
{
    const QRect place = Geometry(window);
    // In a window at x 100 that is 1000 wide, x 10 gives 110 on the screen and x -10 gives 100 +
    // 1000 - 10 = 1090.
    ClickAtScreen({place.x() + (x < 0 ? place.width() + x : x), place.y() + (y < 0 ? place.height() + y : y)});
}

void TProgramSteps::ClickAtScreen(const QPoint& point)
{
    // No --sync: it would wait for ever when the pointer is there already.
    XDo({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    XDo({QStringLiteral("click"), QStringLiteral("1")});
}

void TProgramSteps::Key(const QString& key)
{
    // Modifiers held down at the moment are lifted for this key, so they don't turn it into
    // another shortcut.
    XDo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

// Needs at least two looks after a change. The first differs from the picture taken before the
// input, so it isn't still; the second, equal to the first, is still and differs from the start.
// Each call moves m_last on, so a step's condition should call it once a look.
bool TProgramSteps::ScreenChanged()
{
    const QImage now = Grab();
    const bool still = Differing(now, m_last) < ChangedPixels;
    m_last = now;
    return still && Differing(now, m_before) >= ChangedPixels;
}

QImage TProgramSteps::PictureOf(const QString& window)
{
    const QRect place = Geometry(window);
    // QImage::copy with a null rectangle would give the whole screen, so a window without a place
    // is answered first.
    return place.isEmpty() ? QImage() : Grab().copy(place);
}

bool TProgramSteps::Drawn(const QImage& picture)
{
    if (picture.isNull())
        return false;
    // A window not yet drawn is of one colour.
    QImage plain(picture.size(), picture.format());
    // The top-left pixel stands for the one colour; a drawn window has at least ChangedPixels
    // pixels that differ from it.
    plain.fill(picture.pixel(0, 0));
    return Differing(picture, plain) >= ChangedPixels;
}

bool TProgramSteps::Alike(const QImage& a, const QImage& b)
{
    return Differing(a, b) < ChangedPixels;
}

bool TProgramSteps::Settled(const QString& window, const QString& what, int timeoutMs)
{
    int stillLooks = 0;
    QImage last;
    const bool settled = WaitFor([&] {
        const QImage now = PictureOf(window);
        // The first look never counts, as it is compared with a null picture of another size. Five
        // still looks therefore take six looks at least, and one change or an undrawn picture
        // starts the count again from 0.
        stillLooks = Drawn(now) && Differing(now, last) < ChangedPixels ? stillLooks + 1 : 0;
        last = now;
        return stillLooks >= SettledLooks;
    }, timeoutMs);
    if (!settled)
        ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what.toStdString() << " to be drawn and still";
    return settled;
}

QImage TProgramSteps::Grab() const
{
    return m_server.Grab();
}

QRect TProgramSteps::Geometry(const QString& window)
{
    return m_server.PlaceOf(window);
}

QString TProgramSteps::XDo(const QStringList& arguments) const
{
    return RunXDo(m_environment, arguments);
}
