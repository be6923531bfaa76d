#include <sys/stat.h>

#include "audio/Mp3Info.h"

namespace kx {

Mp3Cache::Mp3Cache(Probe probe) : probe_(std::move(probe)) {}

Mp3Facts Mp3Cache::Get(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return probe_(path); // a missing file is not remembered: it may appear
  const std::int64_t size = info.st_size;
  const std::int64_t modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.size == size &&
        found->second.modifiedNs == modified)
      return found->second.facts;
  }
  // Read outside the lock: other files are probed meanwhile.
  Mp3Facts facts = probe_(path);
  const std::lock_guard lock(mutex_);
  entries_[path] = Entry{size, modified, facts};
  return facts;
}

} // namespace kx
