/*
 * Drives the windows of an X server by running a separate xdotool process for each step and
 * reading its output. Every function goes through RunXDo, which blocks until the process ends, so
 * steps happen in call order. A window is handed around as the id string that xdotool printed:
 * ShownWindowNamed yields it and the other functions take it. Nothing is kept between calls.
 */
#include "XDoTool.h"

#include <QProcess>

QString RunXDo(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // A failed start and a run longer than 10000 ms both make the wait return false, so the exit
    // code is read only after the process has ended.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString ShownWindowNamed(const QProcessEnvironment& environment, const QString& title)
{
    return RunXDo(environment, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}

QString WindowTitle(const QProcessEnvironment& environment, const QString& window)
{
    return RunXDo(environment, {QStringLiteral("getwindowname"), window});
}

void SendKeys(const QProcessEnvironment& environment, const QString& window, const QStringList& keys)
{
    // The key commands name no window and reach whichever has the focus; --sync waits until the
    // focus has moved.
    RunXDo(environment, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    for (const QString& key : keys)
        RunXDo(environment, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

QRect WindowGeometry(const QProcessEnvironment& environment, const QString& window)
{
    int values[4] = {};  // X, Y, WIDTH, HEIGHT
    const QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT")};
    const QString geometry = RunXDo(environment, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QString& line : geometry.split(QLatin1Char('\n')))
        for (int i = 0; i < 4; ++i)
            if (line.startsWith(names[i] + QLatin1Char('=')))
                values[i] = line.section(QLatin1Char('='), 1).toInt();
    // Empty output matches no name and leaves four zeros, which make an empty rectangle.
    return QRect(values[0], values[1], values[2], values[3]);
}

void ClickInWindow(const QProcessEnvironment& environment, const QString& window, int x, int y)
{
    // With a frame at x 100 and 800 wide, x = -10 gives 100 + 790 = 890.
    const QRect frame = WindowGeometry(environment, window);
    // No --sync: it would wait for ever when the pointer is there already.
    RunXDo(environment, {QStringLiteral("mousemove"), QString::number(frame.x() + (x < 0 ? frame.width() + x : x)),
                         QString::number(frame.y() + (y < 0 ? frame.height() + y : y))});
    RunXDo(environment, {QStringLiteral("click"), QStringLiteral("1")});
}
