/*
 * Binds the general settings functions to the program's own root and key, so callers give only a
 * value name.
 */
#include "lib/shell/ProgramSettings.h"

#include "lib/shell/SettingsStore.h"

namespace mosak {
namespace {

constexpr const char* kBackupsValue = "Backups";

} // namespace

std::string ReadProgramSetting(const std::string& name)
{
    return ReadSetting(kSettingsRoot, kSettingsKey, name);
}

void WriteProgramSetting(const std::string& name, const std::string& text)
{
    WriteSetting(kSettingsRoot, kSettingsKey, name, text);
}

int16_t ReadProgramSettingInt(const std::string& name)
{
    // The result has 16 bits although the writer takes an int, so numbers meant to be read back
    // here must lie within -32768 to 32767.
    return ReadSettingInt(kSettingsRoot, kSettingsKey, name);
}

void WriteProgramSettingInt(const std::string& name, int value)
{
    WriteSettingInt(kSettingsRoot, kSettingsKey, name, value);
}

bool BackupsOn()
{
    return ReadProgramSetting(kBackupsValue) != "No";
}

void SetBackupsOn(bool on)
{
    WriteProgramSetting(kBackupsValue, on ? "Yes" : "No");
}

} // namespace mosak
