#include "cli/Commands.h"

#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "lib/core/Workspace.h"
#include "lib/palette/RomPalette.h"

#include <algorithm>
#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// cboColorCount's "256": the largest read. A colour's value depends only on
// the bytes before it, so the first count colours of it are those a read of
// count colours gives.
constexpr int kAllColorsPosition = 5;

void PrintColors(std::ostream& out, const SetColors& colors, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        const Color color = colors[static_cast<size_t>(i)];
        out << RedOf(color) << ' ' << GreenOf(color) << ' ' << BlueOf(color) << '\n';
    }
}

} // namespace

int RunPalette(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    FileHandle rom;
    if (const auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    ws->RomHandle = rom.Handle();
    ws->RomOpen = VbTrue;
    PaletteTransferControls controls;
    controls.AddressText = std::to_string(options.Offset);
    controls.FormatPosition = options.PaletteFormat;
    controls.CountPosition = kAllColorsPosition;
    static_assert(kColorCountEntries[kAllColorsPosition] == "256");
    const auto read = ReadRomPalette(*ws, controls, 0);
    const int64_t count = *options.Count;
    ColorSetRecord set { read->Colors, read->Name };
    std::fill(set.Colors.begin() + count, set.Colors.end(), kBlack);
    if (!options.WritesOut) {
        // Standard output is checked once everything is printed (RunCli).
        PrintColors(out, set.Colors, count);
        return kExitOk;
    }
    if (const auto failure = WriteColorSetFile(options.OutPath, { &set, 1 })) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace mosak::cli
