#pragma once

#include "lib/core/RecentFiles.h"
#include "lib/core/Redraws.h"

#include <functional>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;
class Prompter;
class SettingsStore;

// The first half of opening a file: the question when one is open, the choice
// of path (dialog, recent entry, or a path given by the caller), the exist
// test and the recent list. What the window must do next is in the result.
struct OpenChoice {
    bool Stopped = false; // "No" to closing the open file, or mayClose said no: nothing changed
    std::string Path; // empty: nothing to open (cancelled, missing or refused)
    bool RecentChanged = false;
    RecentFiles Recent; // the menu after the update, when RecentChanged
    std::optional<int> ModeListPosition; // the mode list position the extension asks for
};

// Run once the user has agreed to close the open file, before its handle
// closes: false keeps the file open (the window's own question about unsaved
// work was cancelled, or the save it asked for was not done).
using CloseCheck = std::function<bool()>;

// which: 0 the file dialog, 1..9 recent entry k. With a path given (command
// line, a dropped file) that path is taken as if chosen in the dialog.
// recent: the menu's entries and enabled states. mayClose, when given, runs
// after the Yes to closing the open file; false stops as a No does.
OpenChoice ChooseRom(Workspace& ws, Prompter& prompter, int which, const RecentFiles& recent,
    const std::optional<std::string>& givenPath = std::nullopt, const CloseCheck& mayClose = {});

// The second half, after the mode was selected: opens the chosen path
// (read-only when its attribute says so), sets the file fields, and unbinds
// every editor slot that holds a tile, whether or not a file was opened.
// True when a file is open.
bool OpenChosenRom(Workspace& ws, const std::string& path);

// What an open leaves: the browser's scroll range for the new file's length,
// and its tiles read; or, when no file was opened, the browser drawn again (it
// hides with no file open, and a file may have been closed on the way).
constexpr Redraws RedrawsAfterOpen(bool opened)
{
    return opened ? Redraws::ScrollRange | Redraws::BrowserReload : Redraws(Redraws::Browser);
}

struct CloseOutcome {
    bool Closed = false;
    std::string InfoText; // "Closed file <path>"
    // Neither the browser nor the file report shows the file any longer.
    Redraws Redraw() const
    {
        return Closed ? Redraws::BrowserReload | Redraws::FileReport : Redraws();
    }
};

// Closes the open file's handle without a question (a confirmed close, a new
// open, shut-down); nothing when no file is open. The other file fields stay.
void CloseRomHandle(Workspace& ws);

// Asks, then closes the open file, unless mayClose (run after the Yes) says
// false. Editor slots keep their addresses.
CloseOutcome CloseRom(Workspace& ws, Prompter& prompter, const CloseCheck& mayClose = {});

// The recent list as the store holds it.
RecentFiles ReadStoredRecentFiles();

// Puts path at the top of the recent list in store, as opening it does: the
// entries in use (menu's enabled items) are read from the store, and the moved
// entries, "LastOpen1" and "RomPath" are written in one replacement, so an
// interrupted update leaves the old list or the new one. The result is the
// menu after the update; as the rest of opening, it does not depend on whether
// the store could be written.
RecentFiles StoreRecentFile(
    const SettingsStore& store, const RecentFiles& menu, const std::string& path);

// Why a file was not opened, shown with an exclamation mark under this title:
// too large for 32-bit offsets, not a regular file (a pipe would block the
// program), or a path given on the command line or dropped that could not be
// opened.
constexpr const char* kCannotOpenTitle = "Could not open file";
std::string FileTooLargeMessage(const std::string& path);
std::string NotAFileMessage(const std::string& path);
std::string CannotOpenMessage(const std::string& path, bool exists);

} // namespace mosak
