/*
 * Reads and writes files the user picked, and turns a failure into a message shown before the call
 * returns. Callers therefore just stop on an empty result or on false, without a message of their
 * own.
 */
#include "lib/editor/ChosenFiles.h"

#include "lib/core/FileBytes.h"
#include "lib/core/RomFile.h"
#include "lib/shell/Prompter.h"

namespace mosak {
std::optional<Bytes> ReadChosenFile(
    Prompter& prompter, const std::string& path, size_t limit, const ChosenFileMessages& messages)
{
    FileContents contents = ReadFileBytes(path, limit);
    switch (contents.State) {
    case FileReadState::Loaded:
        return std::move(contents.Data);
    case FileReadState::Absent:
        prompter.Show(messages.Absent);
        break;
    case FileReadState::TooLarge:
        prompter.Show(messages.TooLarge);
        break;
    case FileReadState::NotAFile:
        prompter.ShowMessage(NotAFileMessage(path), kMbExclamation, kCannotOpenTitle);
        break;
    case FileReadState::Unreadable:
        prompter.ShowMessage(CannotOpenMessage(path, true), kMbExclamation, kCannotOpenTitle);
        break;
    }
    // The states other than Loaded all end here, after their message.
    return std::nullopt;
}

bool SaveChosenFile(Prompter& prompter, const std::string& path, ByteView bytes)
{
    const WriteStatus status = ReplaceFileBytes(path, bytes);
    if (!status)
        prompter.Show(SaveFailedMessage(path, status.Reason));
    // The status is handed on after the message, so false means the user already knows.
    return status.Ok;
}

} // namespace mosak
