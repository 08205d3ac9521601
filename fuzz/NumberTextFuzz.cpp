// Numbers typed into address boxes and read from the settings file come from
// the user or from other programs: every text must read without undefined
// behaviour, and the integers made from it must stay in their ranges, for
// files of any size, the empty one included.
#include "fuzz/FuzzSupport.h"
#include "lib/browser/BrowserControlLogic.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/NumberText.h"
#include "lib/core/Workspace.h"
#include "lib/shell/SettingsStore.h"
#include "lib/tiles/ModeTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using mosak::fuzz::Require;

// File sizes around the places where the scroll arithmetic changes: empty,
// shorter than a page, one scroll position per line, coarse positions, and
// the largest file that opens.
constexpr std::array<int32_t, 8> kRomSizes
    = { 0, 1, 4095, 100000, 4 << 20, 64 << 20, INT32_MAX - 1, INT32_MAX };

} // namespace

// Input: a byte that picks the file size and the mode, the shift, then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzInput input(data, size);
    const auto shape = input.Take<uint8_t>();
    const auto shift = input.Take<uint8_t>();
    const std::string_view text = input.Rest();

    const double number = mosak::ReadNumber(text);
    Require(!std::isnan(number), "a text reads as a number, never as NaN");
    (void)mosak::SettingTextToInt(text);

    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        return workspace;
    }();
    const uint8_t mode = mosak::ModeListOrder[(shape >> 3) % mosak::kModeCount];
    mosak::SelectMode(*ws, mosak::ModeListPosition(mode), 8, 8, 0);
    ws->RomSize = kRomSizes[shape % kRomSizes.size()];
    ws->ShiftAmount = static_cast<uint8_t>(shift % (mosak::ShiftMaximum(*ws) + 1));
    mosak::UpdateBrowserFac(*ws);
    mosak::UpdateScrollRange(*ws);

    const int32_t scroll = mosak::GoToAddressScrollValue(*ws, text);
    Require(scroll >= 0, "the scroll position is not negative");
    Require(ws->RomSize != 0 || scroll == 0, "an empty file scrolls to the top");
    return 0;
}
