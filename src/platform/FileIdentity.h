#pragma once
// What tells one state of a file from another: the file itself (device and inode), its size
// and when it was last written. Another program that replaces or rewrites the file changes it.

#include "platform/AnsiString.h"

#include <cstdint>
#include <optional>
#include <string>

struct stat;

struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;

    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

TFileIdentity FileIdentityOf(const struct stat& info);
// The file the model path names now, links followed; none when nothing is there.
std::optional<TFileIdentity> FileIdentityOf(const AnsiString& path);

// "device:inode:size:modified", for keys that name one state of a file.
std::string IdentityText(const TFileIdentity& identity);

// How many identities were taken since the process began, for the tests that bound how often
// a walk over a file's records asks the system about it.
uint64_t FileIdentityCount();
