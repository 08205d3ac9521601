#include "lib/tiles/TileSource.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/OpenFileSource.h"

namespace mosak {

std::unique_ptr<TileSource> WorkspaceSource(const Workspace& ws)
{
    return std::make_unique<OpenFileSource>(ws.RomHandle, ws.RomFileName, ws.RomSize);
}

std::unique_ptr<TileSource> WorkspaceSource(Workspace& ws)
{
    auto source = std::make_unique<OpenFileSource>(ws.RomHandle, ws.RomFileName, ws.RomSize);
    source->SetWriteFault(&ws.WriteFault);
    return source;
}

} // namespace mosak
