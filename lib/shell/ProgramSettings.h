#pragma once

#include <cstdint>
#include <string>

namespace mosak {

// The program's values, all under its one settings key.
std::string ReadProgramSetting(const std::string& name);
void WriteProgramSetting(const std::string& name, const std::string& text);
int16_t ReadProgramSettingInt(const std::string& name);
void WriteProgramSettingInt(const std::string& name, int value);

// Whether a file is backed up before its first write in each run: on unless
// the value "Backups" says "No", so that a store without it, or with a value
// damaged by hand, keeps the safe choice. Written by the options window's
// chkBackup; not part of the layout.
bool BackupsOn();
void SetBackupsOn(bool on);

} // namespace mosak
