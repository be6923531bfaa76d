#pragma once

// The export benchmarks' set: 2,000 MP3 files of about 20 KB and 20 of about
// 5 MB, made of real encoded frames, and a 20-route project announcing each of
// them in both directions.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Mp3Frames.h"

namespace kx::bench {

inline constexpr int kSmallFiles = 2000;
inline constexpr std::size_t kSmallBytes = 20 * 1024;
inline constexpr int kLargeFiles = 20;
inline constexpr std::size_t kLargeBytes = 5 * 1024 * 1024;
inline constexpr int kRoutes = 20;

// The files and a project naming each of them once in a forward direction; the
// reverse directions announce the same files again, as real routes do.
struct ExportSetup {
  std::filesystem::path root;
  std::filesystem::path sources;
  std::vector<std::string> files;
  pugi::xml_document project;
  std::uint64_t totalBytes = 0;

  ExportSetup();
  ~ExportSetup();

  // A destination that does not exist yet, with the last run's files gone
  // and their removal already on the disk.
  std::filesystem::path FreshDestination();
};

// One set for the whole run, made when first asked for.
ExportSetup& Setup();

double Seconds(std::chrono::steady_clock::time_point start);
double Median(std::vector<double> values);

} // namespace kx::bench
