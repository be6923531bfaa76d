// The route editor's stored layout: applied once the window is laid out and
// handed back only when the user changed it.
#include "ui/StationForm.h"

#include <algorithm>

#include <QHeaderView>
#include <QLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include "app/WindowLayout.h"
#include "ui/ScreenFit.h"
#include "ui/StationGrid.h"

namespace kx {

namespace {

constexpr int kNumberSectionMin = 30, kNumberSectionMax = 150, kNameSectionMin = 80;
const int kFileColumnMin[3] = {20, 100, 50};

} // namespace

void TStationForm::ApplyGeometry(const std::string& text) {
  WindowLayout n(10);
  if (!n.Read(text))
    return;
  // A layout stored on a larger or another screen is brought onto this one.
  setGeometry(FitToScreen(QRect(n[1], n[0], n[2], n[3]), this));
  // The splitter can only be placed once the window is laid out (showEvent).
  pendingRightWidth_ = n[4];
  const int numberWidth = std::clamp(n.WidthOr(5, 200), kNumberSectionMin, kNumberSectionMax);
  stationNameWidth_ = std::max(n.WidthOr(6, 70), kNameSectionMin);
  StationGrid_->horizontalHeader()->resizeSection(0, numberWidth);
  StationGrid_->horizontalHeader()->resizeSection(1, stationNameWidth_);
  for (int i = 0; i < 3; ++i) {
    fileColumnWidths_[i] = std::max(n[static_cast<std::size_t>(7 + i)], kFileColumnMin[i]);
    lvFilesGrid_->setColumnWidth(i, fileColumnWidths_[i]);
  }
  appliedGeometry_ = GeometryText();
}

void TStationForm::ApplyPendingLayout() {
  if (!pendingRightWidth_)
    return;
  layout()->activate();
  const int room = splitter_->width() - splitter_->handleWidth();
  splitter_->setSizes({std::max(room - *pendingRightWidth_, 1), *pendingRightWidth_});
  pendingRightWidth_.reset();
  // What the window could take of the stored layout is what was applied.
  appliedGeometry_ = GeometryText();
}

std::string TStationForm::GeometryText() const {
  const QRect frame = geometry();
  // The stretched columns report the widths they were given, not the room
  // they fill at this moment.
  return WindowLayout::Format({frame.y(), frame.x(), frame.width(), frame.height(),
                               pendingRightWidth_ ? *pendingRightWidth_ : PageControl_->width(),
                               StationGrid_->columnWidth(0), stationNameWidth_,
                               lvFilesGrid_->columnWidth(0), fileColumnWidths_[1],
                               fileColumnWidths_[2]});
}

} // namespace kx
