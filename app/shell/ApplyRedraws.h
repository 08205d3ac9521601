#pragma once

#include "lib/core/Redraws.h"

namespace mosak {

struct Shell;

// Runs the redraws an operation asked for, each once, in this order: the
// browser (its scroll range first, and a reload includes the redraw), the editor (rendering the
// slot images first when asked; a redraw includes showing it), the palette panel, the tile tool,
// the colour-set list, the file report. Views are marked for repaint, not painted at once: the
// toolkit paints each once when the event is done.
void ApplyRedraws(Shell& shell, Redraws redraws);

} // namespace mosak
