#include "ui/FindingsPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>
#include <system_error>
#include <thread>

#include "project/ProjectOperations.h"
#include "ui/QtText.h"

namespace kx {

FindingsPanel::FindingsPanel(const ProjectOperations& project, QAbstractItemModel& routes,
                             Check check, QWidget* parent)
    : QDockWidget(tr("Проверка проекта"), parent), project_(project), check_(std::move(check)),
      link_(std::make_shared<WindowLink>(this)), copy_(std::make_shared<MirrorDocument>()) {
  setObjectName(QStringLiteral("dockFindings"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
              QDockWidget::DockWidgetFloatable);

  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 4);
  auto* bar = new QHBoxLayout;
  filter_ = new QComboBox(body);
  filter_->setObjectName(QStringLiteral("cbFindingsFilter"));
  filter_->addItems({tr("Все"), tr("Ошибки"), tr("Предупреждения")});
  count_ = new QLabel(body);
  count_->setObjectName(QStringLiteral("lblFindingsCount"));
  bar->addWidget(filter_);
  bar->addSpacing(12);
  bar->addWidget(count_, 1);
  layout->addLayout(bar);

  model_ = new FindingsModel(this);
  view_ = new QTreeView(body);
  view_->setObjectName(QStringLiteral("FindingsView"));
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true); // tens of thousands of rows on a large project
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->header()->setStretchLastSection(true);
  view_->header()->setSectionResizeMode(FindingsModel::SeverityColumn, QHeaderView::Fixed);
  view_->setColumnWidth(FindingsModel::SeverityColumn, 30);
  view_->setColumnWidth(FindingsModel::PlaceColumn, 260);
  layout->addWidget(view_, 1);
  setWidget(body);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("FindingsRefreshTimer"));
  timer_->setSingleShot(true);
  timer_->setInterval(kFindingsRefreshDelayMs);
  connect(timer_, &QTimer::timeout, this, &FindingsPanel::RefreshNow);
  connect(view_, &QAbstractItemView::activated, this, &FindingsPanel::Activated);
  view_->installEventFilter(this);
  connect(filter_, &QComboBox::currentIndexChanged, this, [this](int index) {
    const QModelIndex current = view_->currentIndex();
    const Finding* shown = model_->At(current.row());
    const std::optional<Finding> kept = shown ? std::optional<Finding>(*shown) : std::nullopt;
    model_->SetFilter(static_cast<FindingsFilter>(index));
    if (kept) {
      const int row = model_->RowOf(*kept);
      if (row >= 0) {
        view_->setCurrentIndex(model_->index(row, 0));
        view_->scrollTo(view_->currentIndex());
      }
    }
    ShowCount();
  });
  Watch(routes);
  ShowCount();
}

FindingsPanel::~FindingsPanel() {
  link_->Cut(); // a check still running ends unheard
}

void FindingsPanel::Watch(QAbstractItemModel& routes) {
  // The route list tells which routes a change touched: only those are copied.
  connect(&routes, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            if (!watching_)
              return;
            mirror_.Inserted(first, last - first + 1);
            ProjectChanged();
          });
  connect(&routes, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            if (!watching_)
              return;
            mirror_.Removed(first, last - first + 1);
            ProjectChanged();
          });
  connect(&routes, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
            if (!watching_)
              return;
            mirror_.Moved(start, row > start ? row - 1 : row);
            ProjectChanged();
          });
  connect(&routes, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& top, const QModelIndex& bottom) {
            if (!watching_)
              return;
            mirror_.Changed(top.row(), bottom.row());
            ProjectChanged();
          });
  connect(&routes, &QAbstractItemModel::modelReset, this, [this] {
    if (!watching_)
      return;
    mirror_.Reset();
    ProjectChanged();
  });
}

void FindingsPanel::Open() {
  if (isHidden())
    show(); // checks as it shows
  else
    RefreshNow();
  raise();
  view_->setFocus();
}

void FindingsPanel::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  if (!isHidden() && !watching_)
    Start();
}

void FindingsPanel::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  // Only a panel that was closed stops; a minimised window hides it too.
  if (isHidden() && watching_)
    Stop();
}

void FindingsPanel::Start() {
  watching_ = true;
  mirror_.Reset();
  RefreshNow();
}

void FindingsPanel::Stop() {
  watching_ = false;
  timer_->stop();
  job_.reset(); // its result is dropped
  again_ = false;
  // The findings would soon be out of date.
  Forget();
  ShowCount();
}

void FindingsPanel::ProjectChanged() {
  ++changes_;
  timer_->start(); // restarted by each change: the check waits for a pause
}

void FindingsPanel::RefreshNow() {
  timer_->stop();
  if (!watching_)
    return;
  if (job_) {
    again_ = true; // one check at a time: both cores stay free for editing
    return;
  }
  auto changes = std::make_shared<const MirrorChanges>(mirror_.TakeChanges(project_));
  checkedChanges_ = changes_;
  job_ = CheckJob::Start(
      link_,
      [copy = copy_, changes, check = check_] {
        copy->Apply(*changes);
        return check(copy->Document());
      },
      [this](const std::shared_ptr<CheckJob>& job) { CheckEnded(job); });
}

void FindingsPanel::CheckEnded(std::shared_ptr<CheckJob> job) {
  if (job != job_)
    return;
  job_.reset();
  // A change since the copy was taken has started the timer already: these
  // findings are of a project that is no more.
  const bool stale = checkedChanges_ != changes_;
  try {
    CheckReport report = job->Take();
    if (!stale)
      ShowReport(std::move(report));
  } catch (const std::exception& failure) {
    Failed(tr("Проверка не удалась: %1").arg(ToQ(failure.what())));
  } catch (...) {
    Failed(tr("Проверка не удалась."));
  }
  if (std::exchange(again_, false))
    RefreshNow();
}

void FindingsPanel::Failed(const QString& text) {
  // The thread's copy may be half updated.
  Forget();
  count_->setText(text);
}

void FindingsPanel::Forget() {
  // The thread's copy goes with the last check that reads it; the next check
  // copies everything.
  copy_ = std::make_shared<MirrorDocument>();
  mirror_.Reset();
  Replace({});
  haveReport_ = false;
}

void FindingsPanel::Replace(CheckReport report) {
  // Freeing a quarter of a million findings takes longer than a frame.
  CheckReport replaced = model_->SetReport(std::move(report));
  try {
    std::thread([old = std::move(replaced)] {}).detach();
  } catch (const std::system_error&) {
    // No thread to be had: they are freed here.
  }
}

void FindingsPanel::ShowReport(CheckReport report) {
  const int oldRow = view_->currentIndex().row();
  const Finding* shown = model_->At(oldRow);
  const std::optional<Finding> kept = shown ? std::optional<Finding>(*shown) : std::nullopt;
  Replace(std::move(report));
  haveReport_ = true;
  // The same finding when it is still there, else the row where it stood.
  int row = kept ? model_->RowOf(*kept) : -1;
  if (row < 0 && oldRow >= 0 && model_->rowCount() > 0)
    row = std::min(oldRow, model_->rowCount() - 1);
  if (row >= 0) {
    view_->setCurrentIndex(model_->index(row, 0));
    view_->scrollTo(view_->currentIndex());
  }
  ShowCount();
  emit Refreshed();
}

void FindingsPanel::ShowCount() {
  if (!haveReport_) {
    count_->setText(tr("Проверка проекта..."));
    return;
  }
  const CheckReport& report = model_->Report();
  QString text = tr("Ошибок: %1, предупреждений: %2")
                     .arg(static_cast<qulonglong>(report.Errors))
                     .arg(static_cast<qulonglong>(report.Warnings));
  if (model_->Filter() != FindingsFilter::All)
    text += tr("; показано: %1").arg(model_->rowCount());
  count_->setText(text);
}

bool FindingsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Enter opens the finding and Delete does nothing here: the main window's
  // route commands on these keys must not act on a route from the list.
  if (watched == view_ && event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
      event->accept();
      return true;
    }
  }
  return QDockWidget::eventFilter(watched, event);
}

void FindingsPanel::Activated(const QModelIndex& index) {
  const Finding* finding = model_->At(index.row());
  if (!finding)
    return;
  // A copy: the findings may be replaced while the route editor is open.
  const Finding chosen = *finding;
  emit FindingActivated(chosen);
}

} // namespace kx
