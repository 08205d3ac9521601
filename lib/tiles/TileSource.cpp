/*
 * Builds a new source on each call from the workspace's file handle, name and size, and wraps it
 * for decompression when a file is open and CompressedAt is not negative.
 */
#include "lib/tiles/TileSource.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/CompressedSource.h"
#include "lib/tiles/OpenFileSource.h"

#include <algorithm>
#include <limits>

namespace mosak {
namespace {

bool ShowsStream(const Workspace& ws)
{
    return ws.RomOpen != VbFalse && ws.CompressedAt >= 0;
}

} // namespace

std::unique_ptr<TileSource> WorkspaceSource(const Workspace& ws)
{
    auto file = std::make_unique<OpenFileSource>(ws.RomHandle, ws.RomFileName, ws.RomSize);
    if (ShowsStream(ws))
        return std::make_unique<CompressedSource>(std::move(file), ws.CompressedAt);
    return file;
}

std::unique_ptr<TileSource> WorkspaceSource(Workspace& ws)
{
    auto file = std::make_unique<OpenFileSource>(ws.RomHandle, ws.RomFileName, ws.RomSize);
    // This has to come before the move below, which leaves file null.
    file->SetWriteFault(&ws.WriteFault);
    if (ShowsStream(ws))
        return std::make_unique<CompressedSource>(std::move(file), ws.CompressedAt);
    return file;
}

int32_t ShownLength(const Workspace& ws)
{
    if (!ShowsStream(ws))
        return ws.RomSize;
    const int64_t length = WorkspaceSource(ws)->Length();
    // A length of -1 becomes 0, and one above 2147483647 is cut to it before the narrowing cast.
    return static_cast<int32_t>(
        std::clamp<int64_t>(length, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace mosak
