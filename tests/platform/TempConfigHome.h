#pragma once
// Points the user's configuration folder (where the settings tree lives) and data folder
// (where the desktop keeps its recent documents) at fresh temporary folders for the life of
// the object, and restores the previous values afterwards. Writes still deferred at the end go
// to these folders, not to the next test's.

#include "platform/DeferredWrites.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempConfigHome {
public:
    TempConfigHome() : m_config("XDG_CONFIG_HOME"), m_data("XDG_DATA_HOME")
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", DataPath().toUtf8());
    }
    ~TempConfigHome() { RunDeferredWrites(); }
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    // The configuration folder.
    QString Path() const { return m_dir.path(); }
    QString DataPath() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    struct Saved {
        explicit Saved(const char* name) : name(name), wasSet(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
        ~Saved()
        {
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    Saved m_config;
    Saved m_data;
    QTemporaryDir m_dir;
};
