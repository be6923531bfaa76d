// Arbitrary bytes as a GTFS feed, twice: cut at each 0x01 byte into
// stops.txt, routes.txt, trips.txt and stop_times.txt of a folder (fewer
// pieces leave files out), and whole as a zip file. A read gives a feed or a
// message, never both; a feed's patterns point at its stops and add up to
// their direction's trips, the representative first.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "import/gtfs/GtfsFeed.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path made = base / ("kx_fuzz_gtfs_" + std::to_string(::getpid()));
    fs::create_directories(made / "feed");
    return made;
  }();
  return folder;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

void Check(const kx::gtfs::FeedRead& read) {
  if (read.feed.has_value() == !read.error.message.empty())
    __builtin_trap();
  if (!read.feed)
    return;
  const kx::gtfs::Feed& feed = *read.feed;
  for (const kx::gtfs::Route& route : feed.routes) {
    if (!feed.hasDirectionIds && route.reverse.trips != 0)
      __builtin_trap();
    for (const kx::gtfs::Direction* direction : {&route.forward, &route.reverse}) {
      std::uint32_t trips = 0;
      for (const kx::gtfs::Pattern& pattern : direction->patterns) {
        trips += pattern.trips;
        if (pattern.stops.empty() || pattern.trips == 0 || pattern.firstTripId.empty() ||
            pattern.trips > direction->patterns.front().trips)
          __builtin_trap();
        for (const std::uint32_t stop : pattern.stops)
          if (stop >= feed.stops.size())
            __builtin_trap();
      }
      if (trips != direction->trips)
        __builtin_trap();
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kFiles[] = {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt"};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const fs::path feed = Folder() / "feed";
  for (const char* name : kFiles) {
    const std::size_t cut = rest.find('\x01');
    if (rest.empty() && cut == std::string_view::npos) {
      std::remove((feed / name).c_str());
      continue;
    }
    WriteFile(feed / name, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  Check(kx::gtfs::ReadFeed(feed.string()));
  const fs::path zip = Folder() / "feed.zip";
  WriteFile(zip, std::string_view(reinterpret_cast<const char*>(data), size));
  Check(kx::gtfs::ReadFeed(zip.string()));
  return 0;
}
