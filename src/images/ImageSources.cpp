/*
 * Finds the picture library's category folders through a small locator text file, and keeps a list
 * of folders with the latest first. LibraryMenuFolders lists what lies below the folder
 * LibraryDataFolder answers, so a missing locator file simply gives an empty menu.
 */
#include "images/ImageSources.h"

#include "foundation/Environ.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

QString CleanPath(const QString& path)
{
    return QDir::cleanPath(path);
}

} // namespace

QString LibraryDataFolder(const QString& libraryFolder)
{
    QFile locator(QDir(libraryFolder).filePath(QStringLiteral("rmdat")));
    if (!locator.open(QIODevice::ReadOnly))
        return {};
    while (!locator.atEnd()) {
        // The locator is Shift-JIS text, as the program writes it, naming a folder.
        const QByteArray raw = locator.readLine();
        const QString line = ModelPathToDisplay(raw.toStdString()).trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (!line.contains(QLatin1String("DataPathName")) || equals < 0)
            continue;
        const QString name = line.mid(equals + 1).trimmed();
        // The first matching line decides, even when its name is empty. filePath leaves an
        // absolute name as it is and joins only a relative one.
        return name.isEmpty() ? QString() : CleanPath(QDir(libraryFolder).filePath(name));
    }
    return {};
}

QStringList LibraryMenuFolders(const QString& libraryFolder)
{
    const QString data = LibraryDataFolder(libraryFolder);
    // QDir takes an empty path as the current directory, whose sub-folders would be listed without
    // this return.
    if (data.isEmpty())
        return {};
    const QDir dir(data);
    QStringList folders;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << dir.filePath(name);
    return folders;
}

void MoveFolderToHistoryHead(TStrings& history, const AnsiString& folder)
{
    // Cleaning makes "C:/a/b/../c/" and "C:/a/c" equal; the comparison still regards case.
    const QString wanted = CleanPath(ModelPathToDisplay(folder));
    std::erase_if(history, [&](const AnsiString& entry) { return CleanPath(ModelPathToDisplay(entry)) == wanted; });
    history.insert(history.begin(), folder);
    if (history.size() > size_t(TEnvHistoryListSetting::MaxLoaded))
        history.resize(size_t(TEnvHistoryListSetting::MaxLoaded));
}
