#include "lib/core/RomFile.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/SettingsStore.h"
#include "lib/tiles/ModeTable.h"

#include <filesystem>
#include <system_error>

namespace mosak {
namespace {

std::string LastOpenName(size_t index)
{
    return "LastOpen" + std::to_string(index + 1);
}

RecentFiles StoreRecentFile(const RecentFiles& menu, const std::string& path)
{
    return StoreRecentFile(SettingsStore::FromEnvironment(), menu, path);
}

} // namespace

RecentFiles StoreRecentFile(
    const SettingsStore& store, const RecentFiles& menu, const std::string& path)
{
    // Only enabled entries are read; the update says which ones move.
    RecentFiles current = menu;
    for (size_t k = 0; k < kRecentCount; ++k)
        if (current.Enabled[k])
            current.Paths[k] = store.Read(kSettingsRoot, kSettingsKey, LastOpenName(k));
    const RecentFilesUpdate update = AddRecentFile(current, path);
    // One replacement of the store: written value by value, an interruption
    // between two of them would leave one path twice and another lost.
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t k = 0; k < kRecentCount; ++k)
        if (update.Written[k])
            values.emplace_back(LastOpenName(k), update.Files.Paths[k]);
    values.emplace_back("RomPath", update.RomPath);
    store.WriteMany(kSettingsRoot, kSettingsKey, values);
    return update.Files;
}

std::string FileTooLargeMessage(const std::string& path)
{
    return "The file " + path + " is 2 GiB or larger." + "\r\r"
        + "Files of that size cannot be opened.";
}

std::string NotAFileMessage(const std::string& path)
{
    return path + " is not a file." + "\r\r" + "Folders, named pipes and devices cannot be opened.";
}

std::string CannotOpenMessage(const std::string& path, bool exists)
{
    return "The file " + path + " could not be opened." + "\r\r"
        + (exists ? "You may not have permission to read it." : "It does not exist.");
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

OpenChoice ChooseRom(Workspace& ws, Prompter& prompter, int which, const RecentFiles& recent,
    const std::optional<std::string>& givenPath, const CloseCheck& mayClose)
{
    OpenChoice choice;
    if (ws.RomOpen) {
        if (prompter.ShowMessage(CloseBeforeOpenQuestion(), kCloseFileFlags, kCloseFileTitle)
                != kAnswerYes
            || (mayClose && !mayClose())) {
            choice.Stopped = true;
            return choice;
        }
        CloseRomHandle(ws);
    }
    const std::string romPath = ReadProgramSetting("RomPath");
    std::string path;
    if (givenPath) {
        // Kept in the recent list, which is read from other folders.
        path = givenPath->empty() ? std::string() : AbsolutePath(*givenPath);
    } else if (const auto fromList = RecentPathFor(recent, which)) {
        path = ReadProgramSetting(LastOpenName(static_cast<size_t>(which - 1)));
    } else {
        FileDialogRequest request;
        request.Filter = OpenRomFilter();
        request.InitialDir = romPath;
        request.MustExist = true;
        path = prompter.OpenFileDialog(request).Path;
    }
    if (path.empty()) {
        ws.RomOpen = VbFalse;
        return choice;
    }
    // Only a regular file opens; a pipe or a device is refused whoever named
    // it. A chosen or recent file that is missing is passed over without a
    // word, but a path the user gave by hand or by a drop is answered.
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::NotAFile)
        prompter.ShowMessage(NotAFileMessage(path), kMbExclamation, kCannotOpenTitle);
    if (kind != PathKind::RegularFile || OpenForAccess(path, AccessMode::ExistTest) < 0) {
        if (givenPath && kind != PathKind::NotAFile)
            prompter.ShowMessage(CannotOpenMessage(path, kind == PathKind::RegularFile),
                kMbExclamation, kCannotOpenTitle);
        ws.RomOpen = VbFalse;
        return choice;
    }
    if (FileLength(path) == kFileTooLarge) {
        prompter.ShowMessage(FileTooLargeMessage(path), kMbExclamation, kCannotOpenTitle);
        ws.RomOpen = VbFalse;
        return choice;
    }
    choice.Recent = StoreRecentFile(recent, path);
    choice.RecentChanged = true;
    choice.ModeListPosition = ModeListPositionForPath(path);
    choice.Path = path;
    return choice;
}

bool OpenChosenRom(Workspace& ws, const std::string& path)
{
    if (!path.empty()) {
        const bool readOnly = (FileAttributes(path) & kAttributeReadOnly) != 0;
        int16_t handle = OpenForAccess(path, readOnly ? AccessMode::Read : AccessMode::ReadWrite);
        // A file this user may read but not write opens for reading.
        if (handle < 0 && !readOnly)
            handle = OpenForAccess(path, AccessMode::Read);
        if (handle >= 0) {
            ws.RomHandle = handle;
            ws.RomOpen = VbTrue;
            ws.RomFileName = path;
            ws.RomSize = FileLength(path);
            ws.BrowserAddress = 0;
            ws.CompressedAt = -1;
        } else {
            ws.RomOpen = VbFalse;
        }
    }
    for (EditorSlot& slot : ws.EditorSlots)
        if (slot.Address != SlotNonCopied)
            slot.Address = SlotUnbound;
    return ws.RomOpen != VbFalse;
}

void CloseRomHandle(Workspace& ws)
{
    // The handle is only ours while a file is open; closed again, it could
    // belong to a file opened since.
    if (!ws.RomOpen)
        return;
    CloseFile(ws.RomHandle);
    ws.RomOpen = VbFalse;
    ws.CompressedAt = -1;
}

CloseOutcome CloseRom(Workspace& ws, Prompter& prompter, const CloseCheck& mayClose)
{
    CloseOutcome outcome;
    if (!ws.RomOpen)
        return outcome;
    if (prompter.ShowMessage(CloseFileQuestion(), kCloseFileFlags, kCloseFileTitle) != kAnswerYes)
        return outcome;
    if (mayClose && !mayClose())
        return outcome;
    CloseRomHandle(ws);
    outcome.Closed = true;
    outcome.InfoText = ClosedMessage(ws.RomFileName);
    ws.RomFileName.clear();
    return outcome;
}

RecentFiles ReadStoredRecentFiles()
{
    std::array<std::string, kRecentCount> values;
    for (size_t k = 0; k < kRecentCount; ++k)
        values[k] = ReadProgramSetting(LastOpenName(k));
    return RecentFilesFromValues(values);
}

} // namespace mosak
