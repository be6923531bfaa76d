#include "project/ProjectOperations.h"

#include <filesystem>

#include "project/ProjectDocument.h"
#include "text/Numbers.h"

namespace kx {

ProjectOperations::ProjectOperations(ErrorReporter& errors) : errors_(errors) {}

pugi::xml_node ProjectOperations::Root() const {
  return WorkProject ? ProjectRoot(*WorkProject) : pugi::xml_node();
}

void ProjectOperations::SetCurrentRow(int row) {
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    currentRow_ = row;
}

bool ProjectOperations::LoadProject(const std::string& path) {
  pugi::xml_document loaded;
  LoadStatus status = LoadDocumentFile(path, loaded);
  if (status != LoadStatus::Ok) {
    errors_.ShowError(status == LoadStatus::NotFound ? kMsgProjectNotFound : kMsgProjectLoadError);
    routeCommandsEnabled_ = false;
    return false;
  }
  WorkProject.emplace(std::move(loaded));
  ProjectFileName = path;
  RefreshRouteList();
  caption_ = std::filesystem::path(path).filename().string() + " - " + kAppCaption;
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
  Modified = false;
  saveEnabled_ = false;
  return true;
}

void ProjectOperations::RefreshRouteList() {
  rows_.clear();
  currentRow_ = 0;
  pugi::xml_node root = Root();
  for (pugi::xml_node route = root.first_child(); route; route = route.next_sibling()) {
    if (route.type() != pugi::node_element)
      continue;
    std::size_t stations = ElementCount(ObtainChild(route, tag::StationsForward)) +
                           ElementCount(ObtainChild(route, tag::StationsReverse));
    rows_.push_back(RouteRow{std::string(ChildText(route, tag::NumRoute)),
                             std::string(ChildText(route, tag::Name)),
                             FormatInt(static_cast<std::int64_t>(stations))});
  }
  routeListEnabled_ = !rows_.empty();
  if (rows_.empty())
    rows_.emplace_back();
}

void ProjectOperations::MarkModified() {
  Modified = true;
  saveEnabled_ = true;
  saveAsEnabled_ = true;
}

void ProjectOperations::AfterStructuralChange() {
  NormalizeDocument(*WorkProject);
  RefreshRouteList();
  MarkModified();
}

bool ProjectOperations::CurrentRouteIndex(std::size_t& index) const {
  if (!routeListEnabled_ || currentRow_ < 0)
    return false;
  index = static_cast<std::size_t>(currentRow_);
  return index < ElementCount(Root());
}

pugi::xml_node ProjectOperations::CurrentRoute() const {
  std::size_t index = 0;
  return CurrentRouteIndex(index) ? ElementAt(Root(), index) : pugi::xml_node();
}

void ProjectOperations::AddNewRoute() {
  if (!WorkProject)
    return;
  AppendNewRoute(Root());
  AfterStructuralChange();
}

void ProjectOperations::CopyRoute() {
  if (pugi::xml_node route = CurrentRoute()) {
    AppendRouteCopy(Root(), route);
    AfterStructuralChange();
  }
}

void ProjectOperations::RemoveRoute() {
  if (pugi::xml_node route = CurrentRoute()) {
    Root().remove_child(route);
    AfterStructuralChange();
  }
}

void ProjectOperations::ReplaceRoute(pugi::xml_node replacement) {
  pugi::xml_node route = CurrentRoute();
  if (!replacement || !route)
    return;
  Root().insert_copy_before(replacement, route);
  Root().remove_child(route);
  AfterStructuralChange();
}

void ProjectOperations::SetRouteText(int column, int row, const std::string& text) {
  if (!WorkProject || row < 0 || (column != 0 && column != 1))
    return;
  pugi::xml_node route = ElementAt(Root(), static_cast<std::size_t>(row));
  if (!route)
    return;
  SetElementText(ObtainChild(route, column == 0 ? tag::NumRoute : tag::Name), text);
  RouteRow& shown = rows_[static_cast<std::size_t>(row)];
  (column == 0 ? shown.Number : shown.Name) = text;
  MarkModified();
}

} // namespace kx
