/*
 * Builds the export set shared by the export benchmarks. The constructor writes the small files
 * and then the large ones into a fresh temporary folder. It then builds a project whose routes
 * each name an equal share of those files in the forward direction and repeat the same stations in
 * the reverse direction. It parses that project and keeps the byte total that a scan of it
 * reports. Setup() hands out one instance, built on first use and removed at exit.
 */
#include "ExportSet.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "Mp3Frames.h"
#include "SyntheticProject.h"
#include "export/ProjectScan.h"
#include "project/ProjectDocument.h"

namespace kx::bench {

namespace fs = std::filesystem;

namespace {

// An announcement of the file, as the set's project names it.
std::string File(const std::string& name) {
  return "<File><FileName>" + name + "</FileName><DelayLen>1000</DelayLen></File>";
}

} // namespace

ExportSetup::ExportSetup() : root(MakeTempFolder("kx_export_bench_")), sources(root / "mp3") {
  fs::create_directories(sources);
  for (int i = 0; i < kSmallFiles + kLargeFiles; ++i) {
    const bool large = i >= kSmallFiles;
    fs::path path = sources / ((large ? "long" : "short") + std::to_string(i) + ".mp3");
    WriteMp3File(path, large ? kLargeBytes : kSmallBytes);
    files.push_back(path.string());
  }
  std::string xml = "<Project Version=\"KXRouteProjectFile 1.0\">";
  // Integer division: 2,020 files over 20 routes give 101 each, and any remainder would go
  // unnamed.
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
  // Kept so that each timed scan can be compared against the same total.
  totalBytes = kx::ScanProject(project).TotalSize;
}

ExportSetup::~ExportSetup() {
  fs::remove_all(root);
}

fs::path ExportSetup::FreshDestination() {
  fs::remove_all(root / "dest");
  ::sync();
  return root / "dest";
}

ExportSetup& Setup() {
  // A function-local static, so the files are written only on the first call and the destructor
  // removes the folder when the program exits.
  static ExportSetup setup;
  return setup;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count averages the two middle values: {1, 2, 3, 4} gives 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace kx::bench
