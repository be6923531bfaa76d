// The main window's project map: every route's stations in a colour per
// route, the current route's drawn on top; a double click on a station opens
// the route editor on it. A dock the user can hide ("Вид → Карта проекта");
// whether it shows and its width are kept in the settings.
#include "ui/MainForm.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QTimer>

#include "app/WindowLayout.h"
#include "ui/MapContents.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/QtText.h"
#include "ui/RouteGrid.h"
#include "ui/RouteListModel.h"
#include "ui/TileLayer.h"

namespace kx {

void TMainForm::BuildOverview() {
  mapDock_ = new QDockWidget(tr("Карта проекта"), this);
  mapDock_->setObjectName(QStringLiteral("ProjectMapDock"));
  mapDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  mapDock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  overview_ = new MapPane(true, mapDock_);
  overview_->setObjectName(QStringLiteral("ProjectMap"));
  mapDock_->setWidget(overview_);
  addDockWidget(Qt::RightDockWidgetArea, mapDock_);

  // Changes come in bursts (an undo touches several rows): the map is
  // rebuilt once, when the window next has nothing else to do.
  overviewTimer_ = new QTimer(this);
  overviewTimer_->setSingleShot(true);
  overviewTimer_->setInterval(0);
  connect(overviewTimer_, &QTimer::timeout, this, &TMainForm::RefreshOverview);
  // Each change reads again only the routes it touched.
  connect(routeModel_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            overviewStations_.Inserted(project_, first, last - first + 1);
            overviewTimer_->start();
          });
  connect(routeModel_, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            overviewStations_.Removed(project_, first, last - first + 1);
            overviewTimer_->start();
          });
  connect(routeModel_, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
            overviewStations_.Moved(project_, start, row > start ? row - 1 : row);
            overviewTimer_->start();
          });
  connect(routeModel_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& top, const QModelIndex& bottom) {
            overviewStations_.Changed(project_, top.row(), bottom.row());
            overviewTimer_->start();
          });
  connect(routeModel_, &QAbstractItemModel::modelReset, this, [this] {
    overviewStations_.Reset(project_);
    fitOverview_ = true; // another project
    overviewTimer_->start();
  });
  connect(routeList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { HighlightCurrentRoute(); });
  connect(&overview_->View(), &MapView::StationActivated, this, [this](int id) {
    const MapContent& content = overview_->View().Content();
    if (id < 0 || static_cast<std::size_t>(id) >= content.Stations.size())
      return;
    // A copy: the content is replaced while the route editor runs.
    const MapStation s = content.Stations[static_cast<std::size_t>(id)];
    CommitCellEdit();
    project_.SetCurrentRow(s.Route);
    ShowCurrentRow();
    EditRoute(EditorStart{static_cast<Direction>(s.Direction), s.Row});
  });
  connect(&overview_->View(), &MapView::StationClicked, this, [this](int id) {
    const MapContent& content = overview_->View().Content();
    if (id < 0 || static_cast<std::size_t>(id) >= content.Stations.size())
      return;
    CommitCellEdit();
    project_.SetCurrentRow(content.Stations[static_cast<std::size_t>(id)].Route);
    ShowCurrentRow();
    HighlightCurrentRoute();
  });
}

void TMainForm::BuildViewMenu() {
  QMenu* menu = menuBar()->addMenu(tr("&Вид"));
  menu->setObjectName(QStringLiteral("ViewMenu"));
  QAction* toggle = mapDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ViewProjectMap"));
  toggle->setText(tr("&Карта проекта"));
  toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  menu->addAction(toggle);
}

void TMainForm::StartOverview() {
  // The tiles are made once the settings are read; the tests' and the
  // user's environment may replace the template (KX_MAP_TILES).
  const std::optional<std::string>& stored = settings_.MapTiles();
  tiles_ = new TileLayer(EffectiveTileTemplate(stored ? ToQ(*stored)
                                                      : QString::fromUtf8(kDefaultTileTemplate)),
                         QString(), this);
  overview_->SetTiles(tiles_);
  WindowLayout n(2);
  if (n.Read(settings_.Handed(HandedLayout::MainFormMap))) {
    mapDock_->setVisible(n[0] != 0);
    if (n[1] > 0)
      resizeDocks({mapDock_}, {n[1]}, Qt::Horizontal);
  } else {
    // The route list keeps the larger part of the window it was given.
    resizeDocks({mapDock_}, {width() * 2 / 5}, Qt::Horizontal);
  }
  appliedMapLayout_ = OverviewLayoutText();
  // The stations are already in step: the route list told of every change
  // since the window was made, the project's opening included.
  fitOverview_ = true;
  overviewTimer_->start();
}

std::string TMainForm::OverviewLayoutText() const {
  return WindowLayout::Format({mapDock_->isHidden() ? 0 : 1, mapDock_->width()});
}

void TMainForm::StoreOverviewLayout() {
  const std::string text = OverviewLayoutText();
  if (shown_ && text != appliedMapLayout_)
    settings_.StoreGeometrySetting(HandedLayout::MainFormMap, text);
}

void TMainForm::RefreshOverview() {
  overview_->View().SetContent(overviewStations_.Content());
  HighlightCurrentRoute();
  if (fitOverview_) {
    fitOverview_ = false;
    overview_->View().FitAll();
  }
}

void TMainForm::HighlightCurrentRoute() {
  const int row = project_.CurrentRow();
  overview_->View().SetHighlightedRoute(
      row >= 0 && static_cast<std::size_t>(row) < project_.RouteCount() ? std::optional<int>(row)
                                                                        : std::nullopt);
}

} // namespace kx
