/*
 * Presents a project check's findings as a three-column table filtered by severity. shown_ holds
 * the report positions of the findings the filter passes, rebuilt inside a model reset whenever
 * the report or the filter changes, and every row lookup goes through it. RowOf lets a caller find
 * the same finding again after a new report, and EditorStartFor turns a finding into the editor
 * page that can mend it.
 */
#include "ui/FindingsModel.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <string_view>

#include "ui/QtText.h"

namespace kx {

namespace {

// Every field but the message, so the same finding is recognised in a new report even when its
// wording changes.
bool SamePlace(const Finding& a, const Finding& b) {
  return a.Severity == b.Severity && a.Code == b.Code && a.Route == b.Route &&
         a.Direction == b.Direction && a.Station == b.Station && a.File == b.File;
}

bool Passes(const Finding& finding, FindingsFilter filter) {
  switch (filter) {
  case FindingsFilter::Errors:
    return finding.Severity == FindingSeverity::Error;
  case FindingsFilter::Warnings:
    return finding.Severity == FindingSeverity::Warning;
  case FindingsFilter::All:
    break;
  }
  // All, and any other value, passes every finding.
  return true;
}

} // namespace

FindingsModel::FindingsModel(QObject* parent)
    : QAbstractTableModel(parent),
      errorIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
      warningIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {}

int FindingsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no item has children.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  const Finding* finding = At(index.row());
  // Rows outside shown_ give an empty value.
  if (!finding)
    return {};
  const bool error = finding->Severity == FindingSeverity::Error;
  switch (index.column()) {
  case SeverityColumn:
    if (role == Qt::DecorationRole)
      return error ? errorIcon_ : warningIcon_;
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
      return error ? tr("Ошибка") : tr("Предупреждение");
    break;
  case PlaceColumn:
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
      return ToQ(FormatPlace(*finding));
    break;
  case MessageColumn:
    if (role == Qt::DisplayRole)
      return ToQ(finding->Message);
    // The code is what the tool prints: the same finding in a script's output.
    if (role == Qt::ToolTipRole)
      return ToQ(finding->Message) + QStringLiteral("\n(") + ToQ(finding->Code) + QLatin1Char(')');
    break;
  default:
    break;
  }
  return {};
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  switch (section) {
  case PlaceColumn:
    return tr("Место");
  case MessageColumn:
    return tr("Сообщение");
  default:
    // The severity column has no title.
    return QString();
  }
}

CheckReport FindingsModel::SetReport(CheckReport report) {
  beginResetModel();
  // The swap hands the previous report back to the caller; the reset makes views drop their old
  // indexes.
  std::swap(report_, report);
  Rebuild();
  endResetModel();
  return report;
}

void FindingsModel::SetFilter(FindingsFilter filter) {
  // The same filter causes no reset, so views keep their selection.
  if (filter == filter_)
    return;
  beginResetModel();
  filter_ = filter;
  Rebuild();
  endResetModel();
}

void FindingsModel::Rebuild() {
  shown_.clear();
  // Keeps report order: findings [Error, Warning, Error] under Errors give shown_ {0, 2}, so row 1
  // is the third finding.
  for (std::size_t i = 0; i < report_.Findings.size(); ++i)
    if (Passes(report_.Findings[i], filter_))
      shown_.push_back(i);
}

const Finding* FindingsModel::At(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
    return nullptr;
  return &report_.Findings[shown_[static_cast<std::size_t>(row)]];
}

int FindingsModel::RowOf(const Finding& finding) const {
  for (std::size_t row = 0; row < shown_.size(); ++row)
    if (SamePlace(report_.Findings[shown_[row]], finding))
      return static_cast<int>(row);
  return -1;
}

std::optional<EditorStart> EditorStartFor(const Finding& finding) {
  if (finding.Direction == FindingDirection::None)
    return std::nullopt;
  const std::string_view code = finding.Code;
  const bool announcement = code.starts_with("file-") || code == "shared-reference" ||
                            code == "delay-range" || code == "no-announcements";
  const bool zone = code == "no-coordinates" || code == "coordinate-invalid" ||
                    code == "radius-range" || code == "heading-range" ||
                    code == "heading-mismatch" || code == "zones-overlap" ||
                    code == "duplicate-station";
  EditorStart start;
  // -1 when the finding names no file.
  const int file = finding.File ? static_cast<int>(*finding.File) : -1;
  if (finding.Direction == FindingDirection::Shared) {
    start.Page = EditorPage::SharedAnnouncements;
    start.File = file;
    return start;
  }
  start.Dir =
      finding.Direction == FindingDirection::Reverse ? Direction::Reverse : Direction::Forward;
  // Station 0 when the finding names none.
  start.Station = finding.Station ? static_cast<int>(*finding.Station) : 0;
  if (announcement) {
    start.Page = EditorPage::Announcements;
    start.File = file;
  } else if (zone) {
    start.Page = EditorPage::Coordinates;
  }
  return start;
}

} // namespace kx
