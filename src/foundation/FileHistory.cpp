#include "foundation/FileHistory.h"

#include "foundation/LBLEnviron.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <string>

namespace {

constexpr int MaxFiles = 10;

AnsiString HistoryKey()
{
    return LBLBaseKey() + "\\FileHistories";
}

AnsiString ValueName(int n)
{
    return "File" + std::to_string(n);
}

// Absolute and cleaned; symbolic links resolved when the file exists. Empty when the path
// has no Linux form.
QString CanonicalForm(const AnsiString& path)
{
    QString text;
    try {
        text = SjisToQString(path);
    } catch (const EConvertError&) {
        return QString();
    }
    if (text.isEmpty())
        return QString();
    const QFileInfo info(text);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    return QDir::cleanPath(info.absoluteFilePath());
}

bool FileExists(const AnsiString& path)
{
    try {
        const QFileInfo info(SjisToQString(path));
        return !path.empty() && info.exists() && !info.isDir();
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

bool IsSameFile(const AnsiString& a, const AnsiString& b)
{
    const QString ca = CanonicalForm(a);
    const QString cb = CanonicalForm(b);
    if (ca.isEmpty() || cb.isEmpty())
        return a == b;
    return ca == cb;
}

TStrings LoadFileHistory()
{
    TStrings files;
    TRegistry registry;
    if (!registry.OpenKey(HistoryKey(), false))
        return files;
    for (int n = 1; n <= MaxFiles; ++n) {
        const AnsiString name = ValueName(n);
        if (!registry.ValueExists(name))
            continue;
        AnsiString path;
        try {
            path = registry.ReadString(name);
        } catch (const ERegistryException& e) {
            qWarning("settings: %s: %s", name.c_str(), e.what());
            continue;
        }
        if (FileExists(path))
            files.push_back(std::move(path));
    }
    return files;
}

void SaveFileHistory(const TStrings& files)
{
    TRegistry registry;
    if (!registry.OpenKey(HistoryKey(), true))
        throw ERegistryException("Cannot open the file history");
    for (int n = 1; n <= MaxFiles; ++n) {
        if (n <= static_cast<int>(files.size()))
            registry.WriteString(ValueName(n), files[static_cast<size_t>(n - 1)]);
        else
            registry.DeleteValue(ValueName(n));
    }
    registry.Flush();
}

void AddFileHistory(const AnsiString& path)
{
    try {
        TStrings files = LoadFileHistory();
        for (auto it = files.begin(); it != files.end(); ++it)
            if (IsSameFile(path, *it)) {
                files.erase(it);
                break;
            }
        files.insert(files.begin(), path);
        SaveFileHistory(files);
    } catch (const std::exception& e) {
        qWarning("settings: the recent-file list was not updated: %s", e.what());
    }
}
