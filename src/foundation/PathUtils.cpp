/*
 * Joins, checks and looks up paths kept as Shift-JIS byte strings. Paths are converted to native
 * bytes or Qt strings only when the system is asked, and a path given by the caller that cannot be
 * converted counts as no folder or comes back as it was. The standard folders all go through
 * FolderOrHome and NativeLocation, which supply the home fallback and keep the home folder's
 * original bytes. Nothing here creates a folder.
 */
#include "foundation/PathUtils.h"

#include "foundation/JapaneseText.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

AnsiString StripLeadingBackslash(const AnsiString& name)
{
    // The first byte always starts a character.
    if (!name.empty() && name[0] == PathDelim)
        return name.substr(1);
    return name;
}

AnsiString PathCombine(const AnsiString& folder, const AnsiString& name)
{
    // The name comes back untouched here, leading separator included: "" and "/b" give "/b".
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    const int n = static_cast<int>(folder.size());
    const bool endsWithDelim = folder[n - 1] == PathDelim && !IsTrailByte(folder, n);
    // "/a/" and "/b" give "/a/b", but "/a" and "//b" give "/a//b", since one separator at most is
    // stripped.
    return folder + (endsWithDelim ? "" : AnsiString(1, PathDelim)) + StripLeadingBackslash(name);
}

bool HasInvalidFileNameChar(const AnsiString& name)
{
    // The search has to go by characters, because the second byte of a Shift-JIS character can
    // equal "\" or "|": "ソ" ends in 0x5C.
    static const char* const kInvalid[] = {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"};
    for (const char* c : kInvalid)
        if (DbcsPos(c, name) > 0)
            return true;
    return false;
}

bool IsDirectory(const AnsiString& path)
{
    if (path.empty())
        return false;
    try {
        struct stat status {};
        // stat follows symbolic links, so a link to a folder counts as a folder. The mode is read
        // only after stat has succeeded.
        return ::stat(ModelPathToNative(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
    } catch (const EConvertError&) {
        return false;
    }
}

AnsiString ResolveShortcut(const AnsiString& path)
{
    QString qpath;
    try {
        qpath = ModelPathToQString(path);
    } catch (const EConvertError&) {
        return path;
    }
    const QFileInfo info(qpath);
    if (!info.isSymLink())
        return path;
    // The target need not exist: a dangling link still gives the path it points to.
    return PathToModel(info.symLinkTarget());
}

namespace {

// Qt decodes the home folder's name as UTF-8, so a home whose name is not UTF-8 comes back
// with U+FFFD; the folders under it are named from the environment's own bytes instead.
AnsiString NativeLocation(const QString& location)
{
    const QByteArray home = qgetenv("HOME");
    const QString decodedHome = QFile::decodeName(home);
    // The "/" after the home name keeps "/home/ann2" from passing as a folder inside "/home/ann".
    if (!home.isEmpty() && (location == decodedHome || location.startsWith(decodedHome + QLatin1Char('/')))) {
        // With home "/home/ann" and location "/home/ann/Documents", mid gives "/Documents", which
        // is appended to the undecoded bytes of HOME.
        const QByteArray native = home + QFile::encodeName(location.mid(decodedHome.size()));
        return NativePathToModel(native);
    }
    return PathToModel(location);
}

// The folder, or the home folder when the system names none.
AnsiString FolderOrHome(const QString& folder)
{
    return NativeLocation(QDir::cleanPath(folder.isEmpty() ? QDir::homePath() : folder));
}

} // namespace

AnsiString GetMyDocumentsFolder()
{
    return FolderOrHome(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

AnsiString GetSpecialFolder(TSpecialFolder folder)
{
    // A value outside the enumeration falls through the switch and gives the home folder.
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
