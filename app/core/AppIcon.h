#pragma once

#include <QIcon>

namespace mosak {

// The program's icon: the desktop theme's "mosak" when installed, else the
// same picture drawn here.
QIcon AppIcon();

} // namespace mosak
