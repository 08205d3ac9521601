#pragma once

#include <string>

namespace mosak {

struct Workspace;

// The main window's title: the program and its version, after the open file's
// name (without its folder) and an en dash while a file is open.
std::string MainWindowTitle(const Workspace& ws);

} // namespace mosak
