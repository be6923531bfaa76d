// The main window's findings panel on the 76 MB synthetic project (40,000
// stations, 120,000 announcements), offscreen: opening it, and an edit until
// the panel shows the findings of the edited project. The pause the panel
// waits for after the last change is left out: the timer is ended at once.
//
// Counters (medians): `median_ms` from the command to the findings shown; `ui_ms` is what the
// window's thread spends on the edit and on taking the copy for the check; `stall_ms` the longest
// time the window's thread was busy while the check ran and its findings were put up; `findings`
// how many there are.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <filesystem>

#include "BenchWindows.h"
#include "SyntheticProject.h"
#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "ui/FindingsPanel.h"
#include "ui/MainForm.h"

namespace {

struct Files {
  std::string folder = kx::bench::MakeTempFolder("kxbench-findings-");
  // Announcements naming 2,000 real MP3 files, and the same shape naming
  // files that are not there (a finding for each of them).
  std::string present = folder + "/present.kxrtp";
  std::string missing = folder + "/missing.kxrtp";
  Files() {
    kx::bench::SyntheticProjectShape shape;
    std::filesystem::create_directories(folder + "/mp3");
    for (int i = 0; i < 2000; ++i) {
      shape.mp3Files.push_back(folder + "/mp3/" + std::to_string(i) + ".mp3");
      std::filesystem::copy_file(KX_MP3_FIXTURE, shape.mp3Files.back());
    }
    kx::bench::WriteSyntheticProject(shape, present);
    kx::bench::WriteSyntheticProject(kx::bench::SyntheticProjectShape{}, missing);
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

const std::string& ProjectOf(const benchmark::State& state) {
  return state.range(0) == 0 ? TheFiles().present : TheFiles().missing;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until the panel has shown new findings; gives the
// longest single turn of the loop.
double WaitForFindings(const int& refreshed, int before) {
  double stall = 0;
  while (refreshed == before) {
    const auto start = Clock::now();
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    stall = std::max(stall, Ms(Clock::now() - start));
  }
  return stall;
}

void Medians(benchmark::State& state, std::vector<double>& ui, std::vector<double>& stalls,
             std::vector<double>& totals) {
  for (auto* figures : {&ui, &stalls, &totals})
    std::sort(figures->begin(), figures->end());
  state.counters["ui_ms"] = ui[ui.size() / 2];
  state.counters["stall_ms"] = stalls[stalls.size() / 2];
  state.counters["median_ms"] = totals[totals.size() / 2];
}

// The main window shown on the case's project, counting the panel's refreshes.
struct Window {
  kx::bench::SilentPrompts prompts;
  kx::TMainForm form;
  kx::FindingsPanel& panel = form.Findings();
  int refreshed = 0;

  explicit Window(const benchmark::State& state)
      : form(kx::bench::ProgramDirFor(TheFiles().folder, ProjectOf(state)), prompts) {
    form.show();
    QApplication::processEvents();
    QObject::connect(&panel, &kx::FindingsPanel::Refreshed, [this] { ++refreshed; });
  }
};

// F7 on the opened project until the first findings are up.
void BM_FindingsOpen(benchmark::State& state) {
  Window window(state);
  kx::TMainForm& form = window.form;
  kx::FindingsPanel& panel = window.panel;
  int& refreshed = window.refreshed;
  std::vector<double> ui, stalls, totals;
  for (auto _ : state) {
    const auto start = Clock::now();
    form.CheckProjectClick();
    ui.push_back(Ms(Clock::now() - start));
    stalls.push_back(WaitForFindings(refreshed, refreshed));
    totals.push_back(Ms(Clock::now() - start));
    state.SetIterationTime(totals.back() / 1000);
    state.counters["findings"] = static_cast<double>(panel.Model().Report().Findings.size());
    panel.close();
    QApplication::processEvents();
  }
  Medians(state, ui, stalls, totals);
}

// A route editor's Save of one route (a renamed station) while the panel is
// open, until the panel shows the findings of the project as it now is.
void BM_FindingsAfterEdit(benchmark::State& state) {
  Window window(state);
  kx::TMainForm& form = window.form;
  kx::ProjectOperations& project = form.Project();
  kx::FindingsPanel& panel = window.panel;
  int& refreshed = window.refreshed;
  form.CheckProjectClick();
  WaitForFindings(refreshed, 0);
  project.SetCurrentRow(100);
  pugi::xml_document edited[2];
  for (int i = 0; i < 2; ++i) {
    edited[i].append_copy(project.CurrentRoute());
    pugi::xml_node station =
        kx::ElementAt(kx::ObtainChild(edited[i].document_element(), "StationsForward"), 0);
    kx::SetElementText(kx::ObtainChild(station, "Name"), i == 0 ? "Рынок" : "Вокзал");
  }
  std::vector<double> ui, stalls, totals;
  int turn = 0;
  for (auto _ : state) {
    const int before = refreshed;
    const auto start = Clock::now();
    project.ReplaceRoute(edited[turn++ % 2].document_element());
    panel.RefreshNow(); // the pause after the change is over at once
    ui.push_back(Ms(Clock::now() - start));
    stalls.push_back(WaitForFindings(refreshed, before));
    totals.push_back(Ms(Clock::now() - start));
    state.SetIterationTime(totals.back() / 1000);
  }
  Medians(state, ui, stalls, totals);
  state.counters["findings"] = static_cast<double>(panel.Model().Report().Findings.size());
}

// Argument: 0 the announcement files are there, 1 none of them is.
BENCHMARK(BM_FindingsOpen)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_FindingsAfterEdit)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("KX_MAP_TILES"))
    qputenv("KX_MAP_TILES", "");
  QApplication app(argc, argv);
  TheFiles();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
