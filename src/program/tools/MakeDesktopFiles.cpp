// MakeDesktopFiles: what the desktop needs of an installed program, written by the program's
// own file-type registration.
//   MakeDesktopFiles share FOLDER            the MIME package and the icons under FOLDER
//                                            (mime/packages, icons/hicolor)
//   MakeDesktopFiles entry EXECUTABLE FILE   the desktop entry that starts EXECUTABLE

#include "app/FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    std::fprintf(stderr, "MakeDesktopFiles: %s not written\n", qPrintable(path));
    return false;
}

bool WriteShare(const QString& folder)
{
    const bool package = WriteFile(folder + QStringLiteral("/mime/packages/") + DesignMimePackageName(),
                                   DesignMimePackage().toUtf8());
    return WriteDesignIcons(folder) && package;
}

} // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QStringLiteral("share") && argc == 3)
        return WriteShare(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (command == QStringLiteral("entry") && argc == 4)
        return WriteFile(QString::fromLocal8Bit(argv[3]),
                         DesignDesktopEntry(QString::fromLocal8Bit(argv[2])).toUtf8())
                   ? 0
                   : 1;
    std::fprintf(stderr, "usage: MakeDesktopFiles share FOLDER | entry EXECUTABLE FILE\n");
    return 2;
}
