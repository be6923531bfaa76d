#include "app/AppPaths.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace kx {

namespace fs = std::filesystem;

std::string ProgramDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path folder = ec ? fs::current_path(ec) : exe.parent_path();
  std::string text = folder.string();
  if (text.empty() || text.back() != '/')
    text += '/';
  return text;
}

std::string SettingsPath(const std::string& programDir) {
  if (::access(programDir.c_str(), W_OK) == 0)
    return programDir + kSettingsFileName;
  fs::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = fs::path(home) / ".config";
  else
    return programDir + kSettingsFileName;
  config /= "kxroute";
  std::error_code ec;
  fs::create_directories(config, ec);
  return (config / kSettingsFileName).string();
}

void CreateCacheFolder(const std::string& programDir) {
  std::error_code ec;
  fs::create_directories(fs::path(programDir) / "gCache", ec);
}

} // namespace kx
