#pragma once

#include "lib/core/FileBytes.h"

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"

#include <cstddef>
#include <string>

namespace mosak {

class Prompter;

// What the editor's tools tell the user when a file chosen in a dialog cannot
// be read: the caller's own messages for a missing file and for one larger
// than its format can be, and for a folder, pipe or device or a file that
// cannot be read the messages of opening a ROM.
struct ChosenFileMessages {
    UserMessage Absent;
    UserMessage TooLarge;
};

// The whole file, or the message that says why not: the window shows it, the
// command line prints it.
ReadResult<Bytes> ReadChosenFile(
    const std::string& path, size_t limit, const ChosenFileMessages& messages);

// Replaces the file with bytes (a temporary file renamed over it). True when
// written; otherwise the user has been told the file's name and the reason,
// and the caller reports no success.
bool SaveChosenFile(Prompter& prompter, const std::string& path, ByteView bytes);

} // namespace mosak
