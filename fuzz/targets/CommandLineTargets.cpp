// The command line another start hands over: the frame as it arrives on the socket, in two
// pieces, so that both the header and the block are read across a boundary.

#include "../FuzzSupport.h"
#include "app/CommandLineMessage.h"

namespace {

void RunCommandLineFrame(const uint8_t* data, size_t size)
{
    TCommandLineFrameReader reader;
    const size_t split = size / 2;
    reader.Feed(reinterpret_cast<const char*>(data), split);
    reader.Feed(reinterpret_cast<const char*>(data) + split, size - split);
    DecodeCommandLineBlock(std::string(reinterpret_cast<const char*>(data), size));
}

std::vector<TFuzzInput> CommandLineFrameSeeds()
{
    std::vector<TFuzzInput> seeds;
    const TCommandLineMessage messages[] = {
        {TCommandLineSender::SecondInstance, {"/home/u/a.PMD", "/home/u/\x95\x5C.PMD"}},
        {TCommandLineSender::RestoreOnly, {}},
    };
    for (const TCommandLineMessage& message : messages) {
        const std::string frame = EncodeCommandLineFrame(message);
        seeds.emplace_back(frame.begin(), frame.end());
    }
    return seeds;
}

} // namespace

RM_FUZZ_TARGET(command_line_frame, RunCommandLineFrame, CommandLineFrameSeeds);
