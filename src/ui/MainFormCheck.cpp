// The main window's findings panel: "Проверить проект" opens it below the
// route list, and a finding chosen in it opens the route editor where the
// finding can be mended.
#include "ui/MainForm.h"

#include <QTimer>

#include "check/ProjectCheck.h"
#include "ui/ExportForm.h"
#include "ui/FindingsPanel.h"
#include "ui/MapPane.h"
#include "ui/MapView.h"
#include "ui/RouteGrid.h"
#include "ui/RouteListModel.h"

namespace kx {

void TMainForm::BuildFindingsPanel() {
  findings_ = new FindingsPanel(
      project_, *routeModel_,
      [](const pugi::xml_document& document) { return CheckProject(document); }, this);
  // Below the route list: the project map keeps the window's whole height.
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  addDockWidget(Qt::BottomDockWidgetArea, findings_);
  findings_->hide();
  connect(findings_, &FindingsPanel::FindingActivated, this, &TMainForm::ShowFinding);
}

void TMainForm::SetExportForm(TExportForm* form) {
  exportForm_ = form;
  if (form)
    connect(form, &TExportForm::FindingsRequested, this, &TMainForm::CheckProjectClick,
            Qt::QueuedConnection); // once the wizard's own loop has ended
}

void TMainForm::CheckProjectClick() {
  CommitCellEdit();
  if (!project_.HasProject())
    return;
  const bool opening = findings_->isHidden();
  findings_->Open();
  if (opening)
    resizeDocks({findings_}, {height() / 3}, Qt::Vertical);
}

void TMainForm::ShowFinding(const Finding& finding) {
  CommitCellEdit();
  // Findings shown before the last change may name a route that has gone.
  if (finding.Route >= project_.RouteCount())
    return;
  const int route = static_cast<int>(finding.Route);
  project_.SetCurrentRow(route);
  ShowCurrentRow();
  const std::optional<EditorStart> start = EditorStartFor(finding);
  if (!start) {
    // What is wrong with the route as a whole is its number, typed in the list.
    routeList_->setCurrentIndex(routeModel_->index(route, 0));
    routeList_->setFocus();
    return;
  }
  if (overviewTimer_->isActive()) { // the map still shows the project before the change
    overviewTimer_->stop();
    RefreshOverview();
  }
  HighlightCurrentRoute();
  if (start->Page != EditorPage::SharedAnnouncements)
    if (std::optional<int> id =
            MapStationId(overview_->View().Content(), route, start->Dir, start->Station))
      overview_->View().CentreOn(*id);
  EditRoute(start);
}

} // namespace kx
