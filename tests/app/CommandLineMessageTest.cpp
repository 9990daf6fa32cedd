// The hand-over's block and frame: what a start writes, and what the running instance accepts.

#include "app/CommandLineMessage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Copies by range, so NUL bytes inside the block survive; building from a C string would stop at
// the first.
std::string Block(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A frame header with the given fields and then the block bytes as they are.
std::string Frame(const std::string& magic, uint32_t version, uint32_t sender, uint32_t count, const std::string& block)
{
    // Nothing is checked here, so that wrong magics and false counts can be built. The three words
    // follow as four bytes each, lowest byte first: a count of 25 becomes 19 00 00 00. With a
    // four-letter magic the header is 16 bytes.
    std::string frame = magic;
    for (uint32_t word : {version, sender, count})
        for (int i = 0; i < 4; ++i)
            frame.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    return frame + block;
}

// The block holds raw bytes in whatever encoding the names came in. Encoding neither converts nor
// inspects them, apart from refusing a NUL inside a name.
TEST(CommandLineBlockTest, EachNameEndsInNulAndOneMoreNulEndsTheList)
{
    struct Row {
        TCommandLineNames names;
        const char* hex;
        const char* why;
    };
    const Row rows[] = {
        {{}, "00", "no parameters: one NUL, a byte count of 1"},
        {{"a", "bc"}, "61 00 62 63 00 00", "two names"},
        {{"\x95\x5C.PMD"}, "95 5C 2E 50 4D 44 00 00", "a Shift-JIS name whose trail byte is a backslash passes as it is"},
        {{"/home/u/\xE3\x83\x9A.pmd"}, "2F 68 6F 6D 65 2F 75 2F E3 83 9A 2E 70 6D 64 00 00", "UTF-8 file-system bytes"},
        {{""}, "00 00", "an empty parameter would end the list early, so a start leaves such parameters out"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ToHex(BytesOf(EncodeCommandLineBlock(row.names))), row.hex) << row.why;
    // The explicit length keeps the NUL in the string. Written out, it would read back as two
    // names, so the encoder throws.
    EXPECT_THROW(EncodeCommandLineBlock({std::string("a\0b", 3)}), std::invalid_argument);
}

// An empty list and a refused block are different answers: the single byte 00 gives a list without
// names, while nullopt means the block is malformed.
TEST(CommandLineBlockTest, ReadingStaysInsideTheBlockAndNeedsItsFinalNul)
{
    struct Row {
        const char* hex;
        std::optional<TCommandLineNames> names;
        const char* why;
    };
    const Row rows[] = {
        {"00", TCommandLineNames{}, "no names"},
        {"61 00 62 63 00 00", TCommandLineNames{"a", "bc"}, "two names"},
        {"95 5C 00 00", TCommandLineNames{"\x95\x5C"}, "double-byte characters are not split"},
        {"", std::nullopt, "an empty block has no final NUL"},
        {"61 62", std::nullopt, "no terminator at all"},
        {"61 00", std::nullopt, "the last name ends but the list does not"},
        {"61 00 00 62 00", std::nullopt, "bytes after the final NUL"},
        {"00 00", std::nullopt, "two NULs with no name between are a list end followed by a stray byte"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecodeCommandLineBlock(Block(HexBytes(row.hex))), row.names) << row.why;
    EXPECT_EQ(DecodeCommandLineBlock(std::string(MaxCommandLineBlockSize + 1, '\0')), std::nullopt) << "oversized";
    // The name takes the limit less 2, then come its own NUL and the final one, which makes
    // exactly the largest size allowed.
    const std::string big = std::string(MaxCommandLineBlockSize - 2, 'a') + std::string(2, '\0');
    EXPECT_EQ(DecodeCommandLineBlock(big)->size(), 1u) << "the largest block";
}

TEST(CommandLineFrameTest, AFrameReadsBackWhateverWayItsBytesArrive)
{
    TCommandLineMessage message;
    message.Sender = TCommandLineSender::SecondInstance;
    message.Names = {"/tmp/a.PMD", "/tmp/b c.PMD"};
    // The names take 10 + 1 and 12 + 1 bytes and the final NUL one more: 25, or 19 in hex, the
    // last word of the header checked below. The whole frame is 41 bytes.
    const std::string frame = EncodeCommandLineFrame(message);
    EXPECT_EQ(ToHex(BytesOf(frame.substr(0, CommandLineFrameHeaderSize))),
              "52 4D 50 33 01 00 00 00 00 00 00 00 19 00 00 00");
    // The sizes cover the frame in one piece, single bytes, cuts inside the header words, a cut
    // exactly after the 16-byte header, and the header with one byte of the block.
    for (size_t chunk : {frame.size(), size_t{1}, size_t{3}, size_t{16}, size_t{17}}) {
        TCommandLineFrameReader reader;
        auto state = TCommandLineFrameReader::TState::NeedMore;
        for (size_t at = 0; at < frame.size(); at += chunk) {
            // Checked before feeding, so a reader that reports the end too early fails here.
            EXPECT_EQ(state, TCommandLineFrameReader::TState::NeedMore) << "chunk " << chunk << " at " << at;
            // The last piece may be shorter: in chunks of 3, the 41 bytes end with a piece of 2.
            state = reader.Feed(frame.data() + at, std::min(chunk, frame.size() - at));
        }
        ASSERT_EQ(state, TCommandLineFrameReader::TState::Complete) << "chunk " << chunk;
        EXPECT_EQ(reader.Message().Names, message.Names);
        EXPECT_EQ(reader.Message().Sender, TCommandLineSender::SecondInstance);
    }
    TCommandLineMessage restore;
    restore.Sender = TCommandLineSender::RestoreOnly;
    TCommandLineFrameReader reader;
    // Without names the block is a single NUL, so the frame is the header and one byte. It must
    // still count as complete.
    const std::string restoreFrame = EncodeCommandLineFrame(restore);
    ASSERT_EQ(reader.Feed(restoreFrame.data(), restoreFrame.size()), TCommandLineFrameReader::TState::Complete);
    EXPECT_EQ(reader.Message().Sender, TCommandLineSender::RestoreOnly);
    EXPECT_TRUE(reader.Message().Names.empty());
}

// Most rows change one thing in the good frame of the first row, so the state can be put down to
// that change. The second row is merely unfinished and has to stay apart from the malformed ones.
TEST(CommandLineFrameTest, MalformedFramesAreRefused)
{
    // The name "a", its NUL and the final NUL: 3 bytes, matching the count in the good frame.
    const std::string good = Block(HexBytes("61 00 00"));
    struct Row {
        std::string bytes;
        TCommandLineFrameReader::TState state;
        const char* why;
    };
    using S = TCommandLineFrameReader::TState;
    const Row rows[] = {
        {Frame("RMP3", 1, 0, 3, good), S::Complete, "the good frame"},
        {Frame("RMP3", 1, 0, 3, good.substr(0, 2)), S::NeedMore, "the block is still coming"},
        {"RMX", S::Malformed, "the magic is wrong before the header is whole"},
        {Frame("rmp3", 1, 0, 3, good), S::Malformed, "magic"},
        {Frame("RMP3", 2, 0, 3, good), S::Malformed, "unknown version"},
        {Frame("RMP3", 1, 1, 3, good), S::Malformed, "the own start's data word never comes over the socket"},
        {Frame("RMP3", 1, 7, 3, good), S::Malformed, "unknown data word"},
        {Frame("RMP3", 1, 0, 0, ""), S::Malformed, "a byte count of 0"},
        {Frame("RMP3", 1, 0, MaxCommandLineBlockSize + 1, ""), S::Malformed, "oversized: refused from the header alone"},
        {Frame("RMP3", 1, 0, 0xFFFFFFFF, ""), S::Malformed, "the largest count"},
        {Frame("RMP3", 1, 0, 2, Block(HexBytes("61 62"))), S::Malformed, "no terminator"},
        {Frame("RMP3", 1, 0, 2, Block(HexBytes("61 00"))), S::Malformed, "no final NUL"},
        {Frame("RMP3", 1, 0, 3, good) + "x", S::Malformed, "bytes after the frame"},
    };
    for (const Row& row : rows) {
        // A reader keeps its state between feeds, so each row needs a new one.
        TCommandLineFrameReader reader;
        EXPECT_EQ(reader.Feed(row.bytes.data(), row.bytes.size()), row.state) << row.why;
    }
    TCommandLineFrameReader reader;
    const std::string frame = Frame("RMP3", 1, 0, 3, good);
    ASSERT_EQ(reader.Feed(frame.data(), frame.size()), S::Complete);
    // The extra byte comes in a feed of its own, after the frame was already reported complete;
    // the table's last row has it in the same feed.
    EXPECT_EQ(reader.Feed("x", 1), S::Malformed) << "one frame a connection";
}

} // namespace
