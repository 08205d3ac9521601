// The compressed savestates come through zlib's gzip reader: any file, packed
// or not, broken or whole, must load without undefined behaviour. Each input
// is tried as the file itself, and packed by gzip laid over a savestate's
// length (its first bytes at the start, where the version lies, the rest at
// each kind's palette blocks), so that the fuzzer reaches the blocks in
// well-formed streams as well as in broken ones.
#include "fuzz/SavestateFuzz.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

const std::string& StatePath()
{
    static const std::string path = [] {
        const fs::path dir
            = fs::temp_directory_path() / ("mosak-fuzz-gzip-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return (dir / "state").string();
    }();
    return path;
}

void LoadBothKinds()
{
    for (const mosak::SavestateKind kind :
        { mosak::SavestateKind::BoycottAdvance, mosak::SavestateKind::VisualBoyAdvance }) {
        const mosak::SavestateFormat& format = mosak::SavestateFormatOf(kind);
        const auto read
            = mosak::LoadSavestatePalettes(format, StatePath(), mosak::fuzz::NesColors());
        if (read)
            mosak::fuzz::CheckSavestateResult(format, read);
        else if (read.Refusal().Prompt.empty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ofstream(StatePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LoadBothKinds();

    mosak::Bytes state;
    for (const mosak::SavestateKind kind :
        { mosak::SavestateKind::BoycottAdvance, mosak::SavestateKind::VisualBoyAdvance })
        state.resize(
            std::max(state.size(), mosak::SavestateBytesRead(mosak::SavestateFormatOf(kind))));
    constexpr size_t kLeading = 16;
    const size_t leading = std::min(size, kLeading);
    std::copy_n(data, leading, state.begin());
    for (const mosak::SavestateKind kind :
        { mosak::SavestateKind::BoycottAdvance, mosak::SavestateKind::VisualBoyAdvance }) {
        const size_t at = mosak::SavestateFormatOf(kind).Blocks.Offset;
        std::copy_n(data + leading, std::min(size - leading, state.size() - at),
            state.begin() + static_cast<std::ptrdiff_t>(at));
    }
    gzFile packed = gzopen(StatePath().c_str(), "wb");
    if (!packed)
        std::abort();
    if (gzwrite(packed, state.data(), static_cast<unsigned>(state.size()))
        != static_cast<int>(state.size()))
        std::abort();
    gzclose(packed);
    LoadBothKinds();
    return 0;
}
