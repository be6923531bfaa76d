#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "import/gtfs/GtfsFeed.h"
#include "import/gtfs/GtfsImport.h"
#include "project/ErrorReporter.h"
#include "project/ProjectOperations.h"
#include "ui/EditorStart.h"
#include "ui/MapContents.h"
#include "ui/StationForm.h"

class QAction;
class QDockWidget;
class QGroupBox;
class QTimer;
class QToolBar;
class QToolButton;

namespace kx {

class FindingsPanel;
struct Finding;
class MapPane;
class RouteGrid;
class TileLayer;
class RouteListModel;
class TExportForm;
class TFileEditForm;
class TGetPointForm;
class UndoActions;
class UserPrompts;

inline constexpr const char* kNamelessRouteCaption = "RERurudAzuzad";
inline constexpr const char* kMsgEnterRouteName =
    QT_TRANSLATE_NOOP("kx::TMainForm", "Введите название маршрута");
inline constexpr const char* kMsgWaitingForExport = QT_TRANSLATE_NOOP(
    "kx::TMainForm", "Идет экспорт маршрутов. Программа будет закрыта, когда он завершится.");

// The main window: the project's route list with its tool bar and menu.
// Project logic lives in ProjectOperations; this class calls it and shows
// the resulting state.
class TMainForm : public QMainWindow, public ErrorReporter {
  Q_OBJECT

public:
  // `programDir` holds the settings file (or stands for where it would be).
  TMainForm(std::string programDir, UserPrompts& prompts, QWidget* parent = nullptr);
  ~TMainForm() override;

  ProjectOperations& Project() { return project_; }
  // The long-lived export wizard, created after this window.
  // The export wizard; its link to the project check's findings opens the panel.
  void SetExportForm(TExportForm* form);
  // The long-lived announcement dialog; its layout lives in our settings.
  void SetFileEditForm(TFileEditForm* form);
  // The long-lived point picker behind the route editor's point buttons; it
  // gets its keys from our settings at this window's first show and hands
  // them back at its end.
  void SetPointPicker(TGetPointForm* picker);
  std::optional<PickedPoint> PickPoint(PointFileKind kind);
  AppSettings& Settings() { return settings_; }
  UserPrompts& Prompts() { return prompts_; }

  // Layouts handed back by the route editor and the announcement dialog.
  void StoreGeometrySetting(HandedLayout which, const std::string& text);
  MainLayout CurrentLayout() const;

  void ShowError(const std::string& text) override;

  // The project named on the command line: opened at the first show in place
  // of the last project.
  void SetStartFile(std::string path) { startFile_ = std::move(path); }
  // A second copy's request: come to the front and, when `path` is not empty,
  // open that project as the Open command does after its dialog. While a modal
  // window is up (the route editor, an export, a question) the file waits.
  void HandOver(const std::string& path);

  // Handlers of the commands.
  void NewProjectClick();
  void OpenProjectClick();
  void SaveProjectClick();
  void SaveAsProjectClick();
  void ExitProgramClick();
  void AddRouteClick();
  void CloneRouteClick();
  void EditRouteClick();
  // Opens the route editor on the current route, at a station (and a page)
  // when given.
  void EditRoute(std::optional<EditorStart> start);
  MapPane& Overview() { return *overview_; }
  // Rebuilds the project map now (it follows every change by itself, once
  // the window is idle).
  void RefreshOverview();
  void DeleteRouteClick();
  void MoveRouteUpClick();
  void MoveRouteDownClick();
  void tbFlashExportClick();
  // "Проверить проект": opens the findings panel, which checks at once.
  void CheckProjectClick();
  FindingsPanel& Findings() { return *findings_; }
  // Takes the user to where a finding can be mended.
  void ShowFinding(const Finding& finding);
  // "Импорт из GTFS…": the import dialog, then its routes into the project.
  void GtfsImportClick();
  // Adds the routes of an import as one step and tells what was left out.
  void AddImportedRoutes(gtfs::ImportResult result);
  // How the import dialog reads a feed (tests give their own).
  void SetFeedReader(std::function<gtfs::FeedRead(const std::string&)> reader) {
    feedReader_ = std::move(reader);
  }
  void AboutClick();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildActions();
  void BuildRouteList();
  void FormShow();
  void ApplyGeometry();
  void FormDestroy();
  // Close prompt: true when the project may be dropped (saved or not).
  bool FormCloseQuery();
  void UpdateControls();
  // After a command: the project's current row is the list's current row.
  void ShowCurrentRow();
  void AfterRouteCommand();
  void UndoStep(bool undo);
  void CommitCellEdit();
  void RouteListSetEditText(int column, int row, const QString& text);
  void LoadProjectFile(const std::string& path);
  void OpenHandedFile();
  void BuildOverview();
  void BuildViewMenu();
  void StartOverview();
  std::string OverviewLayoutText() const;
  void StoreOverviewLayout();
  void HighlightCurrentRoute();
  void BuildFindingsPanel();

  std::string programDir_;
  UserPrompts& prompts_;
  std::function<gtfs::FeedRead(const std::string&)> feedReader_ = gtfs::ReadFeed;
  AppSettings settings_;
  ProjectOperations project_;
  bool shown_ = false;
  std::string startFile_;
  std::string handedFile_;
  bool handOverWaiting_ = false;
  TExportForm* exportForm_ = nullptr;
  TFileEditForm* fileEditForm_ = nullptr;
  TGetPointForm* pointPicker_ = nullptr;

  QToolBar* toolBar_ = nullptr;
  QToolButton* tbSaveProject_ = nullptr;
  QToolButton* tbSaveAsProject_ = nullptr;
  QToolButton* routeButtons_[4] = {};
  QToolButton* tbFlashExport_ = nullptr;
  QAction* saveProjectItem_ = nullptr;
  QAction* exportItem_ = nullptr;
  QToolButton* tbCheckProject_ = nullptr;
  QAction* checkItem_ = nullptr;
  // The stored width of the last header section, which fills the window.
  std::optional<int> lastSection_;
  QGroupBox* groupBox_ = nullptr;
  RouteListModel* routeModel_ = nullptr;
  RouteGrid* routeList_ = nullptr;
  UndoActions* undoActions_ = nullptr;
  QDockWidget* mapDock_ = nullptr;
  MapPane* overview_ = nullptr;
  TileLayer* tiles_ = nullptr;
  QTimer* overviewTimer_ = nullptr;
  OverviewStations overviewStations_;
  FindingsPanel* findings_ = nullptr;
  bool fitOverview_ = false;
  std::string appliedMapLayout_;
  // Set while the window moves the list's current row itself.
  bool showingCurrentRow_ = false;
};

} // namespace kx
