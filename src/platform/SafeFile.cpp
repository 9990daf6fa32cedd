#include "platform/SafeFile.h"

#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

AnsiString WriteFailureReason(int errorCode)
{
    switch (errorCode) {
    case 0:
        return Sjis("ファイルを最後まで書き込めませんでした");
    case ENOSPC:
        return Sjis("ディスクの空き容量が足りません");
    case EDQUOT:
        return Sjis("ディスクの使用量の上限を超えました");
    case EFBIG:
        return Sjis("ファイルが大きすぎます");
    case EROFS:
        return Sjis("書き込みできないディスクです");
    case EACCES:
    case EPERM:
        return Sjis("書き込む権限がありません");
    case ENAMETOOLONG:
        return Sjis("ファイル名が長すぎます");
    case ENOENT:
    case ENOTDIR:
        return Sjis("フォルダがありません");
    case EISDIR:
        return Sjis("フォルダです");
    default:
        return Sjis("エラー番号 ") + std::to_string(errorCode);
    }
}

namespace {

// The file a link leads to, as the replaced file must be that one and the link stay a link.
QByteArray FinalTarget(QByteArray path)
{
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        if (length <= 0)
            return path;
        QByteArray link(buffer, static_cast<qsizetype>(length));
        if (!link.startsWith('/'))
            link = path.left(path.lastIndexOf('/') + 1) + link;
        path = link;
    }
    return path;
}

constexpr int kRandomLetters = 6;

QByteArray RandomLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return letters;
}

bool IsRandomLetters(QByteArrayView text)
{
    return text.size() == kRandomLetters &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The longest name the folder takes.
qsizetype NameLimit(const QByteArray& folder)
{
    const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

// The new files beside a target are named ".<name>.~XXXXXX": hidden, marked as no name the
// user gives, and with the name cut (before a UTF-8 character) so that any name that fits
// the folder leaves room for the marks.
struct TSaveFileNames {
    QByteArray Folder; // with its final '/', empty for the working folder
    QByteArray Name;   // the target's own name
    QByteArray Prefix; // of every new file's name

    explicit TSaveFileNames(const QByteArray& target)
        : Folder(target.left(target.lastIndexOf('/') + 1)), Name(target.mid(Folder.size()))
    {
        const qsizetype room = NameLimit(Folder) - 3 - kRandomLetters;
        qsizetype cut = std::min(Name.size(), std::max<qsizetype>(room, 0));
        while (cut > 0 && cut < Name.size() && (static_cast<unsigned char>(Name[cut]) & 0xC0) == 0x80)
            --cut;
        Prefix = "." + Name.left(cut) + ".~";
    }
    bool NameFits() const { return Name.size() <= NameLimit(Folder); }
    QByteArray NewFile() const { return Folder + Prefix + RandomLetters(); }
    bool IsNewFileName(QByteArrayView name) const
    {
        return name.startsWith(Prefix) && IsRandomLetters(name.sliced(Prefix.size()));
    }
};

// The file at path is still the one open as fd.
bool StillNames(const QByteArray& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Removes the folder's entry when no save holds it: a save locks its new file while it
// writes, and a killed one holds no lock.
void RemoveIfUnheld(int folder, const char* name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat own {};
    struct stat named {};
    if (::fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == own.st_dev &&
        named.st_ino == own.st_ino)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

// A new file of its own name beside the target, open for writing; lock is a second,
// read-only descriptor of it holding its lock (so that closing the written one after the
// rename tells nobody of a second write). -1 with errno set when none can be made.
int CreateLockedFile(const TSaveFileNames& names, QByteArray& path, int& lock)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = names.NewFile();
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd < 0)
            continue;
        lock = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // A clean-up may have taken it between the calls.
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && StillNames(path, lock))
            return fd;
        if (lock >= 0)
            ::close(lock);
        lock = -1;
        ::close(fd);
    }
    const int error = errno;
    path.clear();
    errno = error;
    return -1;
}

} // namespace

void RemoveLeftoverSaveFiles(const QByteArray& nativeTarget)
{
    const TSaveFileNames names(FinalTarget(nativeTarget));
    DIR* dir = ::opendir(names.Folder.isEmpty() ? "." : names.Folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (names.IsNewFileName(QByteArrayView(entry->d_name)))
            RemoveIfUnheld(::dirfd(dir), entry->d_name);
    ::closedir(dir);
}

TCheckedSaveFile::TCheckedSaveFile(const QByteArray& nativePath)
    : QFile(QFile::decodeName(nativePath)), m_target(nativePath)
{
}

TCheckedSaveFile::TCheckedSaveFile(const QString& path) : TCheckedSaveFile(QFile::encodeName(path)) {}

TCheckedSaveFile::~TCheckedSaveFile()
{
    CancelWriting();
}

bool TCheckedSaveFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & Append)) {
        errno = EINVAL;
        return false;
    }
    if (m_target.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    m_target = FinalTarget(m_target);
    struct stat existing {};
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        return false;
    const TSaveFileNames names(m_target);
    if (!names.NameFits()) {
        errno = ENAMETOOLONG;
        return false;
    }
    RemoveLeftoverSaveFiles(m_target);
    const int fd = CreateLockedFile(names, m_temporary, m_lock);
    if (fd < 0)
        return false;
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    if (!QFile::open(fd, mode & (ReadWrite | Unbuffered), AutoCloseHandle)) {
        ::close(fd);
        CancelWriting();
        errno = EIO;
        return false;
    }
    m_failed = false;
    m_errorCode = 0;
    m_end = 0;
    return true;
}

qint64 TCheckedSaveFile::writeData(const char* data, qint64 length)
{
    if (m_failed)
        return -1;
    const qint64 start = pos();
    // Qt keeps no errno; the code of the failed system call is still in it here.
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length) {
        m_failed = true;
        m_errorCode = errno;
    }
    if (written > 0)
        m_end = std::max(m_end, start + written);
    return written;
}

bool TCheckedSaveFile::resize(qint64 size)
{
    if (m_failed || !QFile::resize(size))
        return false;
    m_end = size;
    return true;
}

AnsiString TCheckedSaveFile::FailureReason() const
{
    return WriteFailureReason(m_errorCode);
}

void TCheckedSaveFile::CancelWriting()
{
    if (m_temporary.isEmpty())
        return;
    QFile::close();
    ::unlink(m_temporary.constData());
    m_temporary.clear();
    ReleaseLock();
}

void TCheckedSaveFile::ReleaseLock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

void TCheckedSaveFile::Fail(int errorCode)
{
    CancelWriting();
    throw EWriteError(WriteFailureReason(errorCode));
}

void TCheckedSaveFile::CommitChecked()
{
    if (m_temporary.isEmpty())
        Fail(EBADF);
    if (m_failed)
        Fail(m_errorCode);
    // The device buffers: a write into a full disk fails here.
    errno = 0;
    if (!flush())
        Fail(errno);
    if (error() != QFileDevice::NoError)
        Fail(0);
    // Some file systems find the lack of room only when the data goes to the disk.
    if (::fdatasync(handle()) != 0 && errno != EINVAL)
        Fail(errno);
    struct stat onDisk {};
    if (::fstat(handle(), &onDisk) != 0)
        Fail(errno);
    if (onDisk.st_size != m_end)
        Fail(0);
    QFile::close();
    // Renamed while its lock is held, so that no clean-up takes it first.
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        Fail(errno);
    m_temporary.clear();
    ReleaseLock();
}

AnsiString CreateFailureText(const AnsiString& path, int errorCode)
{
    return Sjis("ファイルを作成できません: ") + path + "\r" + WriteFailureReason(errorCode);
}

QByteArray SaveTargetOf(const QByteArray& nativePath)
{
    const QByteArray target = FinalTarget(nativePath);
    const qsizetype slash = target.lastIndexOf('/');
    char folder[PATH_MAX];
    if (slash < 0 || !::realpath(slash == 0 ? "/" : target.left(slash).constData(), folder))
        return target;
    const QByteArray real(folder);
    return (real.endsWith('/') ? real : real + '/') + target.mid(slash + 1);
}

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    TCheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(CreateFailureText(PathToModel(path), errno));
    file.write(bytes);
    file.CommitChecked();
}
