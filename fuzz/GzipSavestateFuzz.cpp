// The compressed savestates come through zlib's gzip reader: any file, packed
// or not, broken or whole, must load without undefined behaviour. Each input
// is tried as the file itself and packed by gzip, so that the fuzzer reaches
// the palette blocks in well-formed streams as well as in broken ones.
#include "fuzz/SavestateFuzz.h"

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
            = mosak::LoadSavestatePalettes(format, StatePath(), mosak::fuzz::NesColours());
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

    gzFile packed = gzopen(StatePath().c_str(), "wb");
    if (!packed)
        std::abort();
    if (size > 0 && gzwrite(packed, data, static_cast<unsigned>(size)) != static_cast<int>(size))
        std::abort();
    gzclose(packed);
    LoadBothKinds();
    return 0;
}
