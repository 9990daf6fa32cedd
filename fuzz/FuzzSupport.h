#pragma once
// Helpers of the fuzz targets: the program's own refusals (Exception) are normal
// outcomes; anything else (another exception, a crash, a sanitizer report) is a fault.

#include "FuzzTarget.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <string>
#include <string_view>
#include <vector>

template <typename F>
void FuzzGuard(F&& body)
{
    try {
        body();
    } catch (const Exception&) {
    }
}

template <typename F>
void FuzzStream(const uint8_t* data, size_t size, F&& reader)
{
    FuzzGuard([&] {
        TMemoryStream stream(std::vector<uint8_t>(data, data + size));
        reader(stream);
    });
}

template <typename F>
TFuzzInput WrittenBy(F&& writer)
{
    TMemoryStream stream;
    writer(stream);
    return stream.Bytes();
}

inline TFuzzInput TextInput(std::string_view text)
{
    return TFuzzInput(text.begin(), text.end());
}

// The input's lines, split at each "\n"; one empty line for no input.
inline std::vector<std::string> InputLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    return lines;
}
