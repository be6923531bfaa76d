// The main window's import of routes from a GTFS feed.
#include <QCoreApplication>
#include <QStringList>

#include "ui/GtfsImportForm.h"
#include "ui/MainForm.h"
#include "ui/QtText.h"
#include "ui/UserPrompts.h"

namespace kx {

// Commits any open cell edit first, so the import starts from the list's latest values. It does
// nothing without an open project. The routes are added only when the modal dialog is accepted.
void TMainForm::GtfsImportClick() {
  CommitCellEdit();
  if (!project_.HasProject())
    return;
  TGtfsImportForm form(prompts_, this, feedReader_);
  if (form.exec() == QDialog::Accepted)
    AddImportedRoutes(form.TakeResult());
}

// Adds every imported route in one project step labelled with the dialog's caption, translated in
// the dialog's context, and then refreshes. A message follows only when there are refusals or
// warnings. For example, 3 routes and 1 warning give a count line and the warning, separated by
// blank lines, with an Information icon; any refusal makes it a Warning.
void TMainForm::AddImportedRoutes(gtfs::ImportResult result) {
  // Taken before the move, which leaves result.routes unusable.
  const std::size_t count = result.routes.size();
  project_.AddRoutes(std::move(result.routes), FromQ(QCoreApplication::translate("kx::TGtfsImportForm", kGtfsImportCaption)));
  AfterRouteCommand();
  if (result.warnings.empty() && result.refusals.empty())
    return;
  QStringList lines{tr("Добавлено маршрутов: %1.").arg(count)};
  for (const auto* list : {&result.refusals, &result.warnings}) {
    for (const std::string& line : *list)
      lines.append(ToQ(line));
  }
  prompts_.Message(this, QCoreApplication::translate("kx::TGtfsImportForm", kGtfsImportCaption), lines.join(QStringLiteral("\n\n")),
                   result.refusals.empty() ? MessageIcon::Information : MessageIcon::Warning);
}

} // namespace kx
