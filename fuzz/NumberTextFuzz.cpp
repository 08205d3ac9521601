// Numbers typed into address boxes and read from the settings file come from
// the user or from other programs: every text must read without undefined
// behaviour, and the integers made from it must stay in their ranges.
#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/NumberText.h"
#include "lib/core/Workspace.h"
#include "lib/shell/SettingsStore.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double number = mosak::ReadNumber(text);
    if (std::isnan(number))
        std::abort();
    (void)mosak::SettingTextToInt(text);

    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        workspace->RomSize = 100000;
        workspace->BrowserFac = 256;
        return workspace;
    }();
    const int32_t scroll = mosak::GoToAddressScrollValue(*ws, text);
    if (scroll < 0)
        std::abort();
    return 0;
}
