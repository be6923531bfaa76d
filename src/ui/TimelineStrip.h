#pragma once

// A strip that shows a station's announcements on a time axis from the moment
// the bus enters the zone: one bar per announcement and per shared one they
// wait on, markers for entering, leaving and the door event, bars that play
// together or wait on a missing shared announcement in red. The dwell time and
// the door event are set on the strip (the door marker can be dragged); the
// layout itself is StationTimeline's.

#include <QWidget>

#include <vector>

#include "audio/PlayProgram.h"
#include "project/StationTimeline.h"

class QDoubleSpinBox;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace kx {

class TimelineStrip : public QWidget {
  Q_OBJECT

public:
  explicit TimelineStrip(QWidget* parent = nullptr);
  ~TimelineStrip() override;

  // The station's announcements in list order, the route's shared ones, and
  // where their lengths come from (asked again on every relayout).
  void SetStation(std::vector<TSingleFile> files, std::vector<TSingleFile> shared,
                  DurationFn durations);
  // Lengths changed: lay out again.
  void Refresh();
  // Whether playing is possible at all (an audio device), with the reason.
  void SetPlayEnabled(bool enabled, const QString& tooltip);
  // While the station plays, the play button stops it.
  void SetPlaying(bool playing);

  const std::vector<TimelineItem>& Items() const { return timeline_.items; }
  const StationTimeline& Timeline() const { return timeline_; }
  double DwellTime() const;
  double DoorTime() const;
  // The horizontal position of a moment on the drawing (the widget named
  // "timelineCanvas").
  int CanvasX(double seconds) const;

signals:
  void PlayRequested(kx::PlayProgram program);
  void StopRequested();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class Canvas;
  friend class Canvas;

  void Relayout();
  void FitCanvas();
  void UpdatePlayButton();
  void OnDwellChanged(int seconds);
  void OnDoorChanged(double seconds);
  void OnPlayClicked();
  // From the canvas while the door marker is dragged.
  void DragDoorTo(double seconds);

  std::vector<TSingleFile> files_;
  std::vector<TSingleFile> shared_;
  DurationFn durations_;
  StationTimeline timeline_;
  double scale_ = 20.0; // pixels per second
  bool playAllowed_ = true;
  bool playing_ = false;
  bool doorFollowsDwell_ = true; // until the user places the door
  bool settingDoor_ = false;

  QSpinBox* sbDwellTime_ = nullptr;
  QDoubleSpinBox* sbDoorTime_ = nullptr;
  QPushButton* btnPlayStation_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  Canvas* canvas_ = nullptr;
};

} // namespace kx
