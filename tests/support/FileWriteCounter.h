#pragma once
// Counts the times a file that exists is written from now on: closed after writing, or
// replaced by a rename (as an atomic replacement does), as the kernel reports them for its
// folder.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

class TFileWriteCounter {
public:
    explicit TFileWriteCounter(const QString& path)
        : m_name(QFile::encodeName(QFileInfo(path).fileName())), m_watch(::inotify_init1(IN_NONBLOCK))
    {
        if (m_watch >= 0)
            ::inotify_add_watch(m_watch, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~TFileWriteCounter()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    TFileWriteCounter(const TFileWriteCounter&) = delete;
    TFileWriteCounter& operator=(const TFileWriteCounter&) = delete;

    // The writes since the last call; -1 when the folder cannot be watched.
    int Writes()
    {
        if (m_watch < 0)
            return -1;
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count += event->len > 0 && m_name == event->name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    QByteArray m_name;
    int m_watch = -1;
};
