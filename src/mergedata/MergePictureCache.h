#pragma once
// The pictures of image-link files, decoded once while a binding is open. A file printed on
// many labels is then the same picture each time, which output formats such as PDF write once;
// a file that another program replaced or rewrote is read again. The pictures kept are
// bounded by their decoded size, the least recently used given up first.

#include "platform/AnsiString.h"
#include "platform/FileIdentity.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

class I_Illust;

class TMergePictureCache {
public:
    static constexpr int64_t kKeptBytes = int64_t{192} << 20;
    static constexpr size_t kKeptPictures = 1024;

    // The picture of the file; raises what the image reader raises for a file it cannot read.
    std::shared_ptr<I_Illust> Picture(const AnsiString& path);

private:
    struct TEntry {
        AnsiString Path;
        TFileIdentity Identity;
        std::shared_ptr<I_Illust> Picture;
        int64_t Bytes = 0;
    };
    void Keep(TEntry entry);

    void Forget(std::list<TEntry>::iterator entry);

    std::list<TEntry> m_entries; // most recently used first
    std::map<AnsiString, std::list<TEntry>::iterator> m_byPath;
    int64_t m_bytes = 0;
};
