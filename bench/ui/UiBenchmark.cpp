// The main window on large projects, offscreen: the route grid after one edit, and
// start-up to the first shown window against the bare project load.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "BenchWindows.h"
#include "SyntheticProject.h"
#include "project/ProjectOperations.h"
#include "project/ProjectDocument.h"
#include "ui/MainForm.h"
#include "ui/StationForm.h"
#include "ui/UserPrompts.h"

namespace {

using kx::bench::SilentPrompts;

class SilentReporter : public kx::ErrorReporter {
public:
  void ShowError(const std::string&) override {}
};

struct Files {
  std::string folder = kx::bench::MakeTempFolder("kxbench-ui-");
  std::string manyRoutes = folder + "/routes5000.kxrtp";
  std::string large = folder + "/large.kxrtp";
  Files() {
    kx::bench::SyntheticProjectShape many;
    many.routes = 5000;
    many.stationsPerDirection = 2;
    many.filesPerStation = 1;
    kx::bench::WriteSyntheticProject(many, manyRoutes);
    kx::bench::WriteSyntheticProject(kx::bench::SyntheticProjectShape{}, large);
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

std::string ProgramDirFor(const std::string& project) {
  return kx::bench::ProgramDirFor(TheFiles().folder, project);
}
// One command on the 5,000-route list acting on a row in view, through the
// window; the command is undone outside the timing. First argument: 0 add,
// 1 delete, 2 a typed name, 3 move up, 4 replace (a route editor's Save).
// Second argument: 0 the model and the view bring themselves up to date,
// 1 and the view has painted it as well.
void BM_RouteGridAfterEdit5000(benchmark::State& state) {
  SilentPrompts prompts;
  kx::TMainForm form(ProgramDirFor(TheFiles().manyRoutes), prompts);
  form.show();
  QApplication::processEvents();
  kx::ProjectOperations& project = form.Project();
  // A project already changed: Save stays enabled through the case, so only
  // the list is repainted, as after any edit but the first.
  project.SetRouteText(1, 0, "Изменённый");
  auto* view = form.findChild<QTableView*>(QStringLiteral("RouteList"));
  constexpr int kRow = 2500;
  view->setCurrentIndex(view->model()->index(kRow, 1));
  QApplication::processEvents();
  pugi::xml_document edited;
  edited.append_copy(project.CurrentRoute());
  kx::SetElementText(kx::ObtainChild(edited.document_element(), "Name"), "Изменённый");
  const bool paint = state.range(1) != 0;
  int resets = 0;
  QObject::connect(view->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  for (auto _ : state) {
    switch (state.range(0)) {
    case 0:
      form.AddRouteClick();
      break;
    case 1:
      form.DeleteRouteClick();
      break;
    case 2:
      project.SetRouteText(1, kRow, "Кольцевой через центр");
      break;
    case 3:
      form.MoveRouteUpClick();
      break;
    default:
      project.ReplaceRoute(edited.document_element());
      break;
    }
    if (paint)
      QApplication::processEvents();
    state.PauseTiming();
    project.Undo();
    view->setCurrentIndex(view->model()->index(kRow, 1));
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(project.Rows().size());
  state.counters["resets"] = resets;
}

void BM_LoadProjectOnly(benchmark::State& state) {
  SilentReporter reporter;
  for (auto _ : state) {
    auto project = std::make_unique<kx::ProjectOperations>(reporter);
    benchmark::DoNotOptimize(project->LoadProject(TheFiles().large));
    // Freeing the document is not part of loading, here as in the start-up case.
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}

void BM_StartUpToShownWindow(benchmark::State& state) {
  SilentPrompts prompts;
  const std::string dir = ProgramDirFor(TheFiles().large);
  for (auto _ : state) {
    auto form = std::make_unique<kx::TMainForm>(dir, prompts);
    form->show();
    QApplication::processEvents();
    state.PauseTiming();
    state.counters["routes"] = static_cast<double>(form->Project().Rows().size());
    form.reset();
    state.ResumeTiming();
  }
}

// Real MP3 files for the long route's announcements: copies of a sound
// fixture, 1,500 of them, so that most stations name files not read yet.
const std::vector<std::string>& SoundFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> paths;
    const std::string folder = TheFiles().folder + "/mp3";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 1500; ++i) {
      paths.push_back(folder + "/" + std::to_string(i) + ".mp3");
      std::filesystem::copy_file(KX_MP3_FIXTURE, paths.back(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return paths;
  }();
  return files;
}

// A route of 500 stations per direction, 3 announcements each, naming real
// MP3 files.
pugi::xml_document& LongRoute() {
  static pugi::xml_document doc = [] {
    kx::bench::SyntheticProjectShape shape;
    shape.routes = 1;
    shape.stationsPerDirection = 500;
    shape.mp3Files = SoundFiles();
    pugi::xml_document d;
    kx::ParseDocument(kx::bench::SyntheticProjectText(shape), d);
    return d;
  }();
  return doc;
}

pugi::xml_node LongRouteElement() { return kx::ElementAt(kx::ProjectRoot(LongRoute()), 0); }

void BM_OpenRouteEditor500(benchmark::State& state) {
  SilentPrompts prompts;
  for (auto _ : state) {
    auto form = std::make_unique<kx::TStationForm>(prompts);
    form->OpenWorkRoute(LongRouteElement());
    form->show();
    QApplication::processEvents();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

// The route editor opened on the announcements page of a station whose files
// have not been read in this run: the window is up at once, and the lengths
// come in from the pool (counter `lengths_ms`: from the call to the last
// length shown). Each iteration starts at another station.
void BM_OpenRouteEditor500WithLengths(benchmark::State& state) {
  SilentPrompts prompts;
  int station = 0;
  std::vector<double> fills;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto form = std::make_unique<kx::TStationForm>(prompts);
    form->OpenWorkRoute(LongRouteElement());
    form->StartAt(kx::Direction::Forward, station++ % 500);
    form->show();
    form->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(2);
    QApplication::processEvents();
    state.PauseTiming();
    const QAbstractItemModel* list = form->findChild<QTreeView*>(QStringLiteral("lvFilesGrid"))->model();
    const auto filled = [list] {
      for (int row = 0; row < list->rowCount(); ++row) {
        if (list->index(row, 3).data().toString().isEmpty())
          return false;
      }
      return list->rowCount() > 0;
    };
    QElapsedTimer waited;
    waited.start();
    while (!filled()) {
      if (waited.elapsed() > 10000) {
        state.SkipWithError("the lengths never came");
        break;
      }
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    fills.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    form.reset();
    state.ResumeTiming();
  }
  std::sort(fills.begin(), fills.end());
  state.counters["lengths_ms"] = fills[fills.size() / 2];
}

void BM_SaveRouteEditor500(benchmark::State& state) {
  SilentPrompts prompts;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<kx::TStationForm>(prompts);
    form->OpenWorkRoute(LongRouteElement());
    form->show();
    QApplication::processEvents();
    state.ResumeTiming();
    form->btnOkClick();
    state.PauseTiming();
    if (form->result() != QDialog::Accepted)
      state.SkipWithError("save refused");
    form.reset();
    state.ResumeTiming();
  }
}

// The user walks down the station grid with the arrow key: every move checks
// and stores the station left and shows the next.
void BM_StationGridMove(benchmark::State& state) {
  SilentPrompts prompts;
  kx::TStationForm form(prompts);
  form.OpenWorkRoute(LongRouteElement());
  form.show();
  QApplication::processEvents();
  auto* grid = form.findChild<QTableView*>(QStringLiteral("StationGrid"));
  grid->setFocus();
  int row = 0;
  for (auto _ : state) {
    QKeyEvent down(QEvent::KeyPress, row < 498 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    row = grid->currentIndex().row();
    if (row >= 498 || row <= 0) {
      state.PauseTiming();
      grid->setCurrentIndex(grid->model()->index(1, 1));
      row = 1;
      state.ResumeTiming();
    }
  }
  state.counters["row"] = row;
}

BENCHMARK(BM_RouteGridAfterEdit5000)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadProjectOnly)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OpenRouteEditor500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRouteEditor500WithLengths)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SaveRouteEditor500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationGridMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // A fixed threshold for mapping large blocks keeps glibc from moving it as
  // blocks are freed, which would make the cases depend on their order.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("KX_MAP_TILES"))
    qputenv("KX_MAP_TILES", "");  // no tiles from the network while measuring
  QApplication app(argc, argv);
  TheFiles();
  {
    // Warm the page cache and the heap once, so that neither case pays for
    // the first load of the run.
    SilentReporter reporter;
    kx::ProjectOperations(reporter).LoadProject(TheFiles().large);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
