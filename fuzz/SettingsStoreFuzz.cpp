// The settings file may have been edited by hand or by another program: any
// content must read without a crash, and a value written afterwards must read
// back unchanged whatever the rest of the file holds, while the other values
// read as before.
#include "fuzz/FuzzSupport.h"
#include "lib/shell/SettingsStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

using mosak::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::SettingsStore store(mosak::fuzz::ProcessFolder());
    const fs::path file = store.KeyFile(mosak::kSettingsKey);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    constexpr std::array<const char*, 4> kOtherNames
        = { "LastOpen1", "MainRows", "ShowBrowser", "" };
    std::array<std::string, kOtherNames.size()> others;
    for (size_t i = 0; i < kOtherNames.size(); ++i)
        others[i] = store.Read(mosak::kSettingsRoot, mosak::kSettingsKey, kOtherNames[i]);

    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
    if (store.Write(mosak::kSettingsRoot, mosak::kSettingsKey, "FuzzValue", text)) {
        const std::string back = store.Read(mosak::kSettingsRoot, mosak::kSettingsKey, "FuzzValue");
        // A read takes the text up to its first zero byte, as the store's readers do.
        const std::string stored = text.empty() ? " " : text;
        const std::string expected = stored.substr(0, stored.find('\0'));
        Require(back == expected, "a value written reads back unchanged");
        for (size_t i = 0; i < kOtherNames.size(); ++i)
            Require(
                store.Read(mosak::kSettingsRoot, mosak::kSettingsKey, kOtherNames[i]) == others[i],
                "writing one value keeps the others");
    }
    return 0;
}
