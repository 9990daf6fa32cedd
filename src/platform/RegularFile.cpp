/*
 * Opens a path read-only and hands on its descriptor only once fstat has shown a regular file. The
 * QString overload encodes the name and calls the byte one; the QFile functions wrap the
 * descriptor they get. Failures travel as errno values in errorCode, which the AnsiString function
 * turns into an exception.
 */
#include "platform/RegularFile.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <fcntl.h>
#include <unistd.h>

int OpenRegularFile(const QString& path, int& errorCode, struct stat* info)
{
    return OpenRegularFile(QFile::encodeName(path), errorCode, info);
}

int OpenRegularFile(const QByteArray& nativePath, int& errorCode, struct stat* info)
{
    // Without O_NOCTTY, opening a terminal could make it the controlling one before fstat refuses
    // it.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        errorCode = errno;
        return -1;
    }
    struct stat status {};
    // Settled before close, which may itself change errno; on success it resets the caller's code
    // to 0.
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

namespace {

std::unique_ptr<QFile> QFileOfDescriptor(int fd, const QString& path, int& errorCode)
{
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    // With AutoCloseHandle, closing or destroying the QFile also closes fd.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errorCode = EIO;
        return nullptr;
    }
    return file;
}

} // namespace

std::unique_ptr<QFile> OpenRegularQFile(const QString& path, int& errorCode)
{
    // errorCode goes by reference, so the order in which the arguments are evaluated does not
    // matter.
    return QFileOfDescriptor(OpenRegularFile(path, errorCode), path, errorCode);
}

std::unique_ptr<QFile> OpenRegularQFile(const AnsiString& fileName)
{
    int errorCode = 0;
    // By the exact bytes: a name that is not UTF-8 still opens.
    const QByteArray native = ModelPathToNative(fileName);
    std::unique_ptr<QFile> file = QFileOfDescriptor(OpenRegularFile(native, errorCode), QFile::decodeName(native), errorCode);
    if (!file)
        throw EFOpenError(UnreadableFileMessage(fileName, errorCode));
    return file;
}

QByteArray DescriptorPath(int descriptor)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
}
