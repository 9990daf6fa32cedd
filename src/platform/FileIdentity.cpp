#include "platform/FileIdentity.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QFile>
#include <sys/stat.h>

TFileIdentity FileIdentityOf(const struct stat& info)
{
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
            int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<TFileIdentity> FileIdentityOf(const AnsiString& path)
{
    struct stat info {};
    try {
        if (::stat(ModelPathToNative(path).constData(), &info) != 0)
            return std::nullopt;
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    return FileIdentityOf(info);
}
