/*
 * Builds the route editor's station list: a tab for each direction, one StationGrid moved into
 * whichever tab is shown, and a toolbar of station commands owned by the window. The row count,
 * the shown direction and the button states all come from StationEditing. ShowDirection brings the
 * tabs in line with editing_.Shown, moves the grid and fills it again at the row it had.
 */
#include "ui/StationsPane.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/RouteListModels.h"
#include "ui/StationGrid.h"
#include "ui/ToolImages.h"

namespace kx {

namespace {

constexpr int kNumberSectionMin = 30;

} // namespace

// An empty caption gives an icon-only button, and a negative image gives no icon.
QToolButton* AddToolButton(QToolBar* bar, const char* name, const QString& caption,
                           const QString& hint, int image) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  if (image >= 0)
    button->setIcon(ToolImage(image));
  button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                               : Qt::ToolButtonTextBesideIcon);
  bar->addWidget(button);
  return button;
}

StationsPane::StationsPane(RouteLists& lists, StationEditing& editing, QWidget* window)
    : QWidget(window), editing_(editing) {
  setObjectName(QStringLiteral("StationsPane"));
  // The toolbar's parent is the window, not this pane, so the window decides where it goes.
  BuildToolBar(window);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  directionPage_ = new QTabWidget(this);
  directionPage_->setObjectName(QStringLiteral("DirectionPage"));
  setMinimumWidth(200);
  for (int i = 0; i < 2; ++i) {
    directionTabs_[i] = new QWidget(directionPage_);
    // The layout made here is what ShowDirection later reaches through layout() to hold the grid.
    new QVBoxLayout(directionTabs_[i]);
    directionPage_->addTab(directionTabs_[i], i == 0 ? tr("Прямое направление")
                                                     : tr("Обратное направление"));
  }
  layout->addWidget(directionPage_);

  model_ = new StationListModel(lists, editing, this);
  // The grid starts on the first tab and is moved between tabs instead of being duplicated.
  grid_ = new StationGrid(directionTabs_[0]);
  grid_->setObjectName(QStringLiteral("StationGrid"));
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(17);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the list for the station's pages; arrows move between stations.
  grid_->setTabKeyNavigation(false);
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::DoubleClicked);
  QHeaderView* header = grid_->horizontalHeader();
  header->setObjectName(QStringLiteral("HeaderControl"));
  // The number column can never be dragged narrower than 30.
  header->setMinimumSectionSize(kNumberSectionMin);
  header->resizeSection(0, 40);
  header->resizeSection(1, 150);
  // The name column stretches, so its 150 is only a starting width.
  header->setStretchLastSection(true);
  directionTabs_[0]->layout()->addWidget(grid_);
}

void StationsPane::BuildToolBar(QWidget* window) {
  toolBar_ = new QToolBar(window);
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setIconSize(QSize(24, 24));
  tbAddStation = AddToolButton(toolBar_, "tbAddStation", tr("Добавить"),
                               tr("Добавить остановку"), 4);
  tbCloneStation = AddToolButton(toolBar_, "tbCloneStation", tr("Копировать"),
                                 tr("Копировать остановку"), 5);
  tbCopyDirection = AddToolButton(toolBar_, "tbCopyDirection", QString(),
                                  tr("Копировать прямое направление в обратное"), 14);
  tbEditStation = AddToolButton(toolBar_, "tbEditStation", tr("Редактировать"),
                                tr("Редактировать  остановку"), 6);
  tbEditStation->setEnabled(false);
  tbDeleteStation = AddToolButton(toolBar_, "tbDeleteStation", tr("Удалить"),
                                  tr("Удалить  остановку"), 7);
  // Up and down get no caption or tooltip, so they show only their icons.
  tbStationUp = AddToolButton(toolBar_, "tbStationUp", QString(), QString(), 9);
  tbStationDown = AddToolButton(toolBar_, "tbStationDown", QString(), QString(), 10);
}

int StationsPane::CurrentRow() const {
  return grid_->currentRow();
}

void StationsPane::FillAt(int wanted) {
  grid_->CloseCellEditor();
  // The wanted row is fitted to the current number of stations before it is used.
  const int row = StationEditing::FitRow(wanted, editing_.Count());
  // Set without the veto, on the name column.
  grid_->SetCurrentCellUnchecked(row, 1);
  UpdateButtons(row);
}

void StationsPane::UpdateButtons(int row) {
  const StationButtons buttons = editing_.Buttons(row);
  tbDeleteStation->setEnabled(buttons.Delete);
  tbStationUp->setEnabled(buttons.Up);
  tbStationDown->setEnabled(buttons.Down);
}

void StationsPane::ShowDirection() {
  const int index = static_cast<int>(editing_.Shown);
  if (directionPage_->currentIndex() != index) {
    // Blocked so that this programmatic tab switch sends no currentChanged to listeners.
    const QSignalBlocker blocker(directionPage_);
    directionPage_->setCurrentIndex(index);
  }
  // Read before the model switches direction, so the same position is kept in the other list,
  // fitted by FillAt.
  const int row = CurrentRow();
  // Any open editor is closed before the grid changes parent and its model switches lists.
  grid_->CloseCellEditor();
  directionTabs_[index]->layout()->addWidget(grid_);
  grid_->show(); // at once, so that it can take the focus
  model_->DirectionSwitched();
  FillAt(row);
  const bool reverse = editing_.Shown == Direction::Reverse;
  // Image 13 for the reverse direction and 14 for the forward one, along with the matching
  // tooltip.
  tbCopyDirection->setIcon(ToolImage(reverse ? 13 : 14));
  tbCopyDirection->setToolTip(reverse ? tr("Копировать обратное направление в прямое")
                                      : tr("Копировать прямое направление в обратное"));
}

} // namespace kx
