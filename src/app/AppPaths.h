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

// The user's own folder for the single-instance lock and the socket a second
// copy hands its file to: $KX_LOCK_DIR when set (the tests' own), else
// $XDG_RUNTIME_DIR, else a folder of the user's own, mode 0700, under the
// temporary folder. Empty when no such folder can be had.
std::string InstanceFolder();

// Creates the cache folder beside the program; failures are ignored.
void CreateCacheFolder(const std::string& programDir);

} // namespace kx
