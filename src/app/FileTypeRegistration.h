#pragma once
// The design file type, registered for the user the freedesktop way: a MIME type that knows
// design files by their signature and by their name, and a desktop entry that opens them with
// this program as the type's default.

#include <QString>
#include <QStringList>

// "application/x-permaro3-design".
QString DesignMimeType();
// "permaro3.desktop".
QString DesktopEntryName();

// The shared-mime-info package: the signature "VRK-DT" at the start, or the extension in any
// letter case; both weigh more than other programs' types of the same extension. The
// program's own spelling ".PMD" is also given as it is, for the tools that read the glob
// list without weights.
QString DesignMimePackage();
// One argument of an Exec line, quoted by the desktop entry rules (and escaped as the value
// of a desktop entry key).
QString QuoteDesktopExecArgument(const QString& argument);
// The desktop entry that opens the files with the program at executable.
QString DesignDesktopEntry(const QString& executable);

// Writes both into the user's data folder and lets the desktop's databases know, with the
// program as the type's default. Tools that are not installed are skipped; what failed is
// answered (and logged), never raised.
QStringList RegisterDesignFileType(const QString& executable);
