#pragma once
// Copying the program's data folders into the user's: the first copy never overwrites, later
// starts bring newer program files over copies the user has not changed. A manifest remembers
// what was copied (size and date of each copy), so a file the user edited is never replaced.
// Folder links are not followed; a file that cannot be copied is reported and the rest goes on.

#include "platform/AnsiString.h"

#include <QHash>
#include <QString>

// Shows how far the set-up has got.
class I_SetupProgress {
public:
    virtual ~I_SetupProgress() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The number of files to copy.
    virtual void Begin(int maximum) = 0;
    // One more file copied.
    virtual void Step() = 0;
};

class TDataManifest {
public:
    // Reads the manifest; a missing or unreadable one is empty (nothing then counts as an
    // unchanged copy, so nothing is replaced).
    explicit TDataManifest(QString fileName);
    // <data home>/permaro3/copied-data-files.json.
    static QString DefaultFileName();

    // The file at path (a model path) is a copy just made.
    void Record(const AnsiString& path);
    // The file at path is still as the program copied it.
    bool IsUnchangedCopy(const AnsiString& path) const;
    // Writes it atomically; false (logged) when it cannot be written.
    bool Save() const;

private:
    struct TEntry {
        qint64 Size = 0;
        qint64 ModifiedMs = 0;
    };
    QString m_fileName;
    QHash<QString, TEntry> m_entries;
};

class TDataTreeCopier {
public:
    // progress may be nullptr.
    TDataTreeCopier(TDataManifest& manifest, I_SetupProgress* progress);

    // Files under the folder (hidden ones too), without entering folder links.
    static int CountFiles(const QString& folder);
    // Copies every file that the destination (a model path: the user's folders may have any
    // name) lacks, creating subfolders; answers the number of files seen.
    int CopyTree(const AnsiString& destination, const QString& source);
    // Copies files the destination lacks and replaces unchanged copies by newer program
    // files, inside subfolders the destination already has.
    void SyncTree(const AnsiString& destination, const QString& source);

    // What could not be copied or created, as the messages of the copy say it.
    const TStrings& Failures() const { return m_failures; }

private:
    void CopyFile(const AnsiString& destination, const QString& source);
    void Fail(const AnsiString& message) { m_failures.push_back(message); }

    TDataManifest& m_manifest;
    I_SetupProgress* m_progress;
    TStrings m_failures;
};
