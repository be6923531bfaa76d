#pragma once

#include <string>

namespace kx {

inline constexpr const char* kSettingsFileName = "RERurudAzuzad.ini";
inline constexpr const char* kSettingsSection = "COMMON";

// The folder of the program file, with a trailing '/'.
std::string ProgramDir();

// Where the settings file lives: beside the program when that folder can be
// written, otherwise in the user's configuration folder.
std::string SettingsPath(const std::string& programDir);

// Creates the cache folder beside the program; failures are ignored.
void CreateCacheFolder(const std::string& programDir);

} // namespace kx
