// Project file and route list operations on large synthetic projects,
// measured beside pugixml's bare load and save of the same file.
//
//   bench_project                       every case
//   bench_project --peak-memory FILE    loads FILE and prints the peak resident size
//   bench_project --history-memory FILE the memory of a full history of route replacements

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
#include "project/RouteEdits.h"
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
  project.WriteProjectAs(Files().folder + "/write-out.kxrtp");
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

// One undo and one redo of a step that holds a whole route: they cost as much
// as the route, whatever the size of the project.
void UndoRedo(benchmark::State& state, kx::ProjectOperations& project) {
  for (auto _ : state) {
    project.Undo();
    project.Redo();
  }
  // Leave the shared project as the other cases expect it.
  project.Undo();
}

void BM_UndoRedoRemove(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  project.SetCurrentRow(1);
  project.RemoveRoute();
  UndoRedo(state, project);
}

void BM_UndoRedoCopy(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  project.SetCurrentRow(1);
  project.CopyRoute();
  UndoRedo(state, project);
}

void BM_UndoRedoReplace(benchmark::State& state) {
  auto& project = Loaded(static_cast<int>(state.range(0)));
  project.SetCurrentRow(1);
  pugi::xml_document edited;
  edited.append_copy(project.CurrentRoute());
  kx::SetElementText(kx::ObtainChild(edited.document_element(), "Name"), "Изменённый");
  project.ReplaceRoute(edited.document_element());
  UndoRedo(state, project);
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
// Argument: 0 the 76 MB project, 1 the 1.5 MB one.
BENCHMARK(BM_AddNewRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceRoute)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetRouteText)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoRemove)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoCopy)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoReplace)->Arg(kLarge)->Arg(kSmall)->Unit(benchmark::kMicrosecond);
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

long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A full history of route editor saves: 200 replacements, each by the
// largest route of the project, in a fresh process.
int HistoryMemory(const char* path) {
  SilentReporter reporter;
  kx::ProjectOperations project(reporter);
  if (!project.LoadProject(path))
    return 1;
  std::size_t largest = 0;
  std::size_t largestBytes = 0;
  for (std::size_t i = 0; i + 1 < project.Rows().size(); ++i) {
    const std::size_t bytes = kx::RouteMemoryBytes(kx::ElementAt(project.Root(), i));
    if (bytes > largestBytes) {
      largest = i;
      largestBytes = bytes;
    }
  }
  pugi::xml_document edited;
  edited.append_copy(kx::ElementAt(project.Root(), largest));
  malloc_trim(0);
  const long before = ResidentKiB();
  const int routes = static_cast<int>(project.Rows().size());
  for (int step = 0; step < 200; ++step) {
    project.SetCurrentRow(step % routes);
    project.ReplaceRoute(edited.document_element());
  }
  malloc_trim(0);
  const long after = ResidentKiB();
  std::printf("history of 200 replacements by a route of %.1f KiB in memory: %zu steps kept, "
              "Bytes() %.1f MiB, "
              "resident size grew %.1f MiB\n",
              static_cast<double>(largestBytes) / 1024.0, project.History().UndoCount(),
              static_cast<double>(project.History().Bytes()) / (1024.0 * 1024.0),
              static_cast<double>(after - before) / 1024.0);
  return 0;
}

// Runs one of the memory measures on the large project in a process of its own.
void RunMeasureProcess(const char* self, const char* flag) {
  if (pid_t child = fork(); child == 0) {
    execl("/proc/self/exe", self, flag, Files().path[kLarge].c_str(), nullptr);
    _exit(127);
  } else if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }
}

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks keeps glibc from moving it as
  // blocks are freed, which would make the cases depend on their order.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
    return PeakMemory(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--history-memory") == 0)
    return HistoryMemory(argv[2]);
  std::printf("project files: %.1f MB and %.1f MB\n", static_cast<double>(Files().bytes[kLarge]) / 1e6,
              static_cast<double>(Files().bytes[kSmall]) / 1e6);
  std::fflush(stdout);
  RunMeasureProcess(argv[0], "--peak-memory");
  RunMeasureProcess(argv[0], "--history-memory");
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
