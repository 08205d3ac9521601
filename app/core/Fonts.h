#pragma once

#include <QFont>

namespace mosak {

// The windows are laid out for Tahoma. Debian's fonts-wine carries a free font
// with Tahoma's metrics, but in a folder of its own that fontconfig does not
// scan: this loads it from the system's data folders when it is there and
// makes Tahoma 8.25 pt the application's font. Without it the application
// keeps the desktop's font. Call once, after the QApplication is made; true
// when Tahoma is available afterwards.
bool LoadInterfaceFont();

// Tahoma at pointSize when available, else the nearest narrow sans serif, so
// that texts come as close as they can to the room the layouts give them.
QFont InterfaceFont(double pointSize);

} // namespace mosak
