#pragma once

#include "lib/shell/Layout.h"

#include <QString>

namespace mosak {

struct Shell;
class Options;

// Between the windows and the stored layout: what the windows show now, and
// putting the windows where a layout says.
LayoutValues CurrentLayout(Shell& shell);
void ApplyLayout(Shell& shell, const LayoutValues& values);
LayoutScreen CurrentScreen(Shell& shell);

void SaveWindowLayout(Shell& shell);
void LoadWindowLayout(Shell& shell);
void ResetWindowLayout(Shell& shell);

// The options window's commands that reach beyond it.
void ConnectOptions(Shell& shell, Options& options);

// The installed user guide (or the one beside the sources in a build tree).
QString UserGuidePath();

} // namespace mosak
