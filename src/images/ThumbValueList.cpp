/*
 * Fills the list behind a thumbnail grid with the entries of a folder or with the recent designs.
 * Scan starts from an empty list and adds subfolders before files, each group sorted by path. The
 * list's mode decides whether files are filtered by image type and is stored with each file's
 * entry.
 */
#include "images/ThumbValueList.h"

#include "foundation/FileHistory.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QStringList SortedPaths(const QFileInfoList& entries)
{
    QStringList paths;
    for (const QFileInfo& entry : entries)
        paths << entry.absoluteFilePath();
    // Compares character codes, so "B" comes before "a".
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The recent designs still there, most recent first; a damaged stored path is left out.
QStringList RecentDesigns()
{
    QStringList paths;
    for (const AnsiString& file : LoadFileHistory()) {
        try {
            paths << ModelPathToQString(file);
        } catch (const Exception&) {
        }
    }
    return paths;
}

} // namespace

bool IsThumbImageFile(const QString& fileName)
{
    static const QStringList extensions = {QStringLiteral("WMF"), QStringLiteral("EMF"), QStringLiteral("BMP"),
                                           QStringLiteral("ICO"), QStringLiteral("JPG"), QStringLiteral("GIF"),
                                           QStringLiteral("TIF")};
    // Only the part after the last dot counts, so "a.bmp.txt" is no image. The dot is looked for
    // before the letters are normalized.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // Full-width letters count as their half-width forms.
    const QString extension = fileName.mid(dot + 1).normalized(QString::NormalizationForm_KC).toUpper();
    return extensions.contains(extension);
}

int TThumbValueList::IndexOfPath(const QString& path) const
{
    // The match is exact, case included, and the first one wins.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Path == path)
            return int(i);
    }
    return -1;
}

void TThumbValueList::Add(const QStringList& paths, TThumbListMode mode)
{
    for (const QString& path : paths) {
        TThumbValue value;
        value.Path = path;
        value.Mode = mode;
        m_items.push_back(std::move(value));
    }
}

void TThumbValueList::Scan(const QString& folder, const QString& mask, bool includeFolders)
{
    m_items.clear();
    // Needed because a QDir with an empty path stands for the current directory.
    if (folder.isEmpty())
        return;
    if (folder == QLatin1String(FileHistoriesFolder)) {
        Add(RecentDesigns(), m_mode);
        return;
    }
    const QDir dir(folder);
    if (includeFolders)
        Add(SortedPaths(dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)), TThumbListMode::Folder);
    QFileInfoList files;
    for (const QFileInfo& entry : dir.entryInfoList({mask}, QDir::Files)) {
        if (m_mode != TThumbListMode::Image || IsThumbImageFile(entry.fileName()))
            files << entry;
    }
    Add(SortedPaths(files), m_mode);
}
