/*
 * Reads and replaces files picked by the user and turns each way of failing into a message.
 * Reading returns the message to the caller, while saving shows it through the prompter itself.
 */
#include "lib/editor/ChosenFiles.h"

#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/shell/Prompter.h"

namespace mosak {
ReadResult<Bytes> ReadChosenFile(
    const std::string& path, size_t limit, const ChosenFileMessages& messages)
{
    FileContents contents = ReadFileBytes(path, limit);
    switch (contents.State) {
    case FileReadState::Loaded:
        break;
    case FileReadState::Absent:
        return messages.Absent;
    case FileReadState::TooLarge:
        return messages.TooLarge;
    case FileReadState::NotAFile:
        return UserMessage { NotAFileMessage(path), kMbExclamation, kCannotOpenTitle };
    case FileReadState::Unreadable:
        return UserMessage { CannotOpenMessage(path, true), kMbExclamation, kCannotOpenTitle };
    }
    // Only the Loaded state gets past the switch; the data is moved out because contents ends
    // here.
    return std::move(contents.Data);
}

bool SaveChosenFile(Prompter& prompter, const std::string& path, ByteView bytes)
{
    const WriteStatus status = ReplaceFileBytes(path, bytes);
    if (!status)
        prompter.Show(SaveFailedMessage(path, status.Reason));
    return status.Ok;
}

} // namespace mosak
