#pragma once

// Workspaces set up as the control panel leaves them, for the browser tests.

#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::testing {

// The mode selected as the mode list does it, with 8 x 8 bitmap bars at 1 bpp.
inline void UseMode(Workspace& ws, uint8_t modeIndex)
{
    SelectMode(ws, ModeListPosition(modeIndex), 8, 8, 0);
}

inline void UseBitmapMode(Workspace& ws, int width, int height, int depthPosition)
{
    SelectMode(ws, ModeListPosition(kModeBitmap), width, height, depthPosition);
}

// The start-up state: 8 x 16 cells of "Snes 4bpp" at zoom 3, no file.
inline std::unique_ptr<Workspace> NewWorkspace()
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    UseMode(*ws, kModeSnes4bpp);
    return ws;
}

} // namespace mosak::testing
