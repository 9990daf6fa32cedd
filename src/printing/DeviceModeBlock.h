#pragma once
// The byte form of device settings inside the print-settings side file: a block of our own,
// signed and versioned. A block in another form (a Windows device mode from a file made
// elsewhere, or a later version of ours) is kept as it was read and never applied.

#include "platform/DeviceSettings.h"

#include <cstdint>
#include <optional>
#include <vector>

// Larger blocks are refused when read: no driver needs more.
constexpr int32_t MaxDeviceModeBytes = 65536;

std::vector<uint8_t> DeviceModeBytes(const TDeviceSettings& settings);
// The settings of a block of ours; none for any other block. Only a block this program writes
// exactly so is taken, so that writing it again gives the same bytes.
std::optional<TDeviceSettings> ParseDeviceMode(const std::vector<uint8_t>& bytes);
