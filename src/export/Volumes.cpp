#include "export/Volumes.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/statvfs.h>

namespace kx {

namespace {

namespace fs = std::filesystem;

// A drive line's free space: kSuffixStart, kFreeSpace with the MiB, ")".
constexpr std::string_view kSuffixStart = "    (";
constexpr std::string_view kSuffixEnd = ")";

// Whether `inside` is `format` (a text with one %1) with a whole number for %1.
bool IsFreeSpace(std::string_view inside, std::string_view format) {
  const std::size_t at = format.find("%1");
  if (at == std::string_view::npos)
    return false;
  const std::string_view before = format.substr(0, at);
  const std::string_view after = format.substr(at + 2);
  if (inside.size() <= before.size() + after.size() || inside.substr(0, before.size()) != before ||
      inside.substr(inside.size() - after.size()) != after)
    return false;
  const std::string_view number =
      inside.substr(before.size(), inside.size() - before.size() - after.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The mount table escapes blanks, tabs, newlines and backslashes as \ooo.
std::string DecodeField(std::string_view field) {
  auto octal = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool HasOption(std::string_view options, std::string_view option) {
  while (!options.empty()) {
    std::size_t comma = options.find(',');
    if (options.substr(0, comma) == option)
      return true;
    if (comma == std::string_view::npos)
      break;
    options.remove_prefix(comma + 1);
  }
  return false;
}

bool IsNetworkType(std::string_view type) {
  for (std::string_view t : {"nfs", "nfs4", "cifs", "smb3", "smbfs"})
    if (type == t)
      return true;
  return false;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/')
    path += '/';
  return path;
}

// Whether `path` lies in the folder `mountPoint` (both without a trailing slash, but "/").
bool Contains(const std::string& mountPoint, const std::string& path) {
  if (mountPoint == "/")
    return !path.empty() && path.front() == '/';
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

bool IsBlockDevice(const MountEntry& mount) {
  return mount.Source.rfind("/dev/", 0) == 0;
}

std::string ReadSmallFile(const fs::path& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

class SystemVolumeSource : public VolumeSource {
public:
  std::vector<MountEntry> Mounts() override {
    std::ifstream in("/proc/self/mounts");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<MountEntry> mounts;
    for (MountEntry& mount : ParseMountTable(text)) {
      // Files bound into place (containers do that) cannot hold an export.
      // They come from block devices; other mounts are not looked at here,
      // where nothing bounds the wait for a network share that never answers.
      std::error_code ec;
      if (!IsBlockDevice(mount) || fs::is_directory(mount.MountPoint, ec))
        mounts.push_back(std::move(mount));
    }
    return mounts;
  }

  bool IsRemovable(const MountEntry& mount) override {
    if (!IsBlockDevice(mount))
      return false;
    std::error_code ec;
    fs::path device = fs::canonical(mount.Source, ec);
    if (ec)
      return false;
    fs::path block = fs::canonical(fs::path("/sys/class/block") / device.filename(), ec);
    if (ec)
      return false;
    if (block.string().find("/usb") != std::string::npos)
      return true;
    // A partition's attributes lie with its disk, one folder up.
    fs::path disk = fs::exists(block / "partition", ec) ? block.parent_path() : block;
    return ReadSmallFile(disk / "removable") == "1";
  }

  std::optional<std::uint64_t> FreeBytes(const std::string& path) override {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0)
      return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bfree) * st.f_frsize;
  }
};

// One volume's answer, shared by the probing thread and the one waiting.
struct Probe {
  std::mutex Mutex;
  std::condition_variable Answered;
  bool Done = false;
  std::optional<std::uint64_t> Free;
};

// The probes still running, by volume source and path. A second look at a
// volume whose probe still runs waits for that probe: a hung mount gets one
// stuck thread, not one more at every look at the drive list.
class ProbesInFlight {
public:
  using Key = std::pair<const VolumeSource*, std::string>;
  // The running probe of `key`, or a new one; `started` tells which.
  std::shared_ptr<Probe> Find(const Key& key, bool& started) {
    std::lock_guard lock(mutex_);
    std::shared_ptr<Probe>& probe = probes_[key];
    started = !probe;
    if (started)
      probe = std::make_shared<Probe>();
    return probe;
  }
  void Remove(const Key& key) {
    std::lock_guard lock(mutex_);
    probes_.erase(key);
  }
  bool Any(const VolumeSource* volumes) {
    std::lock_guard lock(mutex_);
    auto it = probes_.lower_bound(Key{volumes, std::string()});
    return it != probes_.end() && it->first.first == volumes;
  }

private:
  std::mutex mutex_;
  std::map<Key, std::shared_ptr<Probe>> probes_;
};

ProbesInFlight& RunningProbes() {
  // Never destroyed: a probe still hanging at the program's exit may touch it.
  static auto* probes = new ProbesInFlight;
  return *probes;
}

// Asks `volumes` for the free space of `path` on a detached thread, or joins
// the probe of it that already runs; null when no thread can be started.
std::shared_ptr<Probe> StartProbe(VolumeSource& volumes, const std::string& path) {
  // "/mnt/a/" of a drive line and "/mnt/a" of the mount table are one volume.
  ProbesInFlight::Key key{&volumes, WithoutSlash(path)};
  bool started = false;
  std::shared_ptr<Probe> probe = RunningProbes().Find(key, started);
  if (!started)
    return probe;
  try {
    std::thread([probe, &volumes, key] {
      std::optional<std::uint64_t> free;
      try {
        free = volumes.FreeBytes(key.second);
      } catch (...) {
        // An answer that cannot be had is no answer.
      }
      RunningProbes().Remove(key);
      std::lock_guard lock(probe->Mutex);
      probe->Free = free;
      probe->Done = true;
      probe->Answered.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    RunningProbes().Remove(key);
    return nullptr;
  }
  return probe;
}

std::optional<std::uint64_t> AwaitProbe(Probe* probe,
                                        std::chrono::steady_clock::time_point deadline) {
  if (!probe)
    return std::nullopt;
  std::unique_lock lock(probe->Mutex);
  if (!probe->Answered.wait_until(lock, deadline, [probe] { return probe->Done; }))
    return std::nullopt;
  return probe->Free;
}

} // namespace

std::optional<std::uint64_t> ProbeFreeBytes(VolumeSource& volumes, const std::string& path,
                                            std::chrono::steady_clock::time_point deadline) {
  return AwaitProbe(StartProbe(volumes, path).get(), deadline);
}

bool ProbesRunning(const VolumeSource& volumes) {
  return RunningProbes().Any(&volumes);
}

VolumeSource& SystemVolumes() {
  // Never destroyed: a probe of a hung mount may still be inside it when the
  // program ends.
  static auto* volumes = new SystemVolumeSource;
  return *volumes;
}

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string source, mountPoint, type, options;
    if (!(fields >> source >> mountPoint >> type >> options))
      continue;
    mounts.push_back({DecodeField(source), DecodeField(mountPoint), type, options});
  }
  return mounts;
}

bool IsExportVolume(const MountEntry& mount) {
  if (HasOption(mount.Options, "ro") || mount.Type == "squashfs")
    return false;
  return IsBlockDevice(mount) || IsNetworkType(mount.Type);
}

std::vector<std::string> ListDrives(VolumeSource& volumes, std::chrono::milliseconds timeout) {
  std::vector<MountEntry> mounts = volumes.Mounts();
  std::vector<const MountEntry*> listed;
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const MountEntry& mount = mounts[i];
    if (!IsExportVolume(mount))
      continue;
    // A later mount on the same point hides the earlier one.
    bool hidden = false;
    for (std::size_t k = i + 1; k < mounts.size() && !hidden; ++k)
      hidden = mounts[k].MountPoint == mount.MountPoint;
    if (!hidden)
      listed.push_back(&mount);
  }
  // Every volume is asked at once, so that dead shares cost one timeout in all.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::shared_ptr<Probe>> probes;
  for (const MountEntry* mount : listed)
    probes.push_back(StartProbe(volumes, mount->MountPoint));
  const std::string freeSpace = Tr(kFreeSpace);
  std::vector<std::string> removable, fixed;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    std::string line = WithSlash(listed[i]->MountPoint);
    if (std::optional<std::uint64_t> free = AwaitProbe(probes[i].get(), deadline)) {
      line += kSuffixStart;
      line += Fill(freeSpace, {std::to_string(*free / (1ull << 20))});
      line += kSuffixEnd;
    }
    (volumes.IsRemovable(*listed[i]) ? removable : fixed).push_back(std::move(line));
  }
  removable.insert(removable.end(), fixed.begin(), fixed.end());
  return removable;
}

std::string DriveLinePath(std::string_view line) {
  // Lines are made in the session's language; one in Russian, the language
  // of the source, is read all the same.
  if (line.size() >= kSuffixEnd.size() &&
      line.substr(line.size() - kSuffixEnd.size()) == kSuffixEnd) {
    const std::size_t start = line.rfind(kSuffixStart);
    if (start != std::string_view::npos) {
      const std::size_t from = start + kSuffixStart.size();
      const std::string_view inside = line.substr(from, line.size() - kSuffixEnd.size() - from);
      if (IsFreeSpace(inside, kFreeSpace) || IsFreeSpace(inside, Tr(kFreeSpace)))
        return std::string(line.substr(0, start));
    }
  }
  return std::string(line);
}

bool FreeSpaceSuffices(std::uint64_t freeBytes, std::uint64_t totalSize) {
  // free + 1 MiB < total refuses; written so that no sum can overflow.
  return totalSize <= kFreeSpaceMargin || freeBytes >= totalSize - kFreeSpaceMargin;
}

bool CheckFreeSpace(std::string_view line, std::uint64_t totalSize, VolumeSource& volumes,
                    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  return FreeSpaceSuffices(ProbeFreeBytes(volumes, DriveLinePath(line), deadline).value_or(0),
                           totalSize);
}

int DriveLineForFolder(const std::vector<std::string>& lines, const std::string& folder,
                       VolumeSource& volumes) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::path(folder), ec);
  const std::string path =
      WithoutSlash((ec ? fs::path(folder) : resolved).lexically_normal().string());
  std::string best;
  for (const MountEntry& mount : volumes.Mounts()) {
    std::string point = WithoutSlash(mount.MountPoint);
    if (Contains(point, path) && point.size() >= best.size())
      best = point;
  }
  if (best.empty())
    return -1;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (WithoutSlash(DriveLinePath(lines[i])) == best)
      return static_cast<int>(i);
  return -1;
}

} // namespace kx
