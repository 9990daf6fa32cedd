#pragma once
// The one way the program replaces a file: a new file beside the target (".<name>.~XXXXXX",
// locked while it is written), every write checked, the buffer flushed and checked, the bytes
// synced and their size on the disk compared before the rename. Any failure drops the new file, leaves the old one byte for byte and raises
// EWriteError with the system's reason, so the caller can show its own message.

// The target is named by its exact bytes: Qt's own QSaveFile takes a QString, which cannot
// name a file whose name is not UTF-8.

#include "platform/AnsiString.h"

#include <QByteArray>
#include <QFile>

class TCheckedSaveFile : public QFile {
public:
    // The target as the system's bytes; a link is followed to the file it names.
    explicit TCheckedSaveFile(const QByteArray& nativePath);
    explicit TCheckedSaveFile(const QString& path);
    // Drops the new file when it was not committed.
    ~TCheckedSaveFile() override;

    // Makes the new file beside the target (write modes only); false with errno set.
    bool open(OpenMode mode) override;
    // Replaces the target with what was written; raises EWriteError as above.
    void CommitChecked();
    // Drops the new file; the target stays as it was.
    void CancelWriting();
    // Why the write that failed failed.
    AnsiString FailureReason() const;

    bool resize(qint64 size) override;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    [[noreturn]] void Fail(int errorCode);
    void ReleaseLock();

    QByteArray m_target;    // the file replaced on commit
    QByteArray m_temporary; // the new file while it is written
    bool m_failed = false;
    int m_errorCode = 0; // of the first failed write, 0 when the system gave none
    qint64 m_end = 0;    // the size of the file as written
    int m_lock = -1;     // holds the new file's lock while it is written
};

// Replaces the file at path with bytes; raises EFCreateError when the new file cannot be
// made and EWriteError when it cannot be written.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

// Why a write failed, from the system's error code (0 when the system gave none).
AnsiString WriteFailureReason(int errorCode);
// "ファイルを作成できません: path" and why, from the system's error code.
AnsiString CreateFailureText(const AnsiString& path, int errorCode);

// Removes the new files that saves of the target left beside it when they never ended (a
// killed program): only names of the form this file makes for that target, and none that a
// save still writes.
void RemoveLeftoverSaveFiles(const QByteArray& nativeTarget);

// The file a save of path replaces: where its links lead, in its folder's real path.
QByteArray SaveTargetOf(const QByteArray& nativePath);
