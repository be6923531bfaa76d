/*
 * Lays out one Row per folder in a grid that takes two lines per row: the folder and bar, then the
 * operation text. Each Row is the ProgressView a disk's worker reports to. It keeps its percentage
 * and time texts and calls the owner's Changed hook after each report. The owner reads these back
 * to give the overall percentage, the elapsed time and the remaining time. Reset replaces all
 * rows; the per-disk accessors throw on an index past Count.
 */
#include "ui/DiskProgressRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui/QtText.h"

namespace kx {

class DiskProgressRows::Row : public ProgressView {
public:
  // The widgets belong to the owner.
  Row(DiskProgressRows& owner, std::size_t index, const std::string& folder)
      : owner_(owner), folder_(new QLabel(ToQ(folder), &owner)), bar_(new QProgressBar(&owner)),
        operation_(new QLabel(&owner)) {
    const QString number = QString::number(index);
    folder_->setObjectName(QStringLiteral("lblDisk") + number);
    bar_->setObjectName(QStringLiteral("DiskBar") + number);
    operation_->setObjectName(QStringLiteral("lblDiskOperation") + number);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMaximumHeight(16);
    operation_->setMinimumWidth(1); // a long file name never widens the window
    const int line = static_cast<int>(index) * 2;
    owner.grid_->addWidget(folder_, line, 0);
    owner.grid_->addWidget(bar_, line, 1);
    owner.grid_->addWidget(operation_, line + 1, 0, 1, 2);
  }
  ~Row() override {
    // The widgets are deleted here, so dropping a row in Reset also removes its line from the
    // window.
    delete folder_;
    delete bar_;
    delete operation_;
  }

  void SetProgressPosition(int percent) override {
    percent_ = percent;
    bar_->setValue(percent);
    Changed();
  }
  void SetCurrentOperation(const std::string& text) override {
    operation_->setText(ToQ(text));
    Changed();
  }
  void SetTimeElapsed(const std::string& text) override {
    elapsed_ = text;
    Changed();
  }
  void SetTimeRemained(const std::string& text) override {
    remained_ = text;
    Changed();
  }

  // ShowResult does not call Changed. A failure leaves the bar where it stopped, while success
  // sets it to 100.
  void ShowResult(const QString& text, bool failed) {
    operation_->setText(text);
    operation_->setStyleSheet(failed ? QStringLiteral("QLabel { color: red; font-weight: bold; }")
                                     : QString());
    if (!failed) {
      percent_ = 100;
      bar_->setValue(100);
    }
  }

  int percent_ = 0;
  std::string elapsed_;
  std::string remained_;
  QString Result() const { return operation_->text(); }

private:
  void Changed() {
    // The hook may be left empty.
    if (owner_.Changed)
      owner_.Changed();
  }

  DiskProgressRows& owner_;
  QLabel* folder_;
  QProgressBar* bar_;
  QLabel* operation_;
};

DiskProgressRows::DiskProgressRows(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DiskRows"));
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setVerticalSpacing(2);
  grid_->setColumnStretch(1, 1);
}

DiskProgressRows::~DiskProgressRows() = default;

void DiskProgressRows::Reset(const std::vector<std::string>& folders) {
  rows_.clear();
  for (std::size_t i = 0; i < folders.size(); ++i)
    rows_.push_back(std::make_unique<Row>(*this, i, folders[i]));
}

ProgressView* DiskProgressRows::View(std::size_t disk) {
  return rows_.at(disk).get();
}

int DiskProgressRows::Percent(std::size_t disk) const {
  return rows_.at(disk)->percent_;
}

int DiskProgressRows::TotalPercent() const {
  if (rows_.empty())
    return 0;
  int sum = 0;
  for (const auto& row : rows_)
    sum += row->percent_;
  // The average is an integer and drops the fraction: 50 and 75 give 62. No rows give 0.
  return sum / static_cast<int>(rows_.size());
}

std::string DiskProgressRows::Elapsed() const {
  // This gives the first non-empty elapsed text, in row order.
  for (const auto& row : rows_)
    if (!row->elapsed_.empty())
      return row->elapsed_;
  return {};
}

std::string DiskProgressRows::Remained() const {
  const Row* slowest = nullptr;
  for (const auto& row : rows_)
    if (!row->remained_.empty() && (!slowest || row->percent_ < slowest->percent_))
      slowest = row.get();
  return slowest ? slowest->remained_ : std::string();
}

void DiskProgressRows::ShowResult(std::size_t disk, const QString& text, bool failed) {
  rows_.at(disk)->ShowResult(text, failed);
}

QString DiskProgressRows::Result(std::size_t disk) const {
  return rows_.at(disk)->Result();
}

} // namespace kx
