/*
 * Reduces a stat result to device, inode, size and modification time, taken either from a caller's
 * stat data or by looking up a path. Both ways raise a shared counter that tests can read.
 */
#include "platform/FileIdentity.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QFile>
#include <atomic>
#include <sys/stat.h>

namespace {

std::atomic<uint64_t> g_identities{0};

TFileIdentity IdentityOf(const struct stat& info)
{
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
            int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace

TFileIdentity FileIdentityOf(const struct stat& info)
{
    // Relaxed order is enough, as the counter guards no other data.
    g_identities.fetch_add(1, std::memory_order_relaxed);
    return IdentityOf(info);
}

std::optional<TFileIdentity> FileIdentityOf(const AnsiString& path)
{
    // Counted before the lookup, so a path that yields nothing counts too.
    g_identities.fetch_add(1, std::memory_order_relaxed);
    struct stat info {};
    try {
        if (::stat(ModelPathToNative(path).constData(), &info) != 0)
            return std::nullopt;
    } catch (const EConvertError&) {
        // A path that cannot be converted is treated like a missing file.
        return std::nullopt;
    }
    return IdentityOf(info);
}

uint64_t FileIdentityCount()
{
    return g_identities.load(std::memory_order_relaxed);
}

std::string IdentityText(const TFileIdentity& identity)
{
    return std::to_string(identity.Device) + ':' + std::to_string(identity.Inode) + ':' +
           std::to_string(identity.Size) + ':' + std::to_string(identity.ModifiedNs);
}
