// The export against the system's own copy, the read-back check of an exported
// disk against `cat`, the check of the announcement files as sound, and the
// pre-export scan of a large project.
//
//   export_benchmark --benchmark_filter=ExportVsCopy
//   export_benchmark --benchmark_filter=VerifyVsCat
//   export_benchmark --write-samples FOLDER   (one file of each size, to look at)
//
// Export: 2,000 MP3 files of about 20 KB and 20 of about 5 MB, made of real
// encoded frames and named by the announcements of a 20-route project; the
// scan the export wizard runs first (which reads every file to judge it as
// sound) and the export into a fresh folder are timed together. The baseline
// copies the same files with `cp -r` onto the same file system and flushes it
// with `sync -f`, as the export flushes before it reports the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <fcntl.h>
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "Mp3Frames.h"
#include "SyntheticProject.h"
#include "audio/Mp3Info.h"
#include "export/ExportResult.h"
#include "export/ExportThread.h"
#include "export/ExportVerifier.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSmallFiles = 2000;
constexpr std::size_t kSmallBytes = 20 * 1024;
constexpr int kLargeFiles = 20;
constexpr std::size_t kLargeBytes = 5 * 1024 * 1024;
constexpr int kRoutes = 20;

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
    for (int i = 0; i < kSmallFiles + kLargeFiles; ++i) {
      const bool large = i >= kSmallFiles;
      fs::path path = sources / ((large ? "long" : "short") + std::to_string(i) + ".mp3");
      kx::bench::WriteMp3File(path, large ? kLargeBytes : kSmallBytes);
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

// The system's files with a cache of sound facts of its own, so that a scan
// through a fresh one reads every announcement file as the first scan of a
// run does.
class FreshCacheFiles : public kx::ExportFileSystem {
public:
  std::vector<kx::Mp3Facts> JudgeMp3Files(const std::vector<std::string>& paths) override {
    return kx::ProbeMp3Files(paths, cache_);
  }

  std::unique_ptr<kx::ExportDestination> OpenDestination(const std::string& folder) override {
    return system_.OpenDestination(folder);
  }
  std::unique_ptr<kx::ByteSink> CreateFile(const std::string& path) override {
    return system_.CreateFile(path);
  }
  bool ForceDirectories(const std::string& path) override { return system_.ForceDirectories(path); }
  bool CopyFile(const std::string& source, const std::string& target) override {
    return system_.CopyFile(source, target);
  }
  std::optional<std::uint64_t> ReadableFileSize(const std::string& path) override {
    return system_.ReadableFileSize(path);
  }
  bool IsRegularFile(const std::string& path) override { return system_.IsRegularFile(path); }
  std::vector<kx::FileLook> LookAtFiles(const std::vector<std::string>& paths) override {
    return kx::LookAtSystemFiles(paths, cache_);
  }
  bool SyncFileSystem(const std::string& folder) override { return system_.SyncFileSystem(folder); }
  std::optional<std::vector<kx::FolderEntry>> ListFolder(const std::string& path) override {
    return system_.ListFolder(path);
  }
  bool RemoveEntry(const std::string& path, bool folder) override {
    return system_.RemoveEntry(path, folder);
  }
  std::string MakeScratchFolder() override { return system_.MakeScratchFolder(); }
  void RemoveScratchFolder(const std::string& path) override { system_.RemoveScratchFolder(path); }

private:
  kx::ExportFileSystem& system_ = kx::SystemFileSystem();
  kx::Mp3Cache cache_;
};

struct ExportTimes {
  double scan = 0; // seconds of the scan alone
  double total = 0; // scan and export
};

// The wizard's way: scan (every file judged as sound), then export what the
// scan sized.
ExportTimes ExportOnce(ExportSetup& setup) {
  const fs::path dest = setup.FreshDestination();
  fs::create_directory(dest);
  ExportTimes times;
  const auto start = std::chrono::steady_clock::now();
  FreshCacheFiles files;
  const kx::ScanResult scan = kx::ScanProject(setup.project, files);
  times.scan = Seconds(start);
  if (!scan.ExportAllowed || !scan.Errors.empty() || scan.TotalSize != setup.totalBytes) {
    std::fprintf(stderr, "scan: %zu lines, first: %s\n", scan.Errors.size(),
                 scan.Errors.empty() ? "" : scan.Errors.front().c_str());
    std::abort();
  }
  kx::TExportThread worker(files);
  worker.Document = &setup.project;
  worker.TotalBytes = scan.TotalSize;
  worker.DestDir = dest.string() + "/";
  worker.Start();
  worker.WaitFor();
  if (worker.ResultCode() != kx::kExportOk)
    std::abort();
  times.total = Seconds(start);
  return times;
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
  std::vector<double> exports, scans, copies;
  for (auto _ : state) {
    const bool exportFirst = exports.size() % 2 == 0;
    if (!exportFirst)
      copies.push_back(CopyOnce(setup));
    const ExportTimes times = ExportOnce(setup);
    exports.push_back(times.total);
    scans.push_back(times.scan);
    if (exportFirst)
      copies.push_back(CopyOnce(setup));
    state.SetIterationTime(exports.back());
  }
  const double exportMedian = Median(exports), copyMedian = Median(copies);
  state.counters["scan_ms"] = Median(scans) * 1000;
  state.counters["scan_export_ms"] = exportMedian * 1000;
  state.counters["cp_sync_ms"] = copyMedian * 1000;
  state.counters["ratio"] = exportMedian / copyMedian;
  state.counters["MB"] = static_cast<double>(setup.totalBytes / 2) / 1e6;
}

// Every byte of every file through read(), on one thread: the least a check
// that reads the files can cost.
std::uint64_t ReadEvery(const std::vector<std::string>& paths) {
  static std::vector<char> buffer(1 << 17);
  std::uint64_t total = 0;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      std::abort();
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
      total += static_cast<std::uint64_t>(got);
    ::close(fd);
  }
  return total;
}

// Every file must be judged sound, with the length its frames give.
void ExpectSound(const std::vector<kx::Mp3Facts>& facts) {
  for (const kx::Mp3Facts& f : facts) {
    if (f.verdict != kx::Mp3Facts::Verdict::Ok || f.seconds <= 0) {
      std::fprintf(stderr, "not judged sound: %s\n", kx::DescribeMp3(f).c_str());
      std::abort();
    }
  }
}

// The check of the 2,020 export files as sound, as the scan runs it: on all
// cores, through a cache that is new each time, with the files in the page
// cache. Baselines in the same run, taking turns with it: reading every byte
// of the same files on one thread, and the same check on one thread.
void BM_CheckAnnouncementFiles(benchmark::State& state) {
  ExportSetup& setup = Setup();
  const std::vector<std::string>& paths = setup.files;
  const std::uint64_t bytes = ReadEvery(paths); // warms the page cache
  std::vector<double> checks, reads, single;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    kx::Mp3Cache cache;
    const std::vector<kx::Mp3Facts> facts = kx::ProbeMp3Files(paths, cache);
    checks.push_back(Seconds(start));
    ExpectSound(facts);

    start = std::chrono::steady_clock::now();
    if (ReadEvery(paths) != bytes)
      std::abort();
    reads.push_back(Seconds(start));

    start = std::chrono::steady_clock::now();
    std::vector<kx::Mp3Facts> one;
    one.reserve(paths.size());
    for (const std::string& path : paths)
      one.push_back(kx::ProbeMp3(path));
    single.push_back(Seconds(start));
    ExpectSound(one);
    state.SetIterationTime(checks.back());
  }
  const double check = Median(checks), read = Median(reads);
  state.counters["check_ms"] = check * 1000;
  state.counters["read_ms"] = read * 1000;
  state.counters["ratio"] = check / read;
  state.counters["one_thread_ms"] = Median(single) * 1000;
  state.counters["files"] = static_cast<double>(paths.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The read-back check of an exported disk against `cat` of the same files.
// Both start from the medium: the check drops each file's pages itself (after
// syncfs); the baseline drops them with posix_fadvise(DONTNEED) on each file,
// timed with it, and then `cat`s every file to /dev/null in one process. The
// sources stay in the page cache for both, as they are right after an export.
struct VerifySetup {
  fs::path dest = Setup().root / "verify";
  std::vector<std::string> written;

  VerifySetup() {
    ExportSetup& setup = Setup();
    fs::remove_all(dest);
    fs::create_directory(dest);
    kx::TExportThread worker;
    worker.Document = &setup.project;
    worker.DestDir = dest.string() + "/";
    worker.Start();
    worker.WaitFor();
    if (worker.ResultCode() != kx::kExportOk)
      std::abort();
    for (const auto& entry : fs::recursive_directory_iterator(dest))
      if (entry.is_regular_file())
        written.push_back(entry.path().string());
    std::sort(written.begin(), written.end());
  }
};

double VerifyOnce(const VerifySetup& setup) {
  const auto start = std::chrono::steady_clock::now();
  const kx::VerifyResult result = kx::VerifyExport(Setup().project, setup.dest.string());
  const double seconds = Seconds(start);
  if (!result.Matches() || result.FilesChecked != setup.written.size()) {
    std::fprintf(stderr, "verify: %zu lines, first: %s\n", result.Differences.size(),
                 result.Differences.empty() ? "" : result.Differences.front().c_str());
    std::abort();
  }
  return seconds;
}

double CatOnce(const VerifySetup& setup) {
  const std::string command =
      "find '" + setup.dest.string() + "' -type f -exec cat {} + > /dev/null";
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : setup.written) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      std::abort();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
  if (std::system(command.c_str()) != 0)
    std::abort();
  return Seconds(start);
}

void BM_VerifyVsCat(benchmark::State& state) {
  static const VerifySetup setup;
  std::vector<double> verifies, cats;
  for (auto _ : state) {
    const bool verifyFirst = verifies.size() % 2 == 0;
    if (!verifyFirst)
      cats.push_back(CatOnce(setup));
    verifies.push_back(VerifyOnce(setup));
    if (verifyFirst)
      cats.push_back(CatOnce(setup));
    state.SetIterationTime(verifies.back());
  }
  const double verify = Median(verifies), cat = Median(cats);
  state.counters["verify_ms"] = verify * 1000;
  state.counters["drop_cat_ms"] = cat * 1000;
  state.counters["ratio"] = verify / cat;
  state.counters["files"] = static_cast<double>(setup.written.size());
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

// The scan of the export set alone, every file judged through a fresh cache.
void BM_ScanExportSet(benchmark::State& state) {
  ExportSetup& setup = Setup();
  ReadEvery(setup.files);
  for (auto _ : state) {
    FreshCacheFiles files;
    const kx::ScanResult scan = kx::ScanProject(setup.project, files);
    if (!scan.ExportAllowed || !scan.Errors.empty())
      std::abort();
  }
}

// Medians over the iterations in the counters.
BENCHMARK(BM_ExportVsCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_ScanExportSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyVsCat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_CheckAnnouncementFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
// 1: every announcement names an existing file; 0: none exists (a line per announcement).
BENCHMARK(BM_ScanProject)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One file of each size, for a look with `kxroute info`.
int WriteSamples(const fs::path& folder) {
  fs::create_directories(folder);
  kx::bench::WriteMp3File(folder / "short.mp3", kSmallBytes);
  kx::bench::WriteMp3File(folder / "long.mp3", kLargeBytes);
  std::printf("%s\n%s\n", (folder / "short.mp3").c_str(), (folder / "long.mp3").c_str());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks keeps glibc from moving it as
  // blocks are freed, which would make the cases depend on their order.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0)
    return WriteSamples(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
