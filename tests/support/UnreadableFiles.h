#pragma once
// Entries that no reader of outside input may wait on or read: a named pipe, a link to
// /dev/zero and a folder, each under the same name in a folder of its own, so that every open
// path takes them as it takes its own files. A reader that blocks in open(2) on the pipe is
// let go by a watchdog (the pipe is opened for writing and closed), and Blocked() says so.

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TUnreadableFiles {
public:
    struct TEntry {
        const char* Kind;
        QString Folder; // holds only Path
        QString Path;
        int ErrorCode; // the reason UnreadableFileMessage gives
    };

    // name: the file name every entry takes (say "design.PMD"); under: the folder to make the
    // entries' folders in, a temporary one when empty.
    explicit TUnreadableFiles(const QString& name, const QString& under = {});
    ~TUnreadableFiles();
    TUnreadableFiles(const TUnreadableFiles&) = delete;
    TUnreadableFiles& operator=(const TUnreadableFiles&) = delete;

    const std::vector<TEntry>& Entries() const { return m_entries; }
    // A reader waited on the pipe until the watchdog let it go.
    bool Blocked() const { return m_blocked; }

private:
    void Watch();

    QTemporaryDir m_dir;
    std::vector<TEntry> m_entries;
    QString m_pipe;
    std::atomic<bool> m_blocked = false;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_watchdog;
};
