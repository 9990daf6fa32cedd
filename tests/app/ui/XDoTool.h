#pragma once
// xdotool on a whole-program test's X server, which the environment names (DISPLAY).

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// Runs xdotool; answers its output (empty on failure).
QString RunXDo(const QProcessEnvironment& environment, const QStringList& arguments);
// The first shown window whose title holds the text (a regular expression), empty while there is none.
QString ShownWindowNamed(const QProcessEnvironment& environment, const QString& title);
QString WindowTitle(const QProcessEnvironment& environment, const QString& window);
// Focuses the window and sends it the keys, one after the other.
void SendKeys(const QProcessEnvironment& environment, const QString& window, const QStringList& keys);
// The window's place and size on the screen (empty when it cannot be asked).
QRect WindowGeometry(const QProcessEnvironment& environment, const QString& window);
// Clicks the first button at the point of the window; a negative coordinate counts from its
// right or bottom edge.
void ClickInWindow(const QProcessEnvironment& environment, const QString& window, int x, int y);
