/*
 * Keeps the list of recently opened files and builds the texts shown around opening and closing a
 * file. RecentFilesFromValues makes the list from stored values, AddRecentFile returns a changed
 * copy together with what has to be stored, and RecentPathFor looks an entry up. Nothing here
 * touches the settings or the menu itself; callers act on the returned data.
 */
#include "lib/core/RecentFiles.h"

#include <utility>

namespace mosak {
namespace {

constexpr const char* kCloseFileQuestion = "Are you sure you want to close the opened file?";

// The size must match the number of pairs: a larger one would leave null pointers at the end, from
// which OpenRomFilter would build strings.
constexpr std::array<std::pair<const char*, const char*>, 15> kOpenRomFilters = { {
    { "All compatible Roms",
        "*.gb;*.gbc;*.ngp;*.npc;*.smc;*.swc;*.fig;*.nes;*.fds;*.vb;*.bin;*.gg;"
        "*.sms;*.ws;*.wsc;*.hdf;*pce;*.gba;*.agb" },
    { "Super Nintendo Roms (*.smc,*.swc,*.fig)", "*.smc;*.swc;*.fig" },
    { "NES Roms (*.nes,*.fds)", "*.nes;*.fds" },
    { "Gameboy Roms (*.gb,*.gbc)", "*.gb;*.gbc" },
    { "Gameboy Advance Roms (*.gba,*.agb,*.bin)", "*.gba;*.agb;*.bin" },
    { "Virtual Boy Roms (*.vb)", "*.vb" },
    { "Sega Mega Drive Roms (*.bin)", "*.bin" },
    { "Master System Roms (*.sms)", "*.sms" },
    { "Game Gear Roms (*.gg)", "*.gg" },
    { "Neo Geo Pocket Roms (*.ngp,*.npc)", "*.ngp;*.npc" },
    { "x68000 Harddisk Images (*.hdf)", "*.hdf" },
    { "PC Engine Roms (*.pce)", "*.pce" },
    { "Wonder Swan Color Roms (*.ws,*.wsc)", "*.ws;*.wsc" },
    { "IntelliVision Roms (*.bin)", "*.bin" },
    { "All files (*.*)", "*.*" },
} };

} // namespace

bool IsRecentEntryInUse(const std::string& value)
{
    return !value.empty() && value != "-";
}

RecentFiles RecentFilesFromValues(const std::array<std::string, kRecentCount>& values)
{
    RecentFiles files;
    files.Paths = values;
    for (int i = 0; i < kRecentCount; ++i)
        files.Enabled[i] = IsRecentEntryInUse(values[i]);
    return files;
}

// Entries are numbered 1 to 9 as the settings name them; index = entry - 1.
RecentFilesUpdate AddRecentFile(const RecentFiles& files, const std::string& path)
{
    RecentFilesUpdate update { files, {}, RomPathOf(path) };
    RecentFiles& list = update.Files;
    // place is the entry the path leaves. It stays 9 when entries 1 to 8 do not hold the path; a
    // match in entry 9 needs no search, since that entry is overwritten anyway. Counting down
    // makes the topmost match win.
    int place = kRecentCount;
    for (int k = kRecentCount - 1; k >= 1; --k) {
        if (list.Enabled[k - 1] && list.Paths[k - 1] == path)
            place = k;
    }
    // Runs from the bottom up so that an entry is copied down before it is overwritten. With A, B,
    // C, D in use and C opened, place is 3: B goes to entry 3, A to entry 2, C to entry 1, and D
    // is neither moved nor marked as written.
    for (int k = kRecentCount - 1; k >= 1; --k) {
        if (list.Enabled[k - 1] && k < place) {
            list.Paths[k] = list.Paths[k - 1];
            list.Enabled[k] = true;
            update.Written[k] = true;
        }
    }
    list.Paths[0] = path;
    list.Enabled[0] = true;
    update.Written[0] = true;
    return update;
}

std::string RomPathOf(const std::string& path)
{
    const size_t separator = path.rfind('/');
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::optional<std::string> RecentPathFor(const RecentFiles& files, int which)
{
    // The range is checked first because which - 1 indexes the arrays.
    if (which < 1 || which > kRecentCount || !files.Enabled[which - 1])
        return std::nullopt;
    return files.Paths[which - 1];
}

std::string OpenRomFilter()
{
    std::string filter;
    for (const auto& [description, patterns] : kOpenRomFilters) {
        // The bar goes before each pair but the first, so the filter neither starts nor ends with
        // one.
        if (!filter.empty())
            filter += '|';
        filter += std::string(description) + '|' + patterns;
    }
    return filter;
}

std::string OpenedMessage(const std::string& path, int32_t size)
{
    return "Opened " + path + " (" + std::to_string(size) + " bytes)";
}

std::string ClosedMessage(const std::string& path)
{
    return "Closed file " + path;
}

std::string CloseBeforeOpenQuestion()
{
    // The std::string comes first because two string literals cannot be joined with +.
    return std::string("Before you can open a new file, you have to close the opened file.")
        + "\r\r" + kCloseFileQuestion;
}

std::string CloseFileQuestion()
{
    return kCloseFileQuestion;
}

} // namespace mosak
