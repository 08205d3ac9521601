#pragma once

#include <string>

namespace mosak {

// A path from the command line as a copy in another working folder must see
// it: a relative path is put after workingFolder. The bytes stay as the user
// gave them (a file name need not be valid UTF-8), and ".." is kept, since it
// means the parent of where a symbolic link leads, not of the link's folder.
// Leading "./" pieces are dropped. Empty when path is relative and
// workingFolder is empty.
std::string AbsolutePath(const std::string& path, const std::string& workingFolder);

// The working folder as the system names it; empty when it has none (it was
// removed) or its name is too long to ask for.
std::string WorkingFolder();

} // namespace mosak
