// The settings file may have been edited by hand or by another program: any
// content must read without a crash, and a value written afterwards must read
// back unchanged whatever the rest of the file holds.
#include "lib/shell/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path folder = [] {
        const fs::path dir
            = fs::temp_directory_path() / ("mosak-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    const mosak::SettingsStore store(folder);
    const fs::path file = store.KeyFile(mosak::kSettingsKey);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    for (const char* name : { "LastOpen1", "MainRows", "ShowBrowser", "" })
        (void)store.Read(mosak::kSettingsRoot, mosak::kSettingsKey, name);

    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
    if (store.Write(mosak::kSettingsRoot, mosak::kSettingsKey, "FuzzValue", text)) {
        const std::string back = store.Read(mosak::kSettingsRoot, mosak::kSettingsKey, "FuzzValue");
        // A read takes the text up to its first zero byte, as the store's readers do.
        const std::string stored = text.empty() ? " " : text;
        const std::string expected = stored.substr(0, stored.find('\0'));
        if (back != expected)
            std::abort();
    }
    return 0;
}
