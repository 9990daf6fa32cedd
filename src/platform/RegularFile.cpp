#include "platform/RegularFile.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const QString& path, int& errorCode, struct stat* info)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        errorCode = errno;
        return -1;
    }
    struct stat status {};
    errorCode = ::fstat(fd, &status) != 0 ? errno
                : S_ISDIR(status.st_mode) ? EISDIR
                : !S_ISREG(status.st_mode) ? NotRegularFileError
                                           : 0;
    if (errorCode != 0) {
        ::close(fd);
        return -1;
    }
    if (info)
        *info = status;
    return fd;
}

std::unique_ptr<QFile> OpenRegularQFile(const QString& path, int& errorCode)
{
    const int fd = OpenRegularFile(path, errorCode);
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errorCode = EIO;
        return nullptr;
    }
    return file;
}

std::unique_ptr<QFile> OpenRegularQFile(const AnsiString& fileName)
{
    int errorCode = 0;
    std::unique_ptr<QFile> file = OpenRegularQFile(SjisPathToQString(fileName), errorCode);
    if (!file)
        throw EFOpenError(UnreadableFileMessage(fileName, errorCode));
    return file;
}

QByteArray DescriptorPath(int descriptor)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
}
