#pragma once

// The main window's panel of check findings. While it is open it follows the
// project: a while after the last change the project is checked again on a
// thread of its own, on a copy, so that editing never waits for a check.

#include <QDockWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "check/ProjectCheck.h"
#include "ui/BackgroundJob.h"
#include "ui/FindingsModel.h"
#include "ui/RouteMirror.h"

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QTimer;
class QTreeView;

namespace kx {

class ProjectOperations;

// How long the project must stay unchanged before it is checked again.
inline constexpr int kFindingsRefreshDelayMs = 500;

class FindingsPanel : public QDockWidget {
  Q_OBJECT

public:
  using Check = std::function<CheckReport(const pugi::xml_document&)>;

  // `routes` is the route list's model: its signals tell which routes of
  // `project` changed.
  FindingsPanel(const ProjectOperations& project, QAbstractItemModel& routes, Check check,
                QWidget* parent = nullptr);
  ~FindingsPanel() override;

  // Shows the panel and checks the project at once.
  void Open();
  // Checks the project now; while a check runs, again once it has ended.
  void RefreshNow();
  // Whether a check is under way.
  bool Checking() const { return job_ != nullptr; }

  FindingsModel& Model() { return *model_; }
  QTreeView& View() { return *view_; }
  // Started by every change; its end checks the project.
  QTimer& RefreshTimer() { return *timer_; }

signals:
  // Double click or Enter on a finding.
  void FindingActivated(const kx::Finding& finding);
  // New findings are shown.
  void Refreshed();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  using CheckJob = BackgroundJob<CheckReport>;

  void Watch(QAbstractItemModel& routes);
  void ProjectChanged();
  void Start();
  void Stop();
  void CheckEnded(std::shared_ptr<CheckJob> job); // by value: the caller may pass job_
  void ShowReport(CheckReport report);
  void Failed(const QString& text);
  void Forget();
  // Shows `report`; the findings it replaces are freed on a thread of their own.
  void Replace(CheckReport report);
  void ShowCount();
  void Activated(const QModelIndex& index);

  const ProjectOperations& project_;
  Check check_;
  std::shared_ptr<WindowLink> link_;
  bool watching_ = false;
  RouteMirror mirror_;
  // The thread's copy: used by one check at a time, replaced when the panel
  // closes or a check fails.
  std::shared_ptr<MirrorDocument> copy_;
  std::shared_ptr<CheckJob> job_;
  bool again_ = false;
  // Changes seen, and how many there were when the running check took its copy.
  std::uint64_t changes_ = 0;
  std::uint64_t checkedChanges_ = 0;
  bool haveReport_ = false;

  FindingsModel* model_ = nullptr;
  QTreeView* view_ = nullptr;
  QComboBox* filter_ = nullptr;
  QLabel* count_ = nullptr;
  QTimer* timer_ = nullptr;
};

} // namespace kx
