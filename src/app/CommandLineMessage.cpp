/*
 * Turns a command line into bytes for the local socket and back again. EncodeCommandLineFrame puts
 * a header before the block that EncodeCommandLineBlock builds. On the receiving side, Feed
 * gathers the pieces and Check judges the whole buffer anew after each one, until the frame is
 * complete or malformed. Writer and reader share the magic, the word order and the header layout,
 * so a change to one half has to be made in the other.
 */
#include "app/CommandLineMessage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr char kMagic[4] = {'R', 'M', 'P', '3'};

void AppendWord(std::string& out, uint32_t value)
{
    // Shifting fixes the byte order whatever the host uses: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t WordAt(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    // Without the cast to unsigned char, a byte such as 0xFF could be sign-extended and overwrite
    // the higher bytes already gathered. The caller makes sure that four bytes exist from the
    // offset on.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The own start-up's command line never leaves the process: a frame claiming it is refused.
bool IsSocketSender(uint32_t word)
{
    return word == static_cast<uint32_t>(TCommandLineSender::SecondInstance) ||
           word == static_cast<uint32_t>(TCommandLineSender::RestoreOnly);
}

} // namespace

std::string EncodeCommandLineBlock(const TCommandLineNames& names)
{
    std::string block;
    for (const std::string& name : names) {
        // NUL is the separator, so a name holding one would be read back as two.
        if (name.find('\0') != std::string::npos)
            throw std::invalid_argument("a command-line parameter holds a NUL byte");
        block += name;
        block.push_back('\0');
    }
    // The names "a" and "bc" give 61 00 62 63 00 00.
    block.push_back('\0');
    return block;
}

std::optional<TCommandLineNames> DecodeCommandLineBlock(const std::string& block)
{
    if (block.empty() || block.size() > MaxCommandLineBlockSize)
        return std::nullopt;
    TCommandLineNames names;
    size_t position = 0;
    // Every name ends in a NUL inside the block, and one more NUL ends the list.
    while (position < block.size() && block[position] != '\0') {
        const size_t end = block.find('\0', position);
        if (end == std::string::npos)
            return std::nullopt;
        names.push_back(block.substr(position, end - position));
        position = end + 1;
    }
    // For 61 00 00 the loop stops at position 2, the last index, and the block is accepted. For 61
    // 00 it also ends at 2, but that is past the end, so the block is refused.
    if (position != block.size() - 1)
        return std::nullopt;  // no final NUL, or bytes after it
    return names;
}

std::string EncodeCommandLineFrame(const TCommandLineMessage& message)
{
    const std::string block = EncodeCommandLineBlock(message.Names);
    std::string frame(kMagic, sizeof kMagic);
    AppendWord(frame, CommandLineFrameVersion);
    AppendWord(frame, static_cast<uint32_t>(message.Sender));
    AppendWord(frame, static_cast<uint32_t>(block.size()));
    return frame + block;
}

TCommandLineFrameReader::TState TCommandLineFrameReader::Feed(const char* data, size_t size)
{
    // Malformed is final, while an empty Feed leaves a complete frame complete.
    if (m_state == TState::Complete && size > 0)
        m_state = TState::Malformed;  // one frame a connection
    if (m_state != TState::NeedMore)
        return m_state;
    m_buffer.append(data, size);
    return m_state = Check();
}

TCommandLineFrameReader::TState TCommandLineFrameReader::Check()
{
    // Only the bytes that have arrived are compared, so a wrong first byte is refused before the
    // header is full. An empty buffer compares equal and needs more.
    const size_t known = std::min(m_buffer.size(), sizeof kMagic);
    if (std::memcmp(m_buffer.data(), kMagic, known) != 0)
        return TState::Malformed;
    if (m_buffer.size() < CommandLineFrameHeaderSize)
        return TState::NeedMore;
    const uint32_t version = WordAt(m_buffer, 4);
    const uint32_t sender = WordAt(m_buffer, 8);
    const uint32_t count = WordAt(m_buffer, 12);
    // The count is judged as soon as the header is in, so an oversized block is refused instead of
    // waited for.
    if (version != CommandLineFrameVersion || !IsSocketSender(sender) || count == 0 ||
        count > MaxCommandLineBlockSize)
        return TState::Malformed;
    const size_t total = CommandLineFrameHeaderSize + count;
    if (m_buffer.size() < total)
        return TState::NeedMore;
    if (m_buffer.size() > total)
        return TState::Malformed;
    std::optional<TCommandLineNames> names = DecodeCommandLineBlock(m_buffer.substr(CommandLineFrameHeaderSize));
    if (!names)
        return TState::Malformed;
    m_message.Sender = static_cast<TCommandLineSender>(sender);
    m_message.Names = std::move(*names);
    m_buffer.clear();
    return TState::Complete;
}
