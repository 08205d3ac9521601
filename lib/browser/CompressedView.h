#pragma once

#include "lib/core/Redraws.h"
#include "lib/core/UserMessage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace mosak {

struct Workspace;

// What the windows bring up to date when the browser changes between the
// file's bytes and a stream's: its scroll range, its cells and title, and the
// tile tool, whose slot lost its address.
inline constexpr Redraws kAfterSourceChange
    = Redraws::ScrollRange | Redraws::BrowserReload | Redraws::TileTool | Redraws::Editor;

// Shows the decompressed bytes of the stream at offset of the open file
// instead of the file's own, from their first tile: nothing when it does, the
// message that says why it cannot otherwise (no file, no stream there, or one
// that does not decode), and then nothing changed. The editor's slots lose
// their addresses, as when a file is opened: those meant the other bytes.
std::optional<UserMessage> ShowCompressedStream(Workspace& ws, int64_t offset);

// Back to the file's own bytes, from their first tile; the slots lose their
// addresses as above. False when the file's bytes are shown already.
bool ShowFileBytes(Workspace& ws);

// The offset typed into the "Compressed at" box: hexadecimal after "0x" or
// "&H", else decimal; blanks around it allowed. Nothing when the text is no
// such number.
std::optional<int64_t> ReadStreamOffset(std::string_view text);

// The text of the "Compressed at" box is no offset.
UserMessage StreamOffsetUnreadMessage();

constexpr const char* kNoFileForStream = "Open a file first: compressed data is found in a file.";

} // namespace mosak
