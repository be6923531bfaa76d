#include "app/AppPaths.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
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

namespace {

// A folder that only this user can enter: ours, not a link, closed to others.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

} // namespace

std::string InstanceFolder() {
  if (const char* own = std::getenv("KX_LOCK_DIR"); own && *own) {
    ::mkdir(own, 0700);
    return own;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && *runtime == '/' && IsPrivateFolder(runtime))
    return runtime;
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec)
    temp = "/tmp";
  const std::string folder = (temp / ("kxroute-" + std::to_string(::geteuid()))).string();
  // One someone else made in our place is not used: the lock then cannot be
  // taken and the program simply runs.
  ::mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder : std::string();
}

void CreateCacheFolder(const std::string& programDir) {
  std::error_code ec;
  fs::create_directories(fs::path(programDir) / "gCache", ec);
}

} // namespace kx
