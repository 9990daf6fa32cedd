#pragma once
// Helpers of the fuzz targets: the program's own refusals (Exception) are normal
// outcomes; anything else (another exception, a crash, a sanitizer report) is a fault.

#include "FuzzTarget.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <string_view>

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
