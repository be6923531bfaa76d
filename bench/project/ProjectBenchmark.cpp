// Project file and route list operations on large synthetic projects,
// measured beside pugixml's bare load and save of the same file.
//
//   bench_project                       every case
//   bench_project --peak-memory FILE    loads FILE and prints the peak resident size

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SyntheticProject.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/RouteRecords.h"

namespace {

using kx::bench::SyntheticProjectShape;

class SilentReporter : public kx::ErrorReporter {
public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
};

// Two projects: ~50 MB (200 routes) and ~1 MB (4 routes), same route shape.
enum Size { kLarge = 0, kSmall = 1 };

struct Fixture {
  std::string folder;
  std::string path[2];
  std::uint64_t bytes[2] = {0, 0};

  Fixture() {
    folder = kx::bench::MakeTempFolder("kxbench-project-");
    for (int size : {kLarge, kSmall}) {
      SyntheticProjectShape shape;
      shape.routes = size == kLarge ? 200 : 4;
      path[size] = folder + (size == kLarge ? "/large.kxrtp" : "/small.kxrtp");
      bytes[size] = kx::bench::WriteSyntheticProject(shape, path[size]);
    }
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

// A loaded project per size, shared by the route operation cases.
kx::ProjectOperations& Loaded(int size) {
  static SilentReporter reporter;
  static std::map<int, std::unique_ptr<kx::ProjectOperations>> projects;
  auto& slot = projects[size];
  if (!slot) {
    slot = std::make_unique<kx::ProjectOperations>(reporter);
    slot->LoadProject(Files().path[size]);
  }
  return *slot;
}

void SetBytes(benchmark::State& state, int size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Files().bytes[size]));
}

void BM_PugiLoadFile(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(Files().path[kLarge].c_str()));
  }
  SetBytes(state, kLarge);
}

void BM_LoadProject(benchmark::State& state) {
  SilentReporter reporter;
  for (auto _ : state) {
    kx::ProjectOperations project(reporter);
    benchmark::DoNotOptimize(project.LoadProject(Files().path[kLarge]));
  }
  SetBytes(state, kLarge);
}

void BM_PugiSaveFile(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_file(Files().path[kLarge].c_str());
  const std::string out = Files().folder + "/pugi-out.kxrtp";
  for (auto _ : state)
    benchmark::DoNotOptimize(doc.save_file(out.c_str(), "    "));
  SetBytes(state, kLarge);
}

void BM_WriteProject(benchmark::State& state) {
  SilentReporter reporter;
  kx::ProjectOperations project(reporter);
  project.LoadProject(Files().path[kLarge]);
  project.ProjectFileName = Files().folder + "/write-out.kxrtp";
  for (auto _ : state)
    benchmark::DoNotOptimize(project.WriteProject());
  SetBytes(state, kLarge);
}

// Each case undoes its change with another operation, outside the timing.
void RemoveLastRoute(kx::ProjectOperations& project) {
  project.SetCurrentRow(static_cast<int>(project.Rows().size()) - 1);
  project.RemoveRoute();
}

void BM_AddNewRoute(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    project.AddNewRoute();
    state.PauseTiming();
    RemoveLastRoute(project);
    state.ResumeTiming();
  }
}

void BM_CopyRoute(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    project.SetCurrentRow(1);
    project.CopyRoute();
    state.PauseTiming();
    RemoveLastRoute(project);
    state.ResumeTiming();
  }
}

void BM_RemoveRoute(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    project.SetCurrentRow(1);
    project.CopyRoute();
    project.SetCurrentRow(static_cast<int>(project.Rows().size()) - 1);
    state.ResumeTiming();
    project.RemoveRoute();
  }
}

void BM_ReplaceRoute(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  project.SetCurrentRow(1);
  pugi::xml_document edited;
  edited.append_copy(project.CurrentRoute());
  for (auto _ : state) {
    project.SetCurrentRow(1);
    project.ReplaceRoute(edited.document_element());
  }
}

void BM_SetRouteText(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  const int last = static_cast<int>(project.Rows().size()) - 1;
  for (auto _ : state)
    project.SetRouteText(1, last, "Кольцевой через центр");
}

// Open and store a route with 500 stations in each direction, 3 announcements each.
void BM_OpenStoreWorkRoute(benchmark::State& state) {
  SyntheticProjectShape shape;
  shape.routes = 1;
  shape.stationsPerDirection = 500;
  pugi::xml_document doc;
  kx::ParseDocument(kx::bench::SyntheticProjectText(shape), doc);
  pugi::xml_node route = kx::ElementAt(kx::ProjectRoot(doc), 0);
  for (auto _ : state) {
    kx::TWorkRoute work;
    work.OpenWorkRoute(route);
    work.ReadSharedFiles();
    work.StoreWorkRoute(false, true);
    benchmark::DoNotOptimize(work.Route());
  }
}

BENCHMARK(BM_PugiLoadFile)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PugiSaveFile)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond)->MinTime(3);
// Argument: 0 the ~50 MB project, 1 the ~1 MB one.
BENCHMARK(BM_AddNewRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetRouteText)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenStoreWorkRoute)->Unit(benchmark::kMillisecond);

// Loads the file in a fresh process so nothing else counts in its peak.
int PeakMemory(const char* path) {
  SilentReporter reporter;
  kx::ProjectOperations project(reporter);
  if (!project.LoadProject(path))
    return 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::printf("peak memory after LoadProject: %.1f MiB for a %.1f MiB file (%.2fx)\n", peakMb,
              fileMb, peakMb / fileMb);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks keeps glibc from moving it as
  // blocks are freed, which would make the cases depend on their order.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
    return PeakMemory(argv[2]);
  std::printf("project files: %.1f MB and %.1f MB\n", static_cast<double>(Files().bytes[kLarge]) / 1e6,
              static_cast<double>(Files().bytes[kSmall]) / 1e6);
  std::fflush(stdout);
  if (pid_t child = fork(); child == 0) {
    execl("/proc/self/exe", argv[0], "--peak-memory", Files().path[kLarge].c_str(), nullptr);
    _exit(127);
  } else if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  {
    // Warm the page cache and the heap once, so that neither side of a pair
    // pays for the first load of the run.
    pugi::xml_document warm;
    warm.load_file(Files().path[kLarge].c_str());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
