// An export to two disks at once against the same export to one disk: the
// disks are written side by side, each by a worker of its own, so two should
// cost little more than one.
//
// The disks are two tmpfs mounted for the run where this process may mount
// (as root); elsewhere two folders on the file system of the temporary folder,
// as the label says. Only the export is timed, flushed as every export is: the
// scan before it is the same for any number of disks. With argument 1 each
// disk is read back after its export as well.
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ExportSet.h"
#include "export/ExportResult.h"
#include "export/FleetExport.h"

namespace {

namespace fs = std::filesystem;
using kx::bench::Median;
using kx::bench::Seconds;
using kx::bench::Setup;

// Two disks for the whole run.
struct FleetDisks {
  std::vector<std::string> folders;
  bool mounted = true;

  FleetDisks() {
    for (const char* name : {"disk-a", "disk-b"}) {
      const fs::path folder = Setup().root / name;
      fs::create_directories(folder);
      folders.push_back(folder.string());
      mounted = mounted && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1g") == 0;
    }
    if (!mounted)
      Unmount();
  }
  ~FleetDisks() {
    if (mounted)
      Unmount();
  }

  void Unmount() {
    for (const std::string& folder : folders)
      ::umount2(folder.c_str(), MNT_DETACH);
  }

  // Every disk empty, with the removal already on the disk.
  void Empty() {
    for (const std::string& folder : folders)
      for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    ::sync();
  }
};

// The processor time of the whole process so far, every thread included.
double ProcessorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct FleetTimes {
  double wall = 0;
  double processor = 0;
};

FleetTimes FleetOnce(const std::vector<std::string>& destinations, bool verify) {
  kx::FleetExport fleet;
  fleet.Document = &Setup().project;
  fleet.TotalBytes = Setup().totalBytes;
  fleet.Destinations = destinations;
  fleet.Verify = verify;
  const double processor = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  fleet.Start();
  fleet.WaitFor();
  const FleetTimes times{Seconds(start), ProcessorSeconds() - processor};
  if (fleet.WorstCode() != kx::kExportOk) {
    for (std::size_t i = 0; i < fleet.DiskCount(); ++i)
      std::fprintf(stderr, "%s: code %d\n", destinations[i].c_str(), fleet.Outcome(i).Code);
    std::abort();
  }
  return times;
}

// One disk and two take turns, so that both see the same load of the
// machine; the reported time is the two disks', the counters compare them.
// On tmpfs a copy is the processor's work alone, so the processor time tells
// how much of the machine the disks had to share.
void BM_FleetTwoVsOne(benchmark::State& state) {
  static FleetDisks disks;
  const bool verify = state.range(0) != 0;
  const std::vector<std::string> one = {disks.folders[0]};
  std::vector<double> ones, twos, oneProcessor, twoProcessor;
  const auto run = [&](const std::vector<std::string>& destinations, std::vector<double>& wall,
                       std::vector<double>& processor) {
    disks.Empty();
    const FleetTimes times = FleetOnce(destinations, verify);
    wall.push_back(times.wall);
    processor.push_back(times.processor);
  };
  for (auto _ : state) {
    const bool oneFirst = ones.size() % 2 == 0;
    if (oneFirst)
      run(one, ones, oneProcessor);
    run(disks.folders, twos, twoProcessor);
    if (!oneFirst)
      run(one, ones, oneProcessor);
    state.SetIterationTime(twos.back());
  }
  state.SetLabel(disks.mounted ? "two tmpfs" : "two folders on one file system");
  state.counters["one_disk_ms"] = Median(ones) * 1000;
  state.counters["two_disks_ms"] = Median(twos) * 1000;
  state.counters["ratio"] = Median(twos) / Median(ones);
  state.counters["one_cpu_ms"] = Median(oneProcessor) * 1000;
  state.counters["two_cpu_ms"] = Median(twoProcessor) * 1000;
  // How busy the machine was: the disks can only run side by side on free cores.
  double load[1] = {0};
  if (::getloadavg(load, 1) == 1)
    state.counters["load1"] = load[0];
}

BENCHMARK(BM_FleetTwoVsOne)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

} // namespace
