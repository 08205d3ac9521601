#include "lib/editor/ChosenFiles.h"

#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/shell/Prompter.h"

namespace mosak {
namespace {

void Tell(Prompter& prompter, const UserMessage& message)
{
    prompter.ShowMessage(message.Prompt, message.Flags, message.Title);
}

} // namespace

std::optional<Bytes> ReadChosenFile(
    Prompter& prompter, const std::string& path, size_t limit, const ChosenFileMessages& messages)
{
    FileContents contents = ReadFileBytes(path, limit);
    switch (contents.State) {
    case FileReadState::Loaded:
        return std::move(contents.Data);
    case FileReadState::Absent:
        Tell(prompter, messages.Absent);
        break;
    case FileReadState::TooLarge:
        Tell(prompter, messages.TooLarge);
        break;
    case FileReadState::NotAFile:
        prompter.ShowMessage(NotAFileMessage(path), kMbExclamation, kCannotOpenTitle);
        break;
    case FileReadState::Unreadable:
        prompter.ShowMessage(CannotOpenMessage(path, true), kMbExclamation, kCannotOpenTitle);
        break;
    }
    return std::nullopt;
}

bool SaveChosenFile(Prompter& prompter, const std::string& path, ByteView bytes)
{
    const WriteStatus status = ReplaceFileBytes(path, bytes);
    if (!status)
        prompter.ShowMessage(
            SaveFailedMessage(path, status.Reason), kMbExclamation, kSaveFailedTitle);
    return status.Ok;
}

std::string SaveFailedMessage(const std::string& path, const std::string& reason)
{
    return "The file " + path + " could not be written." + "\r\r" + reason;
}

} // namespace mosak
