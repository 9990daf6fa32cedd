#pragma once
// One running instance per user and display. The lock and the socket of the running instance
// live in the user's runtime folder, which only the user can enter; the lock is taken in one
// atomic step, and a lock left by a crashed instance counts as free.

#include <QString>
#include <memory>

class QLockFile;

// The base of the lock's and the socket's names: the instance name made fit for a file name,
// then the display ("RM-PELMARO-3-_0" on display ":0").
QString InstanceBaseName(const QString& display);
// $WAYLAND_DISPLAY, else $DISPLAY, else "none".
QString CurrentDisplayName();

// $XDG_RUNTIME_DIR when it is a folder of this user that nobody else may enter; otherwise
// /tmp/permaro3-<uid>, made with mode 0700 when missing and taken only when it is such a
// folder (never through a symbolic link). Empty when neither will do.
QString UserRuntimeFolder();
// The folder is a real folder (not a link) owned by this user, with no access for others.
bool IsPrivateFolder(const QString& path);

class TInstanceLock {
public:
    // Lock and socket paths inside folder, from the base name.
    TInstanceLock(const QString& folder, const QString& baseName);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Takes the lock without waiting; false when another live instance holds it.
    bool TryLock();
    bool IsLocked() const;
    QString LockPath() const { return m_lockPath; }
    QString SocketPath() const { return m_socketPath; }

private:
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
};
