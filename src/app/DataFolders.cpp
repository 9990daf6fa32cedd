/*
 * Locates the shipped data and the user's data folders, and keeps in the settings where the user's
 * folders are and whether the set-up has run. Settings that cannot be read give way to a default
 * or an empty text, and failed writes are logged, so callers get no error result from the setters.
 * WriteSetupMarker stores what ExpectedSetupMarker computes, and StoredSetupMarker reads it back
 * for comparison.
 */
#include "app/DataFolders.h"

#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kMarkerSource = "R&M-PELMARO-3";

void LogFailure(const char* what, const std::exception& e)
{
    qWarning().noquote() << what << "not stored:" << QString::fromUtf8(e.what());
}

} // namespace

QString ProgramDataFolder()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("PERMARO3_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    const QDir program(QCoreApplication::applicationDirPath());
    // Relative to the executable, not to the working directory: a program in /usr/bin looks in
    // /usr/share/permaro3.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/permaro3")));
    if (QFileInfo(installed).isDir())
        return installed;
    return QDir::cleanPath(program.filePath(QStringLiteral("data")));
}

QString ProgramDataFolder(const char* name)
{
    return QDir(ProgramDataFolder()).filePath(QString::fromLatin1(name));
}

AnsiString DataPathsKey()
{
    return LBLBaseKey() + "\\DataPaths";
}

AnsiString DataFolderPath(const char* name)
{
    try {
        TRegistry registry;
        // A key or value reported as absent, or an empty string, falls through to the default
        // without a log entry; an exception is logged first.
        if (registry.OpenKey(DataPathsKey(), false) && registry.ValueExists(name)) {
            const AnsiString stored = registry.ReadString(name);
            if (!stored.empty())
                return stored;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "DataPaths not read:" << QString::fromUtf8(e.what());
    }
    return PathCombine(UserDataRoot(), name);
}

void SetDataFolderPath(const char* name, const AnsiString& path)
{
    try {
        TRegistry registry;
        registry.OpenKey(DataPathsKey(), true);
        registry.WriteString(name, path);
        registry.Flush();
    } catch (const std::exception& e) {
        LogFailure("DataPaths", e);
    }
}

void WriteMissingDataFolderPaths()
{
    const AnsiString root = UserDataRoot();
    try {
        TRegistry registry;
        registry.OpenKey(DataPathsKey(), true);
        for (const char* name : DataFolderNames) {
            bool missing = true;
            // Each name has its own try: otherwise one unreadable value would jump to the outer
            // handler and leave the remaining names unwritten.
            try {
                missing = !registry.ValueExists(name) || registry.ReadString(name).empty();
            } catch (const std::exception&) {
                missing = true;  // a value of another type is no path
            }
            if (missing)
                registry.WriteString(name, PathCombine(root, name));
        }
        registry.Flush();
    } catch (const std::exception& e) {
        LogFailure("DataPaths", e);
    }
}

AnsiString ExpectedSetupMarker()
{
    AnsiString marker;
    // Each UTF-16 unit is padded to four upper-case digits, so "R" (0x52) becomes 0052 and the 13
    // characters give 52 digits. Changing the source text would make markers already stored stop
    // matching.
    for (const char16_t unit : QString::fromLatin1(kMarkerSource).toStdU16String())
        marker += QStringLiteral("%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    return marker;
}

AnsiString StoredSetupMarker()
{
    try {
        TRegistry registry;
        if (registry.OpenKey(LBLBaseKey(), false) && registry.ValueExists("SystemInfo"))
            return registry.ReadString("SystemInfo");
    } catch (const std::exception&) {
    }
    // A failed read is not logged and looks the same to the caller as a marker never written.
    return {};
}

void WriteSetupMarker()
{
    try {
        TRegistry registry;
        registry.OpenKey(LBLBaseKey(), true);
        registry.WriteString("SystemInfo", ExpectedSetupMarker());
        registry.Flush();
    } catch (const std::exception& e) {
        LogFailure("SystemInfo", e);
    }
}
