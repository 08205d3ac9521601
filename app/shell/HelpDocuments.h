#pragma once

#include <QString>

namespace mosak {

// The user guide: beside the installed program (<prefix>/share/doc/Mosak2002,
// wherever the prefix was put), at the configured install place, or in the
// sources of a build tree. Empty when none is there.
QString UserGuidePath();

} // namespace mosak
