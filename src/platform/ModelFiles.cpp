/*
 * Works on files through POSIX calls with the exact bytes that NativeOf gets from a model path.
 * NativeOf turns a damaged path into empty bytes, and its callers treat that as a failure or as
 * nothing there before reaching the system. NativeFacts supplies the facts for single lookups,
 * folder creation and listings alike. QtReachableFolder and ModelPathToUrl instead hand a name
 * over to Qt, checking first whether Qt's own encoding reproduces its bytes.
 */
#include "platform/ModelFiles.h"

#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's bytes of the path; empty for a damaged one, which names no file.
QByteArray NativeOf(const AnsiString& path)
{
    try {
        return ModelPathToNative(path);
    } catch (const EConvertError&) {
        return {};
    }
}

TFileFacts FactsOf(const struct stat& status, bool isLink)
{
    TFileFacts facts;
    facts.Exists = true;
    facts.IsLink = isLink;
    facts.IsFolder = S_ISDIR(status.st_mode);
    facts.IsFile = S_ISREG(status.st_mode);
    facts.Size = static_cast<int64_t>(status.st_size);
    // Cut down to whole milliseconds: 5 s and 250999999 ns give 5250.
    facts.ModifiedMs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return facts;
}

TFileFacts NativeFacts(const QByteArray& native, bool followLinks)
{
    struct stat status {};
    // lstat comes first because stat would look through a link and hide that there is one.
    if (native.isEmpty() || ::lstat(native.constData(), &status) != 0)
        return {};
    const bool isLink = S_ISLNK(status.st_mode);
    if (!isLink || !followLinks)
        return FactsOf(status, isLink);
    // A dangling link ends here when links are followed, and so counts as not existing.
    if (::stat(native.constData(), &status) != 0)
        return {};
    return FactsOf(status, true);
}

} // namespace

TFileFacts FileFactsOf(const AnsiString& path, bool followLinks)
{
    return NativeFacts(NativeOf(path), followLinks);
}

bool FileExists(const AnsiString& path)
{
    return FileFactsOf(path).Exists;
}

bool MakeFolderPath(const AnsiString& path)
{
    const QByteArray native = NativeOf(path);
    if (native.isEmpty())
        return false;
    // The search starts at 1 so that the leading slash of an absolute path yields no empty part:
    // "/a/b" makes "/a", then "/a/b" once no further slash is found.
    for (qsizetype end = native.indexOf('/', 1);; end = native.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? native : native.left(end);
        if (!part.isEmpty() && ::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end < 0)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file in the way, so the end result is checked;
    // a link to a folder counts as one.
    return NativeFacts(native, true).IsFolder;
}

bool RemoveFile(const AnsiString& path)
{
    const QByteArray native = NativeOf(path);
    return !native.isEmpty() && ::unlink(native.constData()) == 0;
}

bool RenameFile(const AnsiString& from, const AnsiString& to)
{
    const QByteArray source = NativeOf(from), target = NativeOf(to);
    if (source.isEmpty() || target.isEmpty()) {
        // No system call has run yet, so errno is set by hand for callers that read it after a
        // false.
        errno = EINVAL;
        return false;
    }
    // As QFile::rename: an existing file is not replaced.
    return ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
}

bool SetFileModified(const AnsiString& path, int64_t modifiedMs)
{
    const QByteArray native = NativeOf(path);
    struct timespec times[2] = {};
    // Leaves the access time untouched.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(modifiedMs / 1000);
    // The remainder becomes nanoseconds: 1234567 ms is 1234 s and 567000000 ns.
    times[1].tv_nsec = static_cast<long>(modifiedMs % 1000) * 1000000;
    return !native.isEmpty() && ::utimensat(AT_FDCWD, native.constData(), times, 0) == 0;
}

QString QtReachableFolder(const QByteArray& nativeFolder)
{
    const QString decoded = QFile::decodeName(nativeFolder);
    if (QFile::encodeName(decoded) == nativeFolder)
        return decoded;
    // By the process id rather than "self", so that a tool the program runs reaches it too.
    const auto through = [](int fd) { return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd); };
    // One descriptor per folder, kept so that repeated calls give the same path and open nothing
    // more.
    static std::map<QByteArray, int> held;
    const auto known = held.find(nativeFolder);
    if (known != held.end())
        return through(known->second);
    MakeFolderPath(NativePathToModel(nativeFolder));
    // O_PATH needs no read permission on the folder itself. With O_CLOEXEC a started program does
    // not inherit the descriptor and goes through this process's /proc entry instead.
    const int fd = ::open(nativeFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return decoded;  // nothing to reach: what is looked for there is not found
    held.emplace(nativeFolder, fd);
    return through(fd);
}

QUrl ModelPathToUrl(const AnsiString& path)
{
    // Unlike the functions built on NativeOf, this raises EConvertError for a damaged path.
    QByteArray native = ModelPathToNative(path);
    if (!native.startsWith('/'))
        native = QFile::encodeName(QDir::currentPath()) + '/' + native;
    if (QFile::encodeName(QFile::decodeName(native)) == native)
        return QUrl::fromLocalFile(QFile::decodeName(native));
    return QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
}

std::vector<TFolderEntry> ListFolder(const AnsiString& folder)
{
    std::vector<TFolderEntry> entries;
    const QByteArray native = NativeOf(folder);
    // The deleter closes the folder on every way out and is not called for a null pointer.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(native.isEmpty() ? nullptr : ::opendir(native.constData()), ::closedir);
    if (!dir)
        return entries;
    const QByteArray prefix = native.endsWith('/') ? native : native + '/';
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names)
        entries.push_back({NativePathToModel(name),
                           NativeFacts(prefix + name, false), NativeFacts(prefix + name, true)});
    return entries;
}
