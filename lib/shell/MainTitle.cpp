/*
 * Builds the title text from the workspace's open flag and path, cutting the path after its last
 * slash; a path without one is used whole.
 */
#include "lib/shell/MainTitle.h"

#include "lib/core/Version.h"
#include "lib/core/Workspace.h"

namespace mosak {

std::string MainWindowTitle(const Workspace& ws)
{
    const std::string program = std::string("Mosak 2002 ") + kVersionText;
    if (!ws.RomOpen)
        return program;
    const std::string& path = ws.RomFileName;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name + " \u2013 " + program;
}

} // namespace mosak
