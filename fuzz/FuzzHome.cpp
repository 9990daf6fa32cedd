/*
 * Keeps one temporary folder for the whole process and gives every object the same home subfolder
 * in it. Each construction deletes and remakes that subfolder, so files written for one input are
 * gone before the next. Objects should therefore not overlap: a second one empties the folder the
 * first is using.
 */
#include "FuzzHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

const QTemporaryDir& ProcessFolder()
{
    // Made on first use and kept until the process ends, when QTemporaryDir removes it with its
    // contents.
    static const QTemporaryDir folder;
    return folder;
}

QString HomeFolder()
{
    return ProcessFolder().filePath(QStringLiteral("home"));
}

// A variable that was unset is removed again, because an empty value would still count as set.
void Restore(const char* name, bool wasSet, const QByteArray& value)
{
    if (wasSet)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

// The initialisers read the old values before the body overwrites them.
TFuzzHome::TFuzzHome()
    : m_config{"XDG_CONFIG_HOME", qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")},
      m_data{"XDG_DATA_HOME", qEnvironmentVariableIsSet("XDG_DATA_HOME"), qgetenv("XDG_DATA_HOME")}
{
    QDir(HomeFolder()).removeRecursively();
    QDir().mkpath(HomeFolder());
    qputenv(m_config.Name, HomeFolder().toUtf8());
    qputenv(m_data.Name, HomeFolder().toUtf8());
}

TFuzzHome::~TFuzzHome()
{
    Restore(m_config.Name, m_config.WasSet, m_config.Value);
    Restore(m_data.Name, m_data.WasSet, m_data.Value);
}

QString TFuzzHome::Path() const
{
    return HomeFolder();
}

QString TFuzzHome::WriteFile(const QString& path, const uint8_t* data, size_t size) const
{
    const QString fileName = QDir(HomeFolder()).filePath(path);
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();  // the fuzzing folder itself fails: nothing after this would mean anything
    return fileName;
}

// An empty file and an unreadable one give the same empty result.
TFuzzInput FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return TFuzzInput(bytes.begin(), bytes.end());
}
