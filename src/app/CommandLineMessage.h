#pragma once
// The command line a start hands to the running instance: the parameters' bytes, each
// followed by a NUL, then one more NUL (a lone NUL without parameters), with a data word
// saying who sent it. Between processes the block travels in a frame over the local socket:
// "RMP3", version 1, the data word and the block's byte count (little-endian 32-bit words),
// then the block.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using TCommandLineNames = std::vector<std::string>;

// Who sent a command line (the frame's data word).
enum class TCommandLineSender : uint32_t {
    SecondInstance = 0,  // another start of the program, with its parameters
    OwnStartup = 1,      // this process's own command line, handed to its own window
    RestoreOnly = 2,     // another start without parameters: show the window, open nothing
};

struct TCommandLineMessage {
    TCommandLineSender Sender = TCommandLineSender::SecondInstance;
    TCommandLineNames Names;
};

inline constexpr uint32_t CommandLineFrameVersion = 1;
inline constexpr size_t CommandLineFrameHeaderSize = 16;
// Larger blocks are refused: no command line comes near it.
inline constexpr uint32_t MaxCommandLineBlockSize = 1u << 20;
// The receiver's answer once it has taken the names.
inline constexpr char CommandLineAck = 0x06;

// The block for the names; a name holding a NUL cannot be sent and raises std::invalid_argument.
std::string EncodeCommandLineBlock(const TCommandLineNames& names);
// The names of a block, read only within its bytes: none when the block is empty, does not
// end in NUL after its last name, or is larger than MaxCommandLineBlockSize.
std::optional<TCommandLineNames> DecodeCommandLineBlock(const std::string& block);

std::string EncodeCommandLineFrame(const TCommandLineMessage& message);

// Reads frames from bytes as they arrive. Feed answers what it can tell so far.
class TCommandLineFrameReader {
public:
    enum class TState { NeedMore, Complete, Malformed };

    TState Feed(const char* data, size_t size);
    TState State() const { return m_state; }
    // Valid once Complete.
    const TCommandLineMessage& Message() const { return m_message; }

private:
    TState Check();

    std::string m_buffer;
    TState m_state = TState::NeedMore;
    TCommandLineMessage m_message;
};
