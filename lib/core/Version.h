#pragma once

namespace mosak {

// The program's version, from the project's one statement of it (the build
// passes it in).
inline constexpr const char* kVersionText = MOSAK_VERSION;

} // namespace mosak
