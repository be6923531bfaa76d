/*
 * Drives a project for the editor: loads, creates and saves the document, keeps the route table on
 * its root, and turns route commands into edits run through the history. Opening or creating a
 * project goes through LoadProject, which clears the history before the document is replaced,
 * attaches the table and marks the state saved. Route commands build an edit and pass it to
 * Perform, which applies and records it and then calls AfterStep; Undo and Redo also end in
 * AfterStep, which takes the current row from the table and derives the modified and Save flags
 * from the history's clean mark. Errors the user must see go to the ErrorReporter.
 */
#include "project/ProjectOperations.h"

#include <filesystem>

#include "project/ProjectDocument.h"
#include "project/RouteEdits.h"

namespace kx {

ProjectOperations::ProjectOperations(ErrorReporter& errors) : errors_(errors) {}

pugi::xml_node ProjectOperations::Root() const {
  return workProject_ ? ProjectRoot(*workProject_) : pugi::xml_node();
}

void ProjectOperations::SetCurrentRow(int row) {
  // A row out of range is ignored and the current row kept.
  if (row >= 0 && row < static_cast<int>(Rows().size()))
    currentRow_ = row;
}

bool ProjectOperations::LoadProject(const std::string& path) {
  pugi::xml_document loaded;
  // Reading into a local document leaves any open project untouched when the file fails.
  LoadStatus status = LoadDocumentFile(path, loaded);
  if (status != LoadStatus::Ok) {
    errors_.ShowError(
        Tr(status == LoadStatus::NotFound ? kMsgProjectNotFound : kMsgProjectLoadError));
    // A project kept open through the failure stays fully usable.
    routeCommandsEnabled_ = HasProject();
    return false;
  }
  // The edits of the previous project point into its document.
  history_.Clear();
  workProject_.emplace(std::move(loaded));
  projectFileName_ = path;
  RefreshRouteList();
  caption_ = CaptionFor(path);
  // The loaded state becomes the clean one at zero done steps.
  MarkSaved();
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
  // The empty project is written and then read back, so it takes the same path as an opened file;
  // a failed write leaves any open project as it was.
  return LoadProject(path);
}

bool ProjectOperations::WriteProject() {
  if (!workProject_ || projectFileName_.empty())
    return false;
  std::string error = SaveDocumentFile(*workProject_, projectFileName_);
  if (!error.empty()) {
    errors_.ShowError(error);
    return false;
  }
  MarkSaved();
  return true;
}

bool ProjectOperations::WriteProjectAs(const std::string& path) {
  if (!workProject_)
    return false;
  // Written before projectFileName_ changes, so a failed Save As leaves Save aimed at the old
  // file.
  std::string error = SaveDocumentFile(*workProject_, path);
  if (!error.empty()) {
    errors_.ShowError(error);
    return false;
  }
  projectFileName_ = path;
  // The caption names the file that Save now writes.
  caption_ = CaptionFor(path);
  MarkSaved();
  return true;
}

void ProjectOperations::MarkSaved() {
  history_.MarkClean();
  modified_ = false;
  saveEnabled_ = false;
}

std::string ProjectOperations::CaptionFor(const std::string& path) {
  return std::filesystem::path(path).filename().string() + " - " + Tr(kAppCaption);
}

void ProjectOperations::RefreshRouteList() {
  table_.Attach(Root());
  currentRow_ = 0;
}

bool ProjectOperations::CurrentRouteIndex(std::size_t& index) const {
  // A row at or past the table's size gives false, though index is already set.
  if (currentRow_ < 0)
    return false;
  index = static_cast<std::size_t>(currentRow_);
  return index < table_.Size();
}

pugi::xml_node ProjectOperations::CurrentRoute() const {
  std::size_t index = 0;
  return CurrentRouteIndex(index) ? table_.Route(index) : pugi::xml_node();
}

void ProjectOperations::Perform(std::unique_ptr<Edit> edit) {
  history_.Do(std::move(edit));
  AfterStep();
}

void ProjectOperations::AfterStep() {
  currentRow_ = table_.ActedRow();
  // Follows the clean mark, not a step count: save, one edit, one undo leaves the project
  // unmodified again.
  modified_ = !history_.IsClean();
  saveEnabled_ = modified_;
  // Save As is enabled by a change but never disabled here.
  if (modified_)
    saveAsEnabled_ = true;
}

void ProjectOperations::Undo() {
  if (!history_.CanUndo())
    return;
  history_.Undo();
  AfterStep();
}

void ProjectOperations::Redo() {
  if (!history_.CanRedo())
    return;
  history_.Redo();
  AfterStep();
}

void ProjectOperations::AddNewRoute() {
  if (!workProject_)
    return;
  auto route = std::make_unique<pugi::xml_document>();
  AppendNewRoute(*route);
  Perform(HeldRouteEdit::Insert(table_, table_.Size(), std::move(route),
                                Tr(KX_TEXT("kx::Core", "Добавление маршрута"))));
}

void ProjectOperations::AddRoutes(std::vector<std::unique_ptr<pugi::xml_document>> routes,
                                  const std::string& description) {
  if (!workProject_ || routes.empty())
    return;
  std::vector<std::unique_ptr<Edit>> inserts;
  // Each insert takes the next index in turn, so the routes land after the existing ones in the
  // order given and are undone together as one step.
  std::size_t index = table_.Size();
  for (std::unique_ptr<pugi::xml_document>& route : routes)
    inserts.push_back(HeldRouteEdit::Insert(table_, index++, std::move(route), description));
  Perform(std::make_unique<EditGroup>(std::move(inserts), description));
}

void ProjectOperations::CopyRoute() {
  std::size_t index = 0;
  if (!CurrentRouteIndex(index))
    return;
  auto route = std::make_unique<pugi::xml_document>();
  AppendRouteCopy(*route, table_.Route(index));
  Perform(HeldRouteEdit::Insert(table_, table_.Size(), std::move(route),
                                StepNameFor(kCopyRouteStep, table_.Route(index))));
}

void ProjectOperations::RemoveRoute() {
  std::size_t index = 0;
  if (CurrentRouteIndex(index))
    Perform(HeldRouteEdit::Remove(table_, index));
}

void ProjectOperations::MoveRoute(int step) {
  std::size_t index = 0;
  if ((step != -1 && step != 1) || !CurrentRouteIndex(index))
    return;
  // With three routes, moving row 0 up or row 2 down does nothing.
  if ((step < 0 && index == 0) || (step > 0 && index + 1 >= table_.Size()))
    return;
  const std::size_t to = step < 0 ? index - 1 : index + 1;
  Perform(std::make_unique<MoveRouteEdit>(table_, index, to));
}

void ProjectOperations::ReplaceRoute(pugi::xml_node replacement) {
  std::size_t index = 0;
  if (replacement.type() != pugi::node_element || !CurrentRouteIndex(index))
    return;
  Perform(HeldRouteEdit::Replace(table_, index, replacement));
}

void ProjectOperations::SetRouteText(int column, int row, const std::string& text) {
  if (!workProject_ || row < 0 || (column != 0 && column != 1))
    return;
  const auto index = static_cast<std::size_t>(row);
  if (index >= table_.Size())
    return;
  // Storing the text a cell already holds changes nothing worth a step.
  pugi::xml_node route = table_.Route(index);
  // A missing element reads as empty text, so the element must exist for the text to count as
  // unchanged.
  if (FindChild(route, RouteTextTag(column)) && ChildText(route, RouteTextTag(column)) == text)
    return;
  Perform(std::make_unique<RouteTextEdit>(table_, index, column, text));
}

} // namespace kx
