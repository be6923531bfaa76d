// The project check: what `kxroute check` does with the 76 MB synthetic
// project whose announcements name real MP3 files, and the duplicate search
// at n and 10 n stations.
//
//   check_benchmark --benchmark_filter=CheckProjectFile
//   check_benchmark --benchmark_filter=DuplicateSearch
//   check_benchmark --write-project FOLDER   (the project and its files, to run kxroute check on)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include "Mp3Frames.h"
#include "SyntheticProject.h"
#include "check/DuplicateSearch.h"
#include "check/ProjectCheck.h"
#include "geo/Geodesy.h"
#include "project/ProjectDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 20 * 1024;

// The synthetic project (200 routes, 2 × 100 stations, 3 announcements per
// station) naming 2,000 MP3 files of 20 KB that exist.
void WriteProject(const fs::path& folder, const fs::path& project) {
  fs::create_directories(folder / "mp3");
  kx::bench::SyntheticProjectShape shape;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path path = folder / "mp3" / ("a" + std::to_string(i) + ".mp3");
    kx::bench::WriteMp3File(path, kFileBytes);
    shape.mp3Files.push_back(path.string());
  }
  kx::bench::WriteSyntheticProject(shape, project.string());
}

struct CheckSetup {
  fs::path root = kx::bench::MakeTempFolder("kx_check_bench_");
  fs::path project = root / "synthetic.kxrtp";
  CheckSetup() { WriteProject(root, project); }
  ~CheckSetup() { fs::remove_all(root); }
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct CheckTimes {
  double load = 0, check = 0, format = 0, json = 0;
  std::size_t findings = 0;
};

// The tool's work: read the file, check, make the plain lines (and, apart,
// the JSON).
CheckTimes CheckOnce(const fs::path& project) {
  CheckTimes times;
  auto start = std::chrono::steady_clock::now();
  pugi::xml_document document;
  if (kx::LoadDocumentFile(project.string(), document) != kx::LoadStatus::Ok)
    std::abort();
  times.load = Seconds(start);
  start = std::chrono::steady_clock::now();
  const kx::CheckReport report = kx::CheckProject(document);
  times.check = Seconds(start);
  start = std::chrono::steady_clock::now();
  const std::string text = kx::FormatFindingsText(report);
  benchmark::DoNotOptimize(text.data());
  times.format = Seconds(start);
  start = std::chrono::steady_clock::now();
  const std::string json = kx::FormatFindingsJson(report);
  benchmark::DoNotOptimize(json.data());
  times.json = Seconds(start);
  times.findings = report.Findings.size();
  for (const kx::Finding& f : report.Findings) {
    // Every file exists and is sound: a file finding would mean a broken setup.
    if (f.Code.rfind("file-", 0) == 0) {
      std::fprintf(stderr, "unexpected: %s\n", f.Message.c_str());
      std::abort();
    }
  }
  return times;
}

// Warm caches: the project file in the page cache, every announcement file
// already judged in the run's cache (as a second check from the window, or
// `kxroute check` right after the files were read).
void BM_CheckProjectFile(benchmark::State& state) {
  static const CheckSetup setup;
  CheckOnce(setup.project);
  std::vector<double> loads, checks, formats, jsons;
  std::size_t findings = 0;
  for (auto _ : state) {
    const CheckTimes times = CheckOnce(setup.project);
    loads.push_back(times.load);
    checks.push_back(times.check);
    formats.push_back(times.format);
    jsons.push_back(times.json);
    findings = times.findings;
    state.SetIterationTime(times.load + times.check + times.format);
  }
  state.counters["load_ms"] = Median(loads) * 1000;
  state.counters["check_ms"] = Median(checks) * 1000;
  state.counters["format_ms"] = Median(formats) * 1000;
  state.counters["json_ms"] = Median(jsons) * 1000; // instead of the lines, not timed with them
  state.counters["findings"] = static_cast<double>(findings);
  state.counters["project_MB"] = static_cast<double>(fs::file_size(setup.project)) / 1e6;
}

using Places = std::vector<std::optional<kx::GeoPoint>>;

// A long route: each station 150 to 600 m after the one before, the heading
// wandering; every 40th station returns onto one met before (a terminus
// passed again, a loop), a few metres off.
Places Route(std::size_t n) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> turn(-40, 40), step(150, 600), off(0, 4), around(0, 360);
  Places places;
  places.reserve(n);
  kx::GeoPoint at{55.0, 37.0};
  double heading = 45;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 40 == 39) {
      const std::size_t back = std::uniform_int_distribution<std::size_t>(0, i - 2)(rng);
      places.push_back(kx::Destination(*places[back], around(rng), off(rng)));
      continue;
    }
    heading += turn(rng);
    at = kx::Destination(at, heading, step(rng));
    places.push_back(at);
  }
  return places;
}

// Stations scattered over the same 3 km square however many there are: ten
// times the stations is ten times as crowded.
Places Square(std::size_t n) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> north(0, 3000), east(0, 3000);
  Places places;
  places.reserve(n);
  const kx::GeoPoint corner{55.0, 37.0};
  for (std::size_t i = 0; i < n; ++i)
    places.push_back(kx::Destination(kx::Destination(corner, 0, north(rng)), 90, east(rng)));
  return places;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The search's own processor time: on a machine shared with other work the
// wall clock mostly measures the others.
double SearchSeconds(const Places& places, std::size_t& pairs) {
  const double start = ThreadSeconds();
  pairs = kx::FindNearEarlier(places, 10).size();
  return ThreadSeconds() - start;
}

// n and 10 n stations taking turns, so that both see the same machine; the
// reported time is the larger search's, the counters compare the two.
void DuplicateScaling(benchmark::State& state, Places (*make)(std::size_t)) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const Places small = make(n), large = make(10 * n);
  std::vector<double> smalls, larges;
  std::size_t smallPairs = 0, largePairs = 0;
  for (auto _ : state) {
    smalls.push_back(SearchSeconds(small, smallPairs));
    larges.push_back(SearchSeconds(large, largePairs));
    state.SetIterationTime(larges.back());
  }
  state.counters["n_ms"] = Median(smalls) * 1000;
  state.counters["10n_ms"] = Median(larges) * 1000;
  state.counters["ratio"] = Median(larges) / Median(smalls);
  state.counters["n_pairs"] = static_cast<double>(smallPairs);
  state.counters["10n_pairs"] = static_cast<double>(largePairs);
}

void BM_DuplicateSearchRoute(benchmark::State& state) {
  DuplicateScaling(state, Route);
}
void BM_DuplicateSearchSquare(benchmark::State& state) {
  DuplicateScaling(state, Square);
}

BENCHMARK(BM_CheckProjectFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
// 6,500 and 65,000: the most stations a direction can hold.
BENCHMARK(BM_DuplicateSearchRoute)
    ->Arg(6500)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_DuplicateSearchSquare)
    ->Arg(6500)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks keeps glibc from moving it as
  // blocks are freed, which would make the cases depend on their order.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (argc == 3 && std::strcmp(argv[1], "--write-project") == 0) {
    const fs::path project = fs::path(argv[2]) / "synthetic.kxrtp";
    WriteProject(argv[2], project);
    std::printf("%s\n", project.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
