#include "project/ProjectOperations.h"

#include <algorithm>
#include <filesystem>

#include "project/Elements.h"
#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx {

ProjectOperations::ProjectOperations(ErrorReporter& errors) : errors_(errors) {}

pugi::xml_node ProjectOperations::Root() const {
  return WorkProject ? ProjectRoot(*WorkProject) : pugi::xml_node();
}

void ProjectOperations::SetCurrentRow(int row) {
  if (row >= 0 && row < static_cast<int>(Rows().size()))
    currentRow_ = row;
}

bool ProjectOperations::LoadProject(const std::string& path) {
  pugi::xml_document loaded;
  LoadStatus status = LoadDocumentFile(path, loaded);
  if (status != LoadStatus::Ok) {
    errors_.ShowError(status == LoadStatus::NotFound ? kMsgProjectNotFound : kMsgProjectLoadError);
    // A project kept open through the failure stays fully usable.
    routeCommandsEnabled_ = HasProject();
    return false;
  }
  WorkProject.emplace(std::move(loaded));
  ProjectFileName = path;
  RefreshRouteList();
  caption_ = CaptionFor(path);
  Modified = false;
  saveEnabled_ = false;
  saveAsEnabled_ = true;
  routeCommandsEnabled_ = true;
  return true;
}

bool ProjectOperations::CreateProject(const std::string& path) {
  pugi::xml_document fresh;
  InitNewProject(fresh);
  std::string error = SaveDocumentFile(fresh, path);
  if (!error.empty()) {
    errors_.ShowError(error);
    return false;
  }
  return LoadProject(path);
}

bool ProjectOperations::WriteProject() {
  if (!WorkProject || ProjectFileName.empty())
    return false;
  std::string error = SaveDocumentFile(*WorkProject, ProjectFileName);
  if (!error.empty()) {
    errors_.ShowError(error);
    return false;
  }
  Modified = false;
  saveEnabled_ = false;
  return true;
}

bool ProjectOperations::WriteProjectAs(const std::string& path) {
  if (!WorkProject)
    return false;
  std::string error = SaveDocumentFile(*WorkProject, path);
  if (!error.empty()) {
    errors_.ShowError(error);
    return false;
  }
  ProjectFileName = path;
  // The caption names the file that Save now writes.
  caption_ = CaptionFor(path);
  Modified = false;
  saveEnabled_ = false;
  return true;
}

std::string ProjectOperations::CaptionFor(const std::string& path) {
  return std::filesystem::path(path).filename().string() + " - " + kAppCaption;
}

RouteRow ProjectOperations::RowOf(pugi::xml_node route) {
  // Listing completes a route with empty directions, as every reader does.
  std::size_t stations = ElementCount(ObtainChild(route, tag::StationsForward)) +
                         ElementCount(ObtainChild(route, tag::StationsReverse));
  return RouteRow{std::string(ChildText(route, tag::NumRoute)),
                  std::string(ChildText(route, tag::Name)),
                  FormatInt(static_cast<std::int64_t>(stations))};
}

void ProjectOperations::RefreshRouteList() {
  rows_.clear();
  routes_.clear();
  for (pugi::xml_node route : Elements(Root())) {
    rows_.push_back(RowOf(route));
    routes_.push_back(route);
  }
  currentRow_ = 0;
}

const std::vector<RouteRow>& ProjectOperations::Rows() const {
  // The list always shows at least one row; with no routes it is one empty row.
  static const std::vector<RouteRow> kEmptyList{RouteRow{}};
  return rows_.empty() ? kEmptyList : rows_;
}

void ProjectOperations::MarkModified() {
  Modified = true;
  saveEnabled_ = true;
  saveAsEnabled_ = true;
}

void ProjectOperations::AfterStructuralChange(std::size_t current) {
  // The route acted on stays current: the new one, the one after a deleted
  // one (the last when the deleted one was last), the replaced one.
  currentRow_ = rows_.empty() ? 0 : static_cast<int>(std::min(current, rows_.size() - 1));
  MarkModified();
}

bool ProjectOperations::CurrentRouteIndex(std::size_t& index) const {
  if (currentRow_ < 0)
    return false;
  index = static_cast<std::size_t>(currentRow_);
  return index < rows_.size();
}

pugi::xml_node ProjectOperations::CurrentRoute() const {
  std::size_t index = 0;
  return CurrentRouteIndex(index) ? routes_[index] : pugi::xml_node();
}

void ProjectOperations::AddNewRoute() {
  if (!WorkProject)
    return;
  routes_.push_back(AppendNewRoute(Root()));
  rows_.push_back(RowOf(routes_.back()));
  AfterStructuralChange(rows_.size() - 1);
}

void ProjectOperations::CopyRoute() {
  std::size_t index = 0;
  if (!CurrentRouteIndex(index))
    return;
  routes_.push_back(AppendRouteCopy(Root(), routes_[index]));
  rows_.push_back(RowOf(routes_.back()));
  AfterStructuralChange(rows_.size() - 1);
}

void ProjectOperations::RemoveRoute() {
  std::size_t index = 0;
  if (!CurrentRouteIndex(index))
    return;
  Root().remove_child(routes_[index]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  routes_.erase(routes_.begin() + static_cast<std::ptrdiff_t>(index));
  AfterStructuralChange(index);
}

void ProjectOperations::ReplaceRoute(pugi::xml_node replacement) {
  std::size_t index = 0;
  if (replacement.type() != pugi::node_element || !CurrentRouteIndex(index))
    return;
  pugi::xml_node route = routes_[index];
  routes_[index] = Root().insert_copy_before(replacement, route);
  Root().remove_child(route);
  rows_[index] = RowOf(routes_[index]);
  AfterStructuralChange(index);
}

void ProjectOperations::SetRouteText(int column, int row, const std::string& text) {
  if (!WorkProject || row < 0 || (column != 0 && column != 1))
    return;
  if (static_cast<std::size_t>(row) >= routes_.size())
    return;
  pugi::xml_node route = routes_[static_cast<std::size_t>(row)];
  SetElementText(ObtainChild(route, column == 0 ? tag::NumRoute : tag::Name), text);
  RouteRow& shown = rows_[static_cast<std::size_t>(row)];
  (column == 0 ? shown.Number : shown.Name) = text;
  MarkModified();
}

} // namespace kx
