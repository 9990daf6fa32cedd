#include "app/DataTreeCopy.h"

#include "app/DisplayablePath.h"
#include "foundation/FileUtils.h"
#include "platform/Exceptions.h"
#include "platform/SafeFile.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QFileInfoList EntriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(kEntries, QDir::Name);
}

bool IsFolderLink(const QFileInfo& entry)
{
    return entry.isSymLink() && entry.isDir();
}

} // namespace

// --- TDataManifest

TDataManifest::TDataManifest(QString fileName) : m_fileName(std::move(fileName))
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject files = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        m_entries.insert(it.key(), {entry.value(QStringLiteral("size")).toInteger(-1),
                                    entry.value(QStringLiteral("modified")).toInteger(-1)});
    }
}

QString TDataManifest::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/permaro3/copied-data-files.json");
}

void TDataManifest::Record(const QString& path)
{
    const QFileInfo info(path);
    m_entries.insert(info.absoluteFilePath(), {info.size(), info.lastModified().toMSecsSinceEpoch()});
}

bool TDataManifest::IsUnchangedCopy(const QString& path) const
{
    const QFileInfo info(path);
    const auto it = m_entries.constFind(info.absoluteFilePath());
    return it != m_entries.constEnd() && info.isFile() && it->Size == info.size() &&
           it->ModifiedMs == info.lastModified().toMSecsSinceEpoch();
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
        count += entry.isDir() ? CountFiles(entry.filePath()) : 1;
    }
    return count;
}

int TDataTreeCopier::CopyTree(const QString& destination, const QString& source)
{
    int count = 0;
    const QDir target(destination);
    for (const QFileInfo& entry : EntriesOf(source)) {
        if (IsFolderLink(entry))
            continue;  // a link may lead back up the tree
        const QString path = target.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!QDir().mkpath(path)) {
                Fail(DisplayablePath(path) + Sjis("が作成できません"));
                continue;
            }
            count += CopyTree(path, entry.filePath());
            continue;
        }
        ++count;
        const QFileInfo existing(path);
        if (existing.exists() || existing.isSymLink())
            continue;  // never overwrites what the user has
        CopyFile(path, entry.filePath());
        if (m_progress)
            m_progress->Step();
    }
    return count;
}

void TDataTreeCopier::SyncTree(const QString& destination, const QString& source)
{
    const QDir target(destination);
    for (const QFileInfo& entry : EntriesOf(source)) {
        if (IsFolderLink(entry))
            continue;
        const QString path = target.filePath(entry.fileName());
        const QFileInfo existing(path);
        if (entry.isDir()) {
            // New program folders are not brought over; existing ones are kept up to date.
            if (existing.isDir() && !existing.isSymLink())
                SyncTree(path, entry.filePath());
            continue;
        }
        if (existing.exists() && existing.lastModified() >= entry.lastModified())
            continue;
        // A newer program file replaces only a copy the user has left as it was.
        if (existing.exists() && !m_manifest.IsUnchangedCopy(path))
            continue;
        if (existing.isSymLink() && !existing.exists())
            continue;
        CopyFile(path, entry.filePath());
    }
}

void TDataTreeCopier::CopyFile(const QString& destination, const QString& source)
{
    if (!IsSjisRepresentable(source) || !IsSjisRepresentable(destination)) {
        Fail(DisplayablePath(destination) + Sjis("が作成できません"));
        return;
    }
    try {
        CopyFileBuffered(QStringToSjis(source), QStringToSjis(destination), true);
        m_manifest.Record(destination);
    } catch (const Exception& e) {
        Fail(e.Message());
    }
}
