#pragma once
// The compound file an embedded object keeps its storage in, read and written through libgsf.
// Only the root's streams matter to the program: the class id, the user type, the cached
// presentations and a package's native data all live there.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

using TOleBytes = std::vector<uint8_t>;
using TOleClassId = std::array<uint8_t, 16>;

struct TOleStreamEntry {
    std::string Name; // as stored, control-character prefixes included ("\001CompObj")
    TOleBytes Data;
};

struct TOleStorageImage {
    TOleClassId ClassId{};
    std::vector<TOleStreamEntry> Streams;

    // The stream of that name, letter case ignored as the format compares names; or none.
    const TOleBytes* Find(const std::string& name) const;
    TOleBytes* Find(const std::string& name);
};

// At most this many root streams are read; a storage has a handful.
constexpr int OleMaxRootStreams = 64;

// The root's streams of the compound file in bytes. None when the bytes do not form a
// readable compound file. A stream larger than the whole file, or streams adding up to more
// than four times the file (shared sector chains), are left out rather than read. A file
// libgsf finds invalid on the way (cyclic or out-of-range chains) gives none.
std::optional<TOleStorageImage> ReadOleStorage(const uint8_t* data, size_t size);

// One root stream of a compound file read in pieces, for a stream too large to copy whole
// beside the file it lies in. The file's bytes must outlive the reader.
class TOleStreamReader {
public:
    // The first of the named streams that the root holds, letter case ignored. None when the
    // bytes form no readable compound file, it holds none of them, or the stream claims more
    // bytes than the whole file.
    static std::unique_ptr<TOleStreamReader> Open(std::span<const uint8_t> file,
                                                  std::initializer_list<const char*> names);
    ~TOleStreamReader();
    TOleStreamReader(const TOleStreamReader&) = delete;
    TOleStreamReader& operator=(const TOleStreamReader&) = delete;

    // The stream's next bytes, at most size of them, copied into `into`; 0 at its end or where
    // its chain breaks.
    size_t Read(uint8_t* into, size_t size);
    size_t Size() const;
    // libgsf found the file invalid on the way (as ReadOleStorage refuses it).
    bool Damaged() const;

private:
    struct TState;
    explicit TOleStreamReader(std::unique_ptr<TState> state);
    std::unique_ptr<TState> m_state;
};

// A compound file of the image's class id and streams, in their order.
TOleBytes WriteOleStorage(const TOleStorageImage& image);
