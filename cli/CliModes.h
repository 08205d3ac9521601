#pragma once

#include "lib/tiles/ModeRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {
struct Workspace;
}

namespace mosak::cli {

// The mode index for an alias or a full mode name, in any letter case.
std::optional<uint8_t> FindMode(const ModeTableArray& modes, std::string_view name);

// Bitmap Mode cell geometry written as WxH@BPP, for example 16x16@4.
struct BitmapGeometry {
    int Width = 8;
    int Height = 8;
    int DepthPosition = 0; // 2^position bits per pixel
    bool operator==(const BitmapGeometry&) const = default;
};

// Width and height 1 to 32, depth 1, 2, 4 or 8; anything else gives no value.
std::optional<BitmapGeometry> ParseBitmapGeometry(std::string_view text);

// Makes modeIndex the workspace's current mode, as the mode list does; in
// Bitmap Mode with the given cell geometry.
void SelectCliMode(Workspace& ws, uint8_t modeIndex, const BitmapGeometry& bitmap);

// One line per mode in mode list order, fields separated by tabs: list
// position, name, bytes per tile, bits per pixel, alias.
std::vector<std::string> ModeListing(const ModeTableArray& modes);

} // namespace mosak::cli
