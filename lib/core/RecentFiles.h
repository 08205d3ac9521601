#pragma once

#include "lib/core/UserMessage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

constexpr int kRecentCount = 9;

// The recent-files list as the settings hold it: entry k (1 to 9, 1 the most
// recent) is Paths[k - 1], the value "LastOpen"k. Enabled[k - 1] is the state
// of the menu item "Recent "k, which alone says whether the entry is in use.
struct RecentFiles {
    std::array<std::string, kRecentCount> Paths;
    std::array<bool, kRecentCount> Enabled {};
};

// A stored entry that is empty or "-" is free.
bool IsRecentEntryInUse(const std::string& value);

// The list as the menu is filled from the stored values: in use means enabled.
RecentFiles RecentFilesFromValues(const std::array<std::string, kRecentCount>& values);

struct RecentFilesUpdate {
    RecentFiles Files;
    // Entries whose "LastOpen" value is written, and whose menu item is enabled
    // with the entry as its caption; the others are neither read nor moved.
    std::array<bool, kRecentCount> Written {};
    std::string RomPath; // the new "RomPath" value
};

// An opened path goes to the top; the entries in use above its old place
// move down by one; when it was not among entries 1 to 8 the ninth drops out.
// Paths compare exactly.
RecentFilesUpdate AddRecentFile(const RecentFiles& files, const std::string& path);

// The folder of a path: the text before its last "/", the separator of this
// system's paths, without a trailing separator; empty when there is none.
std::string RomPathOf(const std::string& path);

// Which path an open request takes without asking: entry which (1 to 9) when
// its item is enabled; nothing means the open-file dialog is shown.
std::optional<std::string> RecentPathFor(const RecentFiles& files, int which);

// The open-file dialog's filter: description and pattern pairs joined by "|".
std::string OpenRomFilter();

std::string OpenedMessage(const std::string& path, int32_t size);
std::string ClosedMessage(const std::string& path);

// The questions before a file is closed, asked with a question icon and Yes
// and No.
constexpr int kCloseFileFlags = kMbQuestion | kMbYesNo;
constexpr const char* kCloseFileTitle = "Close file?";
std::string CloseBeforeOpenQuestion();
std::string CloseFileQuestion();

// The message of a tool that needs an open file, with an information icon.
constexpr int kToolNotAvailableFlags = kMbInformation;
constexpr const char* kToolNotAvailableTitle = "Tool not available";
constexpr const char* kToolNotAvailableText = "This tool is not available when no file is opened.";

} // namespace mosak
