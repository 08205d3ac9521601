#include "lib/tiles/TileSource.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/OpenFileSource.h"

namespace mosak {

std::unique_ptr<TileSource> WorkspaceSource(const Workspace& ws)
{
    return std::make_unique<OpenFileSource>(ws.RomHandle, ws.RomFileName, ws.RomSize);
}

} // namespace mosak
