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

// "permaro3.xml": the package's file name in mime/packages.
QString DesignMimePackageName();
// The shared-mime-info package: the signature "VRK-DT" at the start, or the extension in any
// letter case; both weigh more than other programs' types of the same extension. The
// program's own spelling ".PMD" is also given as it is, for the tools that read the glob
// list without weights.
QString DesignMimePackage();
// One argument of an Exec line by the desktop entry rules: quoted only when it holds a reserved
// character (a blank, a quote, "$" ...), so that openers that read the line simply still find the
// program, and escaped as the value of a desktop entry key.
QString QuoteDesktopExecArgument(const QString& argument);
// "permaro3": the program's icon in the desktop's icon theme.
QString ProgramIconName();
// The program's icon and the design files' icon at each of the theme's fixed sizes, under
// share/icons/hicolor; false (and logged) when one was not written.
bool WriteDesignIcons(const QString& share);
// The desktop entry that opens the files with the program at executable, with its icon.
QString DesignDesktopEntry(const QString& executable);

// True when the program at executable was installed with its desktop entry and MIME package
// (<prefix>/bin and <prefix>/share) and the desktop reads <prefix>/share: the user's data
// folder or one of $XDG_DATA_DIRS.
bool InstallationProvidesDesignFileType(const QString& executable);

// Writes both, and the icons, into the user's data folder and lets the desktop's databases
// know, with the program as the type's default; an installed program's system files are not written again,
// only the default is set. Tools that are not installed are skipped; what failed is answered
// (and logged), never raised.
QStringList RegisterDesignFileType(const QString& executable);
