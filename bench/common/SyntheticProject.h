#pragma once

// Seeded generator of large project files for benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kx::bench {

struct SyntheticProjectShape {
  int routes = 200;
  int stationsPerDirection = 100;
  int filesPerStation = 3;
  int sharedFilesPerRoute = 2;
  std::uint32_t seed = 1;
  // Announcement file names are drawn from this list when it is not empty;
  // otherwise made-up absolute paths are used.
  std::vector<std::string> mp3Files;
};

// The project's bytes, as the editor would save them.
std::string SyntheticProjectText(const SyntheticProjectShape& shape);

// Writes the project to `path`; returns the file size in bytes.
std::uint64_t WriteSyntheticProject(const SyntheticProjectShape& shape, const std::string& path);

// A fresh temporary folder for a benchmark's files (removed by the caller).
std::string MakeTempFolder(const char* prefix);

} // namespace kx::bench
