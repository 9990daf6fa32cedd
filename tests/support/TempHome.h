#pragma once
// A private home for one test: HOME, the settings, data and runtime folders point into a
// temporary folder; everything is put back after.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// The documents folder is HOME/Documents.
class TTempHome {
public:
    TTempHome()
    {
        const QString root = m_dir.path();
        Set("HOME", root);
        Set("XDG_CONFIG_HOME", root + QStringLiteral("/.config"));
        Set("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
        Set("XDG_RUNTIME_DIR", root + QStringLiteral("/run"));
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~TTempHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    TTempHome(const TTempHome&) = delete;
    TTempHome& operator=(const TTempHome&) = delete;

    QString Path() const { return m_dir.path(); }
    QString Documents() const { return m_dir.path() + QStringLiteral("/Documents"); }
    QString DataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    QString ConfigHome() const { return m_dir.path() + QStringLiteral("/.config"); }
    QString Runtime() const { return m_dir.path() + QStringLiteral("/run"); }

    // Sets a variable for the life of the home.
    void Set(const char* name, const QString& value) { SetBytes(name, value.toUtf8()); }
    // The same with the variable's own bytes, which need not be UTF-8 (a home named so).
    void SetBytes(const char* name, const QByteArray& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }

private:
    struct TSaved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QTemporaryDir m_dir;
    std::vector<TSaved> m_saved;
};
