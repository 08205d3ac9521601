/*
 * Turns one palette file into a colour-set list file: the source chosen by the options is read in
 * full, then written to the output path in one step. A refused or empty source returns before that
 * write, so the output path stays untouched.
 */
#include "cli/Commands.h"

#include "cli/PaletteFiles.h"
#include "lib/core/Workspace.h"

#include <memory>

namespace mosak::cli {

int RunPaletteImport(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    // options.Palette is dereferenced unchecked, so it must hold a value here.
    const auto read = ReadPaletteSource(*options.Palette, ws->NesPalette);
    if (!read) {
        err << "mosak-cli: " << RefusalText(read.Refusal()) << '\n';
        return kExitFailure;
    }
    // The window adds nothing then either; an empty file in its place would
    // only hide that.
    if (read->empty()) {
        err << "mosak-cli: " << options.Palette->Path
            << " holds no complete colour set: nothing was written\n";
        return kExitFailure;
    }
    if (const auto failure = WriteColorSetFile(options.OutPath, read.Value())) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    out << "wrote " << read->size() << (read->size() == 1 ? " colour set" : " colour sets")
        << " to " << options.OutPath << '\n';
    return kExitOk;
}

} // namespace mosak::cli
