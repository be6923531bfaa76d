/*
 * Keeps each file's facts by path together with its size and nanosecond modification time, so a
 * file is read again only when either changes. Get takes these from stat; GetOpen takes them from
 * the caller and reads through the given descriptor. Known and Remember each hold the lock only
 * briefly. The probe runs between them unlocked, so two threads may probe one file at once and the
 * later Remember replaces the earlier entry.
 */
#include <sys/stat.h>

#include <unordered_map>

#include "audio/AllCores.h"
#include "audio/Mp3Info.h"

namespace kx {

// With a probe of its own, GetOpen also reads by path through it, not through the descriptor.
Mp3Cache::Mp3Cache(Probe probe) : probe_(std::move(probe)), ownProbe_(true) {}

Mp3Facts Mp3Cache::Get(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return probe_(path); // a missing file is not remembered: it may appear
  const std::int64_t size = info.st_size;
  // For example, tv_sec 2 and tv_nsec 5 give 2000000005.
  const std::int64_t modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  if (std::optional<Mp3Facts> known = Known(path, size, modified))
    return *std::move(known);
  // Read outside the lock: other files are probed meanwhile.
  Mp3Facts facts = probe_(path);
  Remember(path, size, modified, facts);
  return facts;
}

Mp3Facts Mp3Cache::GetOpen(const std::string& path, int fd, std::int64_t size,
                           std::int64_t modifiedNs) {
  if (std::optional<Mp3Facts> known = Known(path, size, modifiedNs))
    return *std::move(known);
  Mp3Facts facts = ownProbe_ ? probe_(path) : ProbeMp3Open(fd, size);
  Remember(path, size, modifiedNs, facts);
  return facts;
}

std::optional<Mp3Facts> Mp3Cache::Known(const std::string& path, std::int64_t size,
                                        std::int64_t modifiedNs) {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(path);
  // Both must match, so a rewrite that changes either the size or the time is read again.
  if (found != entries_.end() && found->second.size == size &&
      found->second.modifiedNs == modifiedNs)
    return found->second.facts;
  return std::nullopt;
}

void Mp3Cache::Remember(const std::string& path, std::int64_t size, std::int64_t modifiedNs,
                        const Mp3Facts& facts) {
  const std::lock_guard lock(mutex_);
  entries_[path] = Entry{size, modifiedNs, facts};
}

Mp3Cache& SharedMp3Cache() {
  static Mp3Cache cache;
  return cache;
}

std::vector<Mp3Facts> ProbeMp3Files(const std::vector<std::string>& paths, Mp3Cache& cache) {
  std::vector<std::string> unique;
  std::unordered_map<std::string, std::size_t> slot;
  std::vector<std::size_t> of(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // For paths {a, b, a}, unique becomes {a, b} and of becomes {0, 1, 0}.
    const auto [it, added] = slot.try_emplace(paths[i], unique.size());
    if (added)
      unique.push_back(paths[i]);
    of[i] = it->second;
  }
  std::vector<Mp3Facts> facts(unique.size());
  // Each index writes only its own slot of facts, which was sized beforehand, so facts needs no
  // lock.
  ForEachOnAllCores(unique.size(), [&](std::size_t i) { facts[i] = cache.Get(unique[i]); });
  std::vector<Mp3Facts> out;
  out.reserve(paths.size());
  for (std::size_t i : of)
    out.push_back(facts[i]);
  return out;
}

} // namespace kx
