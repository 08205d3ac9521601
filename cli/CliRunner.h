#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mosak::cli {

// Runs one mosak-cli command line (the arguments after the program name) and
// gives the exit status. Results go to out, errors to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The text --help prints, made from the command table.
std::string UsageText();

} // namespace mosak::cli
