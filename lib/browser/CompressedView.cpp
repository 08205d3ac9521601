/*
 * Switches the browser between the open file's own bytes and those a compressed stream in it
 * decodes to. The choice is held in CompressedAt: a stream's offset, or a negative value for the
 * file itself. ReadStreamOffset turns typed text into an offset, ShowCompressedStream tries the
 * stream there before it changes any state, and both directions of the switch end in StartShowing.
 */
#include "lib/browser/CompressedView.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/CompressedSource.h"
#include "lib/tiles/OpenFileSource.h"

#include <cctype>
#include <limits>

namespace mosak {
namespace {

void StartShowing(Workspace& ws, int32_t offset)
{
    ws.CompressedAt = offset;
    ws.BrowserAddress = 0;
    ws.BrowserSelection = {};
    // Slots marked SlotNonCopied keep that mark; the others lose addresses that pointed into the
    // bytes shown before.
    for (EditorSlot& slot : ws.EditorSlots)
        if (slot.Address != SlotNonCopied)
            slot.Address = SlotUnbound;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<UserMessage> ShowCompressedStream(Workspace& ws, int64_t offset)
{
    if (ws.RomOpen == VbFalse)
        return UserMessage { kNoFileForStream, kMbExclamation, kCompressedTitle };
    const OpenFileSource file(ws.RomHandle, ws.RomFileName, ws.RomSize);
    // The decoded bytes are not used here: decoding proves the stream readable, so a refusal
    // returns with the workspace unchanged.
    const ReadResult<Decompressed> stream = ReadStreamAt(file, offset);
    if (!stream)
        return stream.Refusal();
    StartShowing(ws, static_cast<int32_t>(offset));
    return std::nullopt;
}

bool ShowFileBytes(Workspace& ws)
{
    if (ws.CompressedAt < 0)
        return false;
    StartShowing(ws, -1);
    return true;
}

UserMessage StreamOffsetUnreadMessage()
{
    return { "Type the offset of the compressed data: in decimal, or in hexadecimal after 0x.",
        kMbExclamation, kCompressedTitle };
}

std::optional<int64_t> ReadStreamOffset(std::string_view text)
{
    text = Trimmed(text);
    int base = 10;
    // A prefix counts only with something after it: "0x1F" gives 1 * 16 + 15 = 31, while a bare
    // "0x" stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // Signs and inner blanks end here too, so a result is never negative.
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // File offsets are 32-bit.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return value;
}

} // namespace mosak
