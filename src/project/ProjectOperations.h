#pragma once

// The open project and every operation the main window performs on it.
// No window here: the window calls these and shows the resulting state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "project/EditHistory.h"
#include "project/ErrorReporter.h"
#include "project/RouteTable.h"
#include "text/Translation.h"

namespace kx {

inline constexpr const char* kAppCaption = KX_TEXT("kx::Core", "Редактор маршрутов");
inline constexpr const char* kMsgProjectNotFound = KX_TEXT("kx::Core", "Файл проекта не найден");
inline constexpr const char* kMsgProjectLoadError =
    KX_TEXT("kx::Core", "Ошибка при загрузке файла проекта.");
inline constexpr const char* kMsgSaveQuestion =
    KX_TEXT("kx::Core", "Проект не сохранен. Сохранить изменения?");

class ProjectOperations {
public:
  explicit ProjectOperations(ErrorReporter& errors);

  // --- State ---
  bool HasProject() const { return workProject_.has_value(); }
  // The open project; only while HasProject().
  const pugi::xml_document& Document() const { return *workProject_; }
  pugi::xml_node Root() const;
  // Where Save writes: the file last opened or saved as.
  const std::string& FileName() const { return projectFileName_; }
  // The project differs from its file: undoing back to the saved state clears it.
  bool IsModified() const { return modified_; }

  // Enabled at start, then while the project they act on is open: a failed
  // load that keeps the previous project open leaves them enabled.
  bool RouteCommandsEnabled() const { return routeCommandsEnabled_; }
  bool SaveEnabled() const { return saveEnabled_; }
  bool SaveAsEnabled() const { return saveAsEnabled_; }
  bool RouteListEnabled() const { return table_.Size() > 0; }
  // One row per route, in document order: row i is route i.
  const std::vector<RouteRow>& Rows() const { return table_.Rows(); }
  // The routes themselves (Rows() keeps one row for an empty project).
  std::size_t RouteCount() const { return table_.Size(); }
  pugi::xml_node RouteAt(std::size_t index) const { return table_.Route(index); }
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row);
  const std::string& Caption() const { return caption_; }
  // Closing (or replacing the project) must ask the save question first.
  bool MustAskBeforeClose() const { return modified_; }
  // Told of every change of the rows.
  void SetRowObserver(RouteRowObserver* observer) { table_.SetObserver(observer); }

  // --- Files ---
  // Opens a project file. On failure the open project stays as it was.
  bool LoadProject(const std::string& path);
  // Writes a new empty project file at `path` and opens it.
  bool CreateProject(const std::string& path);
  // Writes the project to FileName().
  bool WriteProject();
  // Save As: writes the project to `path`, which becomes FileName().
  bool WriteProjectAs(const std::string& path);

  // --- Route list ---
  // Lists the routes anew from the document; the first row becomes current.
  void RefreshRouteList();
  // Each operation below is one step of the history, and the route it acted
  // on becomes the current row.
  void AddNewRoute();
  void CopyRoute();
  void RemoveRoute();
  // One step up (-1) or down (+1) the list.
  void MoveRoute(int step);
  // Appends routes (each document's root element is one) as one step of the
  // history; the last of them becomes the current row. Nothing without routes.
  void AddRoutes(std::vector<std::unique_ptr<pugi::xml_document>> routes,
                 const std::string& description);
  // Puts a copy of `route` in place of the current route.
  void ReplaceRoute(pugi::xml_node route);
  // An edited cell: column 0 the number, 1 the name.
  void SetRouteText(int column, int row, const std::string& text);

  // --- History ---
  const EditHistory& History() const { return history_; }
  void Undo();
  void Redo();

  // The route at the current row; empty when there is none.
  pugi::xml_node CurrentRoute() const;

private:
  bool CurrentRouteIndex(std::size_t& index) const;
  void Perform(std::unique_ptr<Edit> edit);
  // After a step of the history: current row, modified state, Save.
  void AfterStep();
  void MarkSaved();
  static std::string CaptionFor(const std::string& path);

  ErrorReporter& errors_;
  std::optional<pugi::xml_document> workProject_;
  std::string projectFileName_;
  bool modified_ = false;
  bool routeCommandsEnabled_ = true;
  bool saveEnabled_ = false;
  bool saveAsEnabled_ = false;
  RouteTable table_;
  EditHistory history_;
  int currentRow_ = 0;
  std::string caption_ = Tr(kAppCaption);
};

} // namespace kx
