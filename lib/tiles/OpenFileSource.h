#pragma once

#include "lib/tiles/TileSource.h"

#include <optional>

namespace mosak {

// The open file behind a handle as a tile source: reads are positioned reads
// of the file (its position is left alone), writes go through WriteRomBytes.
class OpenFileSource final : public TileSource {
public:
    // The file's length is asked of the file each time.
    explicit OpenFileSource(int16_t handle, std::string name = {});
    // The length is the one its owner keeps for the file, as the workspace
    // keeps RomSize.
    OpenFileSource(int16_t handle, std::string name, int64_t length);

    // Writes then pass fault on to WriteRomBytes (tests make them fail).
    void SetWriteFault(RomWriteFault* fault) { m_fault = fault; }

    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override;
    int64_t Length() const override;
    std::optional<RomWrite> Write(int64_t offset, std::span<const uint8_t> bytes) override;
    std::string Name() const override;

private:
    int16_t m_handle;
    std::string m_name;
    std::optional<int64_t> m_length;
    RomWriteFault* m_fault = nullptr;
};

} // namespace mosak
