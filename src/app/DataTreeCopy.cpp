/*
 * Copies shipped files into the user's folders and tracks which copies are still untouched.
 * CopyTree and SyncTree walk a source tree and hand single files to CopyFile, which records each
 * new copy in the shared TDataManifest; SyncTree asks that manifest before it replaces anything.
 * Failures are collected as messages while the walk goes on. The copier does not save the
 * manifest: the caller has to call Save afterwards, or the next start will not recognise the new
 * copies.
 */
#include "app/DataTreeCopy.h"

#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/SafeFile.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// Hidden and System entries are left out by QDir unless asked for. Without NoDotAndDotDot the
// recursion would enter the same folder and its parent again.
constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QFileInfoList EntriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(kEntries, QDir::Name);
}

bool IsFolderLink(const QFileInfo& entry)
{
    // isDir follows the link, so a link to a file is not caught here and is treated as a file.
    return entry.isSymLink() && entry.isDir();
}

} // namespace

// --- TDataManifest

TDataManifest::TDataManifest(QString fileName) : m_fileName(std::move(fileName))
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Each step of this chain gives an empty value for broken JSON or a wrong type, so a damaged
    // manifest ends as an empty one without an exception.
    const QJsonObject files = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // A missing number becomes -1, a size that no real file has, so such an entry does not
        // match.
        m_entries.insert(it.key(), {entry.value(QStringLiteral("size")).toInteger(-1),
                                    entry.value(QStringLiteral("modified")).toInteger(-1)});
    }
}

QString TDataManifest::DefaultFileName()
{
    return QtReachableFolder(ModelPathToNative(GetSpecialFolder(TSpecialFolder::AppData))) +
           QStringLiteral("/permaro3/copied-data-files.json");
}

void TDataManifest::Record(const AnsiString& path)
{
    // The facts are taken from the finished copy, not from its source, because IsUnchangedCopy
    // later compares the copy with itself.
    const TFileFacts facts = FileFactsOf(path);
    m_entries.insert(ModelPathToDisplay(path), {facts.Size, facts.ModifiedMs});
}

bool TDataManifest::IsUnchangedCopy(const AnsiString& path) const
{
    const TFileFacts facts = FileFactsOf(path);
    const auto it = m_entries.constFind(ModelPathToDisplay(path));
    // Size and date must both match: a copy recorded with 100 bytes that now has 101 counts as the
    // user's own.
    return it != m_entries.constEnd() && facts.IsFile && it->Size == facts.Size && it->ModifiedMs == facts.ModifiedMs;
}

bool TDataManifest::Save() const
{
    QJsonObject files;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        files.insert(it.key(), QJsonObject{{QStringLiteral("size"), it->Size}, {QStringLiteral("modified"), it->ModifiedMs}});
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    try {
        ReplaceFileContents(m_fileName, QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson());
        return true;
    } catch (const Exception& e) {
        qWarning().noquote() << "the list of copied data files cannot be written:" << m_fileName << e.what();
        return false;
    }
}

// --- TDataTreeCopier

TDataTreeCopier::TDataTreeCopier(TDataManifest& manifest, I_SetupProgress* progress)
    : m_manifest(manifest), m_progress(progress)
{
}

int TDataTreeCopier::CountFiles(const QString& folder)
{
    int count = 0;
    for (const QFileInfo& entry : EntriesOf(folder)) {
        if (IsFolderLink(entry))
            continue;
        // Skips the same entries as CopyTree, so both counts agree as long as every folder can be
        // created.
        count += entry.isDir() ? CountFiles(entry.filePath()) : 1;
    }
    return count;
}

int TDataTreeCopier::CopyTree(const AnsiString& destination, const QString& source)
{
    int count = 0;
    for (const QFileInfo& entry : EntriesOf(source)) {
        if (IsFolderLink(entry))
            continue;  // a link may lead back up the tree
        const AnsiString path = PathCombine(destination, PathToModel(entry.fileName()));
        if (entry.isDir()) {
            // When the folder cannot be made its whole subtree is skipped, and its files are
            // missing from the count.
            if (!MakeFolderPath(path)) {
                Fail(path + Sjis("が作成できません"));
                continue;
            }
            count += CopyTree(path, entry.filePath());
            continue;
        }
        // Counted before the existence test, so files the user already has are part of the result,
        // though they bring no progress step.
        ++count;
        if (FileFactsOf(path, false).Exists)
            continue;  // never overwrites what the user has
        CopyFile(path, entry.filePath());
        if (m_progress)
            m_progress->Step();
    }
    return count;
}

void TDataTreeCopier::SyncTree(const AnsiString& destination, const QString& source)
{
    for (const QFileInfo& entry : EntriesOf(source)) {
        if (IsFolderLink(entry))
            continue;
        const AnsiString path = PathCombine(destination, PathToModel(entry.fileName()));
        const TFileFacts existing = FileFactsOf(path);
        if (entry.isDir()) {
            // New program folders are not brought over; existing ones are kept up to date.
            if (existing.IsFolder && !FileFactsOf(path, false).IsLink)
                SyncTree(path, entry.filePath());
            continue;
        }
        // An equal date counts as up to date. With a program file dated 2000, a copy dated 2000 or
        // 2500 stays, while one dated 1500 goes on to the manifest check.
        if (existing.Exists && existing.ModifiedMs >= entry.lastModified().toMSecsSinceEpoch())
            continue;
        // A newer program file replaces only a copy the user has left as it was.
        if (existing.Exists && !m_manifest.IsUnchangedCopy(path))
            continue;
        // The path leads to nothing, yet a link stands there: its target is missing. The link is
        // left as the user has it.
        if (!existing.Exists && FileFactsOf(path, false).IsLink)
            continue;
        // Reached when the file is missing or is an older, unchanged copy. A shipped file the user
        // deleted therefore comes back if its folder still exists.
        CopyFile(path, entry.filePath());
    }
}

// Does not ask whether the destination may be replaced; both callers must have decided that.
void TDataTreeCopier::CopyFile(const AnsiString& destination, const QString& source)
{
    try {
        CopyFileBuffered(PathToModel(source), destination, true);
        // Runs only after a copy that did not throw, so a failed one is not recorded as fresh.
        m_manifest.Record(destination);
    } catch (const Exception& e) {
        Fail(e.Message());
    }
}
