#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/ExportProgress.h"

class QGridLayout;
class QLabel;
class QProgressBar;

namespace kx {

// The progress of an export to several disks: a line per disk with its
// folder, its bar and its current operation, and afterwards its result. Each
// line is the progress view of its disk's worker.
class DiskProgressRows : public QWidget {
  Q_OBJECT

public:
  explicit DiskProgressRows(QWidget* parent = nullptr);
  ~DiskProgressRows() override;

  // Replaces the lines by one per folder, all at 0.
  void Reset(const std::vector<std::string>& folders);
  std::size_t Count() const { return rows_.size(); }
  ProgressView* View(std::size_t disk);

  int Percent(std::size_t disk) const;
  // The average of the disks' shares.
  int TotalPercent() const;
  // The elapsed time of the disks' reports, and the remaining time of the
  // disk furthest behind.
  std::string Elapsed() const;
  std::string Remained() const;

  // The disk's line after its end: its result, and whether it is a failure.
  void ShowResult(std::size_t disk, const QString& text, bool failed);
  QString Result(std::size_t disk) const;

  // Called after every report of any disk.
  std::function<void()> Changed;

private:
  class Row;
  QGridLayout* grid_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
};

} // namespace kx
