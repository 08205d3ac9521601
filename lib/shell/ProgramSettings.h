#pragma once

#include <cstdint>
#include <string>

namespace mosak {

// The program's values, all under its one settings key.
std::string ReadProgramSetting(const std::string& name);
void WriteProgramSetting(const std::string& name, const std::string& text);
int16_t ReadProgramSettingInt(const std::string& name);
void WriteProgramSettingInt(const std::string& name, int value);

} // namespace mosak
