#pragma once

// The findings of a project check as the main window's panel lists them:
// severity, place and message, filtered by severity.

#include <QAbstractTableModel>
#include <QIcon>
#include <optional>
#include <vector>

#include "check/ProjectCheck.h"
#include "ui/EditorStart.h"

namespace kx {

enum class FindingsFilter { All = 0, Errors = 1, Warnings = 2 };

class FindingsModel : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Column { SeverityColumn, PlaceColumn, MessageColumn, ColumnCount };

  explicit FindingsModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Replaces the findings; the filter stays. Gives the findings replaced.
  CheckReport SetReport(CheckReport report);
  const CheckReport& Report() const { return report_; }
  void SetFilter(FindingsFilter filter);
  FindingsFilter Filter() const { return filter_; }

  // The finding shown at `row`; null when there is none.
  const Finding* At(int row) const;
  // The row that shows a finding of the same code at the same place; -1 when
  // the filter hides it or it has gone.
  int RowOf(const Finding& finding) const;

private:
  void Rebuild();

  CheckReport report_;
  FindingsFilter filter_ = FindingsFilter::All;
  std::vector<std::size_t> shown_; // positions in the report, in its order
  QIcon errorIcon_;
  QIcon warningIcon_;
};

// Where the route editor opens to mend a finding: the announcement pages for
// the findings of an announcement, the zone's fields for those of a zone.
// None for a finding of the route as a whole (its number is typed in the
// route list).
std::optional<EditorStart> EditorStartFor(const Finding& finding);

} // namespace kx
