#include "foundation/PathUtils.h"

#include "foundation/JapaneseText.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AnsiString StripLeadingBackslash(const AnsiString& name)
{
    // The first byte always starts a character.
    if (!name.empty() && name[0] == PathDelim)
        return name.substr(1);
    return name;
}

AnsiString PathCombine(const AnsiString& folder, const AnsiString& name)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    const int n = static_cast<int>(folder.size());
    const bool endsWithDelim = folder[n - 1] == PathDelim && !IsTrailByte(folder, n);
    return folder + (endsWithDelim ? "" : AnsiString(1, PathDelim)) + StripLeadingBackslash(name);
}

bool HasInvalidFileNameChar(const AnsiString& name)
{
    static const char* const kInvalid[] = {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"};
    for (const char* c : kInvalid)
        if (DbcsPos(c, name) > 0)
            return true;
    return false;
}

bool ToModelPath(const QString& path, AnsiString& out)
{
    if (!IsSjisRepresentable(path)) {
        ShowError(Sjis("ファイル名に使えない文字があります"));
        return false;
    }
    out = QStringToSjis(path);
    return true;
}

bool IsDirectory(const AnsiString& path)
{
    if (path.empty())
        return false;
    try {
        return QFileInfo(SjisPathToQString(path)).isDir();
    } catch (const EConvertError&) {
        return false;
    }
}

AnsiString ResolveShortcut(const AnsiString& path)
{
    QString qpath;
    try {
        qpath = SjisPathToQString(path);
    } catch (const EConvertError&) {
        return path;
    }
    const QFileInfo info(qpath);
    if (!info.isSymLink())
        return path;
    // A target without a Shift-JIS form cannot be named by the model: keep the link.
    try {
        return QStringToSjis(info.symLinkTarget());
    } catch (const EConvertError&) {
        return path;
    }
}

namespace {

// The first of the candidates that has a Shift-JIS form; the home folder as the last resort.
AnsiString FolderOrHome(const QString& folder)
{
    if (!folder.isEmpty() && IsSjisRepresentable(folder))
        return QStringToSjis(QDir::cleanPath(folder));
    return QStringToSjis(QDir::homePath());
}

} // namespace

AnsiString GetMyDocumentsFolder()
{
    return FolderOrHome(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

AnsiString GetSpecialFolder(TSpecialFolder folder)
{
    QStandardPaths::StandardLocation location = QStandardPaths::HomeLocation;
    switch (folder) {
    case TSpecialFolder::Desktop: location = QStandardPaths::DesktopLocation; break;
    case TSpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
    case TSpecialFolder::Pictures: location = QStandardPaths::PicturesLocation; break;
    case TSpecialFolder::Music: location = QStandardPaths::MusicLocation; break;
    case TSpecialFolder::Videos: location = QStandardPaths::MoviesLocation; break;
    case TSpecialFolder::Downloads: location = QStandardPaths::DownloadLocation; break;
    case TSpecialFolder::Home: location = QStandardPaths::HomeLocation; break;
    case TSpecialFolder::AppConfig: location = QStandardPaths::GenericConfigLocation; break;
    case TSpecialFolder::AppData: location = QStandardPaths::GenericDataLocation; break;
    case TSpecialFolder::Fonts: location = QStandardPaths::FontsLocation; break;
    case TSpecialFolder::Temp: location = QStandardPaths::TempLocation; break;
    }
    return FolderOrHome(QStandardPaths::writableLocation(location));
}

AnsiString UserDataRoot()
{
    return PathCombine(GetMyDocumentsFolder(), AppTitle);
}
