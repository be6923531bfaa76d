// The point file readers on large generated files: a check-point file read,
// sorted and listed; a KML file read beside pugixml's bare parse of the same
// file, and the parts of that read; a waypoint file read; a GPX file read.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "PointFileGenerator.h"
#include "SyntheticProject.h"
#include "import/CheckPointFile.h"
#include "import/GpxFile.h"
#include "import/KmlFile.h"
#include "import/WaypointFile.h"

namespace {

constexpr int kPoints = 100000;

class PrintingSink : public kx::MessageSink {
public:
  void ShowMessage(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
};

struct Files {
  std::string folder = kx::bench::MakeTempFolder("kxbench-import-");
  std::string chp = folder + "/points.chp";
  std::string kml = folder + "/points.kml";
  std::string wpt = folder + "/points.wpt";
  std::string gpx = folder + "/points.gpx";
  std::uint64_t chpBytes = kx::bench::WriteTextFile(chp, kx::bench::CheckPointFileText(kPoints, 1));
  std::uint64_t kmlBytes = kx::bench::WriteTextFile(kml, kx::bench::KmlFileText(kPoints, 2));
  std::uint64_t wptBytes = kx::bench::WriteTextFile(wpt, kx::bench::WaypointFileText(kPoints, 3));
  std::uint64_t gpxBytes = kx::bench::WriteTextFile(gpx, kx::bench::GpxFileText(kPoints, 4));

  ~Files() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Files* files = nullptr;

void Report(benchmark::State& state, std::uint64_t bytes, std::size_t rows) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_CheckPointFileReadSortList(benchmark::State& state) {
  PrintingSink messages;
  std::size_t rows = 0;
  for (auto _ : state) {
    std::optional<kx::CheckPointList> points = kx::ReadCheckPointFile(files->chp, messages);
    std::vector<kx::PointRow> list = kx::CheckPointRows(*points);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  Report(state, files->chpBytes, rows);
}

void BM_PugixmlParseKml(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(files->kml.c_str()));
  }
  Report(state, files->kmlBytes, 0);
}

void BM_ReadKmlFile(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<kx::PointRow> list;
    kx::ReadKmlFile(files->kml, list);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  Report(state, files->kmlBytes, rows);
}

// The two parts the reader cannot do without, each on its own: the parse
// with the options the reader uses, and making a list of the same rows from
// texts that are ready. Together they bound how close the reader can come
// to the bare parse. The options below must match those of KmlFile.cpp.
void BM_PugixmlParseKmlReaderOptions(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(
        files->kml.c_str(), pugi::parse_cdata | pugi::parse_escapes | pugi::parse_embed_pcdata));
  }
  Report(state, files->kmlBytes, 0);
}

void BM_KmlRowsFromReadyTexts(benchmark::State& state) {
  std::vector<kx::PointRow> ready;
  kx::ReadKmlFile(files->kml, ready);
  for (auto _ : state) {
    std::vector<kx::PointRow> list;
    for (const kx::PointRow& row : ready)
      list.push_back(row);
    benchmark::DoNotOptimize(list.data());
  }
  Report(state, files->kmlBytes, ready.size());
}

void BM_ReadWaypointFile(benchmark::State& state) {
  PrintingSink messages;
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<kx::PointRow> list;
    kx::ReadWaypointFile(files->wpt, list, messages);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  Report(state, files->wptBytes, rows);
}

void BM_ReadGpxFile(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<kx::PointRow> list;
    kx::ReadGpxFile(files->gpx, list);
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  Report(state, files->gpxBytes, rows);
}

// The KML pair runs first: the heap that the large lists of the other cases
// leave behind slows the many small allocations of a following reader, and
// the pair must meet the same conditions as each other and as a fresh editor.
BENCHMARK(BM_PugixmlParseKml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKmlFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseKmlReaderOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KmlRowsFromReadyTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWaypointFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGpxFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckPointFileReadSortList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks: glibc otherwise moves it as
  // blocks are freed, so that whichever case runs after a large free reads
  // its file into a differently backed buffer and the pair stops being
  // comparable (the bare parse alone varied from 22 to 54 ms that way).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  Files generated;
  files = &generated;
  {
    // Warm the page cache and the heap once for both sides of the KML pair,
    // so that neither pays for the run's first read of the file.
    pugi::xml_document warm;
    warm.load_file(files->kml.c_str());
    std::vector<kx::PointRow> rows;
    kx::ReadKmlFile(files->kml, rows);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
