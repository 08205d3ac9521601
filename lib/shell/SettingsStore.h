#pragma once

#include "lib/core/FileBytes.h"
#include "lib/core/OwnFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mosak {

// The one key every caller passes.
inline constexpr std::string_view kSettingsRoot = "HKEY_LOCAL_MACHINE";
inline constexpr std::string_view kSettingsKey = "SOFTWARE\\Quar\\Mosak2002\\Settings";

// Overrides the configuration folder, so tests never touch the user's own.
inline constexpr const char* kConfigDirVariable = "MOSAK_CONFIG_DIR";

// A value that needs this many bytes or more (with its terminating zero) does
// not fit the readers' buffer and reads as missing.
constexpr size_t kSettingReadLimit = 1024;

// Named text values under registry-style keys, kept as one file per key path:
// <folder>/SOFTWARE/Quar/Mosak2002/Settings.reg for the program's key. The
// file is in the registry's export format (REGEDIT4), one line per value,
// under a "[root\key path]" heading:
//
//   "LastOpen1"="/home/ann/roms/a \"b\".gb"    string
//   "Count"=dword:00000108                     32-bit number
//   "Path"=hex(2):25,48,4f,4d,45,25,00         expandable string (its bytes)
//
// Quoted texts escape \\ \" \n \r \t and other control bytes as \xHH; all
// other bytes, UTF-8 included, stand as they are, so any text reads back
// unchanged. Value names compare without regard to ASCII letter case. Every
// write replaces the file atomically (a temporary file in the same folder,
// then a rename), so a crash leaves the old store or the new one, never half
// of one; temporaries that a killed write left behind go at the key's next
// write. A key file without its owner's write permission is the user's wish
// to keep it: writes to it fail. Lines that cannot be read are skipped; a file
// that is not a regular file or is implausibly large counts as absent for
// reading and is never replaced.
//
// The store is the program's own: a link at a key file's name is replaced by
// the next write, never written through (what it leads to is still read, so
// its values carry over into the file), and the store is used only while
// folder and the folders of the key below it belong to user and no other
// account may write to them (see OwnFolder.h); otherwise every read misses
// and every write fails. Missing folders are made owner-only.
//
// Each operation opens and closes the file within the call; nothing is kept.
class SettingsStore {
public:
    // A store whose files live under folder; an empty folder gives a store
    // without a place: every read misses, every write fails.
    explicit SettingsStore(
        std::filesystem::path folder, ReplaceFault fault = {}, uid_t user = ProcessUser());

    // $MOSAK_CONFIG_DIR when set, else $XDG_CONFIG_HOME (when absolute), else
    // ~/.config.
    static SettingsStore FromEnvironment();

    const std::filesystem::path& Folder() const { return m_folder; }

    // Why the store cannot hold keyPath (a folder of the store that exists
    // belongs to another user or others may write to it, or keyPath names no
    // file); empty when it can.
    std::string Problem(std::string_view keyPath = kSettingsKey) const;

    // The file that holds keyPath; empty when keyPath cannot name a file
    // (an empty, "." or ".." part, or a "/").
    std::filesystem::path KeyFile(std::string_view keyPath) const;

    // The stored text; "" when the key or the value is missing, the value is
    // too long for the read buffer, or its type is neither string,
    // expandable string (returned unexpanded) nor 32-bit number. A 32-bit
    // number reads as "&h" and its hexadecimal digits, most significant
    // first (264 gives "&h108").
    std::string Read(std::string_view root, std::string_view keyPath, std::string_view name) const;

    // Stores text as a string value, "" as " ", creating the key when it is
    // missing. False when the store could not be written; the old store is
    // then left as it was.
    bool Write(std::string_view root, std::string_view keyPath, std::string_view name,
        std::string_view text) const;

    // Stores several string values ("" as " ") in one replacement of the
    // file: either all of them are stored or none is.
    bool WriteMany(std::string_view root, std::string_view keyPath,
        const std::vector<std::pair<std::string, std::string>>& values) const;

    // Values of other types, as other programs may leave them.
    bool WriteDword(std::string_view root, std::string_view keyPath, std::string_view name,
        uint32_t number) const;
    // data is the text after "=" on the value's line, as it stands in the file
    // ("hex(7):41,00,00", "hex(2):41,00", "-"); it must be one line.
    bool WriteRawData(std::string_view root, std::string_view keyPath, std::string_view name,
        std::string_view data) const;

private:
    bool Replace(std::string_view root, std::string_view keyPath,
        const std::vector<std::pair<std::string, std::string>>& rawValues) const;

    std::string FolderProblem(std::string_view keyPath, bool make) const;

    std::filesystem::path m_folder;
    ReplaceFault m_fault;
    uid_t m_user;
};

// The file format without the file, so that readers of outside bytes (fuzz
// targets among them) need no disk. content is a key file's whole text, as
// hostile as it comes. ReadSettingsText gives what Read would give for that
// file; SettingsTextWith gives the file that WriteMany would leave.
std::string ReadSettingsText(std::string_view content, std::string_view root,
    std::string_view keyPath, std::string_view name);
std::string SettingsTextWith(std::string_view content, std::string_view root,
    std::string_view keyPath, const std::vector<std::pair<std::string, std::string>>& values);

// The four operations of the program, on the store of the environment. The
// integer operations hold 16 bits: values outside -32,768 ... 32,767 are
// clamped to the nearest end when written and when read, so a window placed
// far out on a wide desktop comes back at the edge of the range, never at a
// wrapped-around position.
std::string ReadSetting(std::string_view root, std::string_view keyPath, std::string_view name);
// False when the store could not be written; callers may ignore it.
bool WriteSetting(
    std::string_view root, std::string_view keyPath, std::string_view name, std::string_view text);
// The text read as a number (blanks ignored, "&h" hexadecimal, a decimal
// fraction rounded halves to even); missing or non-numeric values give 0.
int16_t ReadSettingInt(std::string_view root, std::string_view keyPath, std::string_view name);
bool WriteSettingInt(
    std::string_view root, std::string_view keyPath, std::string_view name, int value);

// The 16-bit number a setting's text stands for, clamped; and the text a
// number is stored as. Shared by the single and the batch writers.
int16_t SettingTextToInt(std::string_view text);
std::string IntToSettingText(int value);

// Values of other types in the store of the environment.
bool WriteSettingDword(
    std::string_view root, std::string_view keyPath, std::string_view name, uint32_t number);
bool WriteSettingRawData(
    std::string_view root, std::string_view keyPath, std::string_view name, std::string_view data);

} // namespace mosak
