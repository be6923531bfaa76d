// The export against the system's own copy, and the pre-export scan of a
// large project.
//
//   export_benchmark --benchmark_filter=ExportVsCopy
//
// Export: 2,000 files of 20 KB and 20 of 5 MB, named by the announcements of
// a 20-route project, exported into a fresh folder; the baseline copies the
// same files with `cp -r` onto the same file system and flushes it with
// `sync -f`, as the export flushes before it reports the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "SyntheticProject.h"
#include "export/ExportResult.h"
#include "export/ExportThread.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSmallFiles = 2000;
constexpr std::size_t kSmallBytes = 20 * 1024;
constexpr int kLargeFiles = 20;
constexpr std::size_t kLargeBytes = 5 * 1024 * 1024;
constexpr int kRoutes = 20;

void WriteRandomFile(const fs::path& path, std::size_t bytes, std::mt19937_64& rng) {
  std::string data(bytes, '\0');
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    std::uint64_t word = rng();
    std::memcpy(&data[i], &word, 8);
  }
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
}

std::string File(const std::string& name) {
  return "<File><FileName>" + name + "</FileName><DelayLen>1000</DelayLen></File>";
}

// The files and a project naming each of them once in a forward direction; the
// reverse directions announce the same files again, as real routes do.
struct ExportSetup {
  fs::path root = kx::bench::MakeTempFolder("kx_export_bench_");
  fs::path sources = root / "mp3";
  std::vector<std::string> files;
  pugi::xml_document project;
  std::uint64_t totalBytes = 0;

  ExportSetup() {
    fs::create_directories(sources);
    std::mt19937_64 rng(7);
    for (int i = 0; i < kSmallFiles + kLargeFiles; ++i) {
      const bool large = i >= kSmallFiles;
      fs::path path = sources / ((large ? "long" : "short") + std::to_string(i) + ".mp3");
      WriteRandomFile(path, large ? kLargeBytes : kSmallBytes, rng);
      files.push_back(path.string());
    }
    std::string xml = "<Project Version=\"KXRouteProjectFile 1.0\">";
    const std::size_t perRoute = files.size() / kRoutes;
    for (int r = 0; r < kRoutes; ++r) {
      std::string stations;
      for (std::size_t i = r * perRoute; i < (r + 1) * perRoute; ++i)
        stations += "<Station><Name>Остановка " + std::to_string(i) + "</Name><Files>" +
                    File(files[i]) + "</Files></Station>";
      xml += "<Route><Name>Маршрут " + std::to_string(r) + "</Name><NumRoute>" +
             std::to_string(r + 1) + "</NumRoute><StationsForward>" + stations +
             "</StationsForward><StationsReverse>" + stations + "</StationsReverse></Route>";
    }
    xml += "</Project>";
    if (!kx::ParseDocument(xml, project))
      std::abort();
    totalBytes = kx::ScanProject(project).TotalSize;
  }
  ~ExportSetup() { fs::remove_all(root); }

  // A destination that does not exist yet, with the last run's files gone
  // and their removal already on the disk.
  fs::path FreshDestination() {
    fs::remove_all(root / "dest");
    ::sync();
    return root / "dest";
  }
};

ExportSetup& Setup() {
  static ExportSetup setup;
  return setup;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ExportOnce(ExportSetup& setup) {
  const fs::path dest = setup.FreshDestination();
  fs::create_directory(dest);
  const auto start = std::chrono::steady_clock::now();
  kx::TExportThread worker;
  worker.Document = &setup.project;
  worker.TotalBytes = setup.totalBytes;
  worker.DestDir = dest.string() + "/";
  worker.Start();
  worker.WaitFor();
  if (worker.ResultCode() != kx::kExportOk)
    std::abort();
  return Seconds(start);
}

double CopyOnce(ExportSetup& setup) {
  const fs::path dest = setup.FreshDestination();
  const std::string command = "cp -r '" + setup.sources.string() + "' '" + dest.string() +
                              "' && sync -f '" + dest.string() + "'";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0)
    std::abort();
  return Seconds(start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Export and baseline take turns, so that both see the same load of the
// machine; the reported time is the export's, the counters compare the two.
void BM_ExportVsCopy(benchmark::State& state) {
  ExportSetup& setup = Setup();
  std::vector<double> exports, copies;
  for (auto _ : state) {
    const bool exportFirst = exports.size() % 2 == 0;
    if (!exportFirst)
      copies.push_back(CopyOnce(setup));
    exports.push_back(ExportOnce(setup));
    if (exportFirst)
      copies.push_back(CopyOnce(setup));
    state.SetIterationTime(exports.back());
  }
  const double exportMedian = Median(exports), copyMedian = Median(copies);
  state.counters["export_ms"] = exportMedian * 1000;
  state.counters["cp_sync_ms"] = copyMedian * 1000;
  state.counters["ratio"] = exportMedian / copyMedian;
  state.counters["MB"] = static_cast<double>(setup.totalBytes / 2) / 1e6;
}

// The 50 MB project of the shared generator, its announcements naming real files.
struct ScanSetup {
  pugi::xml_document project;
  std::uint64_t bytes = 0;
  explicit ScanSetup(bool realFiles) {
    kx::bench::SyntheticProjectShape shape;
    if (realFiles)
      shape.mp3Files.assign(Setup().files.begin(), Setup().files.begin() + kSmallFiles);
    const std::string text = kx::bench::SyntheticProjectText(shape);
    bytes = text.size();
    if (!kx::ParseDocument(text, project))
      std::abort();
  }
};

void BM_ScanProject(benchmark::State& state) {
  static ScanSetup withFiles(true), withoutFiles(false);
  ScanSetup& setup = state.range(0) ? withFiles : withoutFiles;
  std::size_t errors = 0;
  for (auto _ : state) {
    kx::ScanResult scan = kx::ScanProject(setup.project);
    errors = scan.Errors.size();
    benchmark::DoNotOptimize(scan);
  }
  state.counters["project_MB"] = static_cast<double>(setup.bytes) / 1e6;
  state.counters["error_lines"] = static_cast<double>(errors);
}

// Medians over the iterations in the counters.
BENCHMARK(BM_ExportVsCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
// 1: every announcement names an existing file; 0: none exists (a line per announcement).
BENCHMARK(BM_ScanProject)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
