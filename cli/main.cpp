#include "cli/CliRunner.h"

#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A script may start us with standard output or error closed. The first file
// opened would then take that descriptor, and the report would be written
// into the ROM or the file being written. A descriptor opened read-only keeps
// the place: writes to it fail, and the failure is reported as such.
void HoldStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        // The lowest free descriptor is the one found closed.
        if (::fcntl(descriptor, F_GETFD) == -1)
            ::open("/dev/null", O_RDONLY);
    }
}

} // namespace

int main(int argc, char** argv)
{
    HoldStandardDescriptors();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return mosak::cli::RunCli(args, std::cout, std::cerr);
}
