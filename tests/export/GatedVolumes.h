#pragma once

// A volume source whose free-space answers for chosen mount points hang, as
// those of a dead network share do, until the test releases them. So that a
// test of code that waits for them fails instead of hanging, they give up by
// themselves after kGiveUp. The source waits for its probes to end before it
// goes away.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "export/Volumes.h"

namespace kx::test {

class GatedVolumes : public VolumeSource {
public:
  static constexpr std::chrono::seconds kGiveUp{6};

  std::vector<MountEntry> mounts;
  std::set<std::string> hung; // mount points whose probes hang
  std::uint64_t freeBytes = 1ull << 30;

  ~GatedVolumes() override {
    Release();
    while (ProbesRunning(*this))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // How often the free space of `path` was asked for.
  int Calls(const std::string& path) {
    std::lock_guard lock(mutex_);
    return calls_[path];
  }

  std::vector<MountEntry> Mounts() override { return mounts; }
  bool IsRemovable(const MountEntry& mount) override { return mount.Type == "vfat"; }
  std::optional<std::uint64_t> FreeBytes(const std::string& path) override {
    std::unique_lock lock(mutex_);
    ++calls_[path];
    if (hung.count(path))
      changed_.wait_for(lock, kGiveUp, [this] { return released_; });
    return freeBytes;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::map<std::string, int> calls_;
};

} // namespace kx::test
