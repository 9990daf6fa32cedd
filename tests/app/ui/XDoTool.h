#pragma once
// xdotool on a whole-program test's X server, which the environment names (DISPLAY).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs xdotool; answers its output (empty on failure).
QString RunXDo(const QProcessEnvironment& environment, const QStringList& arguments);
// The first shown window whose title holds the text (a regular expression), empty while there is none.
QString ShownWindowNamed(const QProcessEnvironment& environment, const QString& title);
QString WindowTitle(const QProcessEnvironment& environment, const QString& window);
