// The map widget, offscreen at 1600 × 1000: the project overview of 40,000
// stations (first paint, a pan step and a zoom step at the fit zoom and two
// levels in), the route editor's map of 500 stations per direction with
// zones and sectors (one pointer move of a marker drag), and an empty map's
// paint as the baseline of the run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <memory>

#include "SyntheticProject.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "project/RouteLists.h"
#include "project/RouteRecords.h"
#include "ui/MapContents.h"
#include "ui/MapView.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

class SilentReporter : public kx::ErrorReporter {
public:
  void ShowError(const std::string&) override {}
};

// The 200-route project of 100 stations per direction, loaded once.
kx::ProjectOperations& LargeProject() {
  static SilentReporter reporter;
  // Held in place: the route table points into the document.
  static const std::unique_ptr<kx::ProjectOperations> project = [] {
    const std::string folder = kx::bench::MakeTempFolder("kxbench-map-");
    const std::string path = folder + "/large.kxrtp";
    kx::bench::WriteSyntheticProject(kx::bench::SyntheticProjectShape{}, path);
    auto loaded = std::make_unique<kx::ProjectOperations>(reporter);
    loaded->LoadProject(path);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return loaded;
  }();
  return *project;
}

// That project as the main window shows it.
const kx::MapContent& Overview() {
  static const kx::MapContent content = kx::OverviewContent(LargeProject());
  return content;
}

// Reading every station's place out of the document: what the project map
// does once after each change of the project.
void BM_OverviewContent(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kx::OverviewContent(LargeProject()));
  state.counters["stations"] = static_cast<double>(Overview().Stations.size());
}

// One route of 500 stations per direction, as the route editor shows it.
const kx::MapContent& LongRoute() {
  static const kx::MapContent content = [] {
    kx::bench::SyntheticProjectShape shape;
    shape.routes = 1;
    shape.stationsPerDirection = 500;
    pugi::xml_document doc;
    kx::ParseDocument(kx::bench::SyntheticProjectText(shape), doc);
    kx::TWorkRoute work;
    work.OpenWorkRoute(kx::ElementAt(kx::ProjectRoot(doc), 0));
    kx::RouteLists lists(work);
    return kx::RouteContent(lists);
  }();
  return content;
}

std::unique_ptr<kx::MapView> ShownMap() {
  auto view = std::make_unique<kx::MapView>();
  view->resize(kWidth, kHeight);
  view->show();
  QApplication::processEvents();
  return view;
}

// What the project map does after a command changed one route: read that
// route again, gather the content, index it and repaint.
void BM_OverviewAfterEdit(benchmark::State& state) {
  auto view = ShownMap();
  kx::OverviewStations stations;
  stations.Reset(LargeProject());
  view->SetContent(stations.Content());
  view->FitAll();
  view->repaint();
  for (auto _ : state) {
    stations.Changed(LargeProject(), 100, 100);
    view->SetContent(stations.Content());
    view->repaint();
  }
}

void BM_EmptyMapPaint(benchmark::State& state) {
  auto view = ShownMap();
  for (auto _ : state)
    view->repaint();
}

// SetContent + FitAll + one full paint, on a map that has painted nothing yet.
void BM_OverviewFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = ShownMap();
    kx::MapContent content = Overview();
    state.ResumeTiming();
    view->SetContent(std::move(content));
    view->FitAll();
    view->repaint();
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["stations"] = static_cast<double>(Overview().Stations.size());
}

// Argument 0: levels in from the fit zoom; argument 1: 0 pan by 50 px, 1 zoom
// by half a level; argument 2: 1 with a route selected (drawn over the others).
void BM_OverviewStep(benchmark::State& state) {
  auto view = ShownMap();
  view->SetContent(Overview());
  if (state.range(2) != 0)
    view->SetHighlightedRoute(100);
  view->FitAll();
  const double levels = static_cast<double>(state.range(0));
  view->View().ZoomAt({kWidth / 2.0, kHeight / 2.0}, view->View().Zoom() + levels);
  view->repaint();
  const bool zoom = state.range(1) != 0;
  int step = 0;
  for (auto _ : state) {
    // Back and forth, so that every step shows the same part of the project.
    const double sign = step++ % 2 == 0 ? 1 : -1;
    if (zoom)
      view->View().ZoomAt({kWidth * 0.4, kHeight * 0.6}, view->View().Zoom() + 0.5 * sign);
    else
      view->View().PanBy(50 * sign, 50 * sign);
    view->repaint();
  }
  state.counters["zoom"] = view->View().Zoom();
}

// One pointer move while a marker of the current station is dragged.
void BM_RouteEditorDragStep(benchmark::State& state) {
  auto view = ShownMap();
  view->SetContent(LongRoute());
  view->SetEditable(true);
  view->FitAll();
  const int id = 250;
  view->SetCurrent(id);
  const double levels = static_cast<double>(state.range(0));
  const QPointF at = view->ScreenOf(id);
  view->View().ZoomAt({at.x(), at.y()}, view->View().Zoom() + levels);
  view->repaint();
  const QPointF start = view->ScreenOf(id);
  auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPointF(20, 20), Qt::LeftButton);
  view->repaint();
  int step = 0;
  for (auto _ : state) {
    const double d = 20 + (step++ % 40);
    send(QEvent::MouseMove, start + QPointF(d, d / 2), Qt::LeftButton);
    view->repaint();
  }
  send(QEvent::MouseButtonRelease, start, Qt::NoButton);
  state.counters["stations"] = static_cast<double>(view->Content().Stations.size());
}

BENCHMARK(BM_OverviewContent)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OverviewAfterEdit)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EmptyMapPaint)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OverviewFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OverviewStep)
    ->ArgsProduct({{0, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"levels", "zoom", "selected"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK(BM_RouteEditorDragStep)->Arg(0)->Arg(3)->ArgName("levels")->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Overview();
  LongRoute();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
