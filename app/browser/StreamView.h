#pragma once

#include <cstdint>

namespace mosak {

struct Shell;

// The browser shows the decompressed bytes of the stream at offset of the
// open file, from their first tile; when it cannot, the user is told why and
// nothing changes. True when shown; the stream shown already stays as it is.
bool ShowStreamAt(Shell& shell, int64_t offset);

// The browser shows the file's own bytes again, from their first tile.
void ShowFileBytesAgain(Shell& shell);

} // namespace mosak
