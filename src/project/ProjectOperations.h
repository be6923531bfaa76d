#pragma once

// The open project and every operation the main window performs on it.
// No window here: the window calls these and shows the resulting state.

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "project/ErrorReporter.h"

namespace kx {

inline constexpr const char* kAppCaption = "Редактор маршрутов";
inline constexpr const char* kMsgProjectNotFound = "Файл проекта не найден";
inline constexpr const char* kMsgProjectLoadError = "Ошибка при загрузке файла проекта.";
inline constexpr const char* kMsgSaveQuestion = "Проект не сохранен. Сохранить изменения?";

// One row of the route list: number, name and station count as shown.
struct RouteRow {
  std::string Number;
  std::string Name;
  std::string Stations;

  bool operator==(const RouteRow&) const = default;
};

class ProjectOperations {
public:
  explicit ProjectOperations(ErrorReporter& errors);

  // --- State ---
  bool HasProject() const { return WorkProject.has_value(); }
  pugi::xml_node Root() const;
  std::optional<pugi::xml_document> WorkProject;
  std::string ProjectFileName;
  bool Modified = false;

  // Enabled at start, then while the project they act on is open: a failed
  // load that keeps the previous project open leaves them enabled.
  bool RouteCommandsEnabled() const { return routeCommandsEnabled_; }
  bool SaveEnabled() const { return saveEnabled_; }
  bool SaveAsEnabled() const { return saveAsEnabled_; }
  bool RouteListEnabled() const { return !rows_.empty(); }
  // One row per route, in document order: row i is route i.
  const std::vector<RouteRow>& Rows() const;
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row);
  const std::string& Caption() const { return caption_; }
  // Closing (or replacing the project) must ask the save question first.
  bool MustAskBeforeClose() const { return Modified; }

  // --- Files ---
  // Opens a project file. On failure the open project stays as it was.
  bool LoadProject(const std::string& path);
  // Writes a new empty project file at `path` and opens it.
  bool CreateProject(const std::string& path);
  // Writes the project to ProjectFileName.
  bool WriteProject();
  // Save As: writes the project to `path`, which becomes ProjectFileName.
  bool WriteProjectAs(const std::string& path);

  // --- Route list ---
  void RefreshRouteList();
  void AddNewRoute();
  void CopyRoute();
  void RemoveRoute();
  // Puts a copy of `route` in place of the current route.
  void ReplaceRoute(pugi::xml_node route);
  // An edited cell: column 0 the number, 1 the name.
  void SetRouteText(int column, int row, const std::string& text);
  void MarkModified();

  // The route at the current row; empty when there is none.
  pugi::xml_node CurrentRoute() const;

private:
  bool CurrentRouteIndex(std::size_t& index) const;
  void AfterStructuralChange(std::size_t current);
  static std::string CaptionFor(const std::string& path);
  static RouteRow RowOf(pugi::xml_node route);

  ErrorReporter& errors_;
  bool routeCommandsEnabled_ = true;
  bool saveEnabled_ = false;
  bool saveAsEnabled_ = false;
  // The route list and the route elements it shows, kept in step: row i is
  // route i. Only the rows of changed routes are recomputed after an
  // operation, so no operation costs as much as the whole project.
  std::vector<RouteRow> rows_;
  std::vector<pugi::xml_node> routes_;
  int currentRow_ = 0;
  std::string caption_ = kAppCaption;
};

} // namespace kx
