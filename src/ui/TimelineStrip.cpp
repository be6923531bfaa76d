/*
 * Draws a station's laid-out announcements in a scrolling canvas below a row of controls for dwell
 * time, door time and playback. The strip holds the inputs: the files, the shared announcements,
 * the duration source and the two spin boxes. Every change to any of them goes through Relayout,
 * which recomputes timeline_ with LayOutStation, refits scale and canvas size, repaints and
 * re-checks the play button. The nested Canvas reads timeline_ and scale_ from the strip to paint
 * and hit-test. Dragging its door marker writes back through the door spin box, so a drag follows
 * the same path as typing a value.
 */
#include "ui/TimelineStrip.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "project/Announcements.h"
#include "ui/QtText.h"

namespace kx {

namespace {

// Marked with QT_TRANSLATE_NOOP so they are collected under the strip's context, then translated
// with tr() at use; SetPlaying switches the button between the two.
const char* const kPlayText = QT_TRANSLATE_NOOP("kx::TimelineStrip", "Прослушать остановку");
const char* const kStopText = QT_TRANSLATE_NOOP("kx::TimelineStrip", "Остановить");

constexpr int kMargin = 10;     // left and right of the axis
constexpr int kAxisHeight = 30; // tick labels and marker names above the lanes
constexpr int kLaneHeight = 24;
// Lanes shown without vertical scrolling; a timeline with more lanes makes the canvas taller and
// the area scrolls.
constexpr int kVisibleLanes = 4;
constexpr int kGrabDistance = 6; // pixels either side of the door marker
constexpr double kMinScale = 8.0; // pixels per second before the strip scrolls

// "2,0": seconds with one decimal and a comma, as the lists write lengths.
QString SecondsText(double seconds) {
  // Rounds to one decimal before swapping the separator, e.g. 3.46 becomes "3.5" and then "3,5".
  return QString::number(seconds, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A tick every so many seconds that the labels do not crowd.
double TickStep(double scale) {
  // Picks the smallest step whose ticks lie at least 40 px apart: at 20 px/s, 1 s gives 20 px and
  // 2 s gives 40 px, so the step is 2; at kMinScale (8 px/s) it is 5.
  for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0}) {
    if (step * scale >= 40.0)
      return step;
  }
  // Reached only below 40/600 px per second; FitCanvas never sets scale_ under kMinScale.
  return 1200.0;
}

// One line each for the file name, the shared number (1-based), the wait text and the time span,
// then one line for each flag that is set.
QString ItemTooltip(const TimelineItem& item) {
  QStringList lines;
  lines << ToQ(FileNameWithoutFolder(item.fileName));
  if (item.source == TimelineSource::Shared)
    lines << QCoreApplication::translate("kx::TimelineStrip", "Общее объявление %1").arg(item.index + 1);
  lines << ToQ(item.waitText);
  lines << QCoreApplication::translate("kx::TimelineStrip", "с %1 до %2 с").arg(SecondsText(item.start), SecondsText(item.end));
  if (!item.durationKnown)
    lines << QCoreApplication::translate("kx::TimelineStrip", "Длительность неизвестна");
  if (item.overlaps)
    lines << QCoreApplication::translate("kx::TimelineStrip", "Звучит одновременно с другим объявлением");
  if (item.missingShared)
    lines << QCoreApplication::translate("kx::TimelineStrip", "Общее объявление не найдено");
  if (item.cyclic)
    lines << QCoreApplication::translate("kx::TimelineStrip", "Общие объявления ждут друг друга по кругу");
  return lines.join(QLatin1Char('\n'));
}

} // namespace

// The drawing: axis, markers and bars; drags the door marker.
class TimelineStrip::Canvas : public QWidget {
public:
  // Mouse tracking delivers moves with no button held, which the cursor change near the door
  // marker needs; paintEvent fills the whole rect, so the widget is marked opaque.
  explicit Canvas(TimelineStrip* strip) : QWidget(strip), strip_(strip) {
    setObjectName(QStringLiteral("timelineCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Seconds to pixels, rounded: at 20 px/s, 2.5 s gives 10 + 50 = 60. TimeAt is the inverse
  // without rounding, so x = 60 gives 2.5 s.
  int X(double seconds) const {
    return kMargin + static_cast<int>(std::lround(seconds * strip_->scale_));
  }
  double TimeAt(int x) const { return (x - kMargin) / strip_->scale_; }

  // Lanes stack below the axis, inset 2 px top and bottom: lane 1 has its top at 30 + 24 + 2 = 56
  // and is 20 px high. The 3 px minimum width keeps zero-length items visible and hoverable.
  QRect BarRect(const TimelineItem& item) const {
    int left = X(item.start);
    int width = std::max(X(item.end) - left, 3);
    return {left, kAxisHeight + item.lane * kLaneHeight + 2, width, kLaneHeight - 4};
  }

  // The door marker can be grabbed within ±kGrabDistance pixels of its drawn position.
  bool NearDoor(int x) const {
    return std::abs(x - X(strip_->DoorTime())) <= kGrabDistance;
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    PaintAxis(painter);
    for (const TimelineItem& item : strip_->Items())
      PaintBar(painter, item);
    PaintMarkers(painter);
  }

  // Items are searched from the back because later bars are painted over earlier ones. Outside
  // every bar any tooltip is hidden, and returning true keeps the base class from showing its own.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const auto& items = strip_->Items();
      // The last drawn bar is on top.
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (BarRect(*it).contains(help->pos())) {
          QToolTip::showText(help->globalPos(), ItemTooltip(*it), this);
          return true;
        }
      }
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    return QWidget::event(event);
  }

  // Only a left press near the door marker starts a drag; other presses go to the base class.
  void mousePressEvent(QMouseEvent* event) override {
    int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton && NearDoor(x)) {
      dragging_ = true;
      event->accept();
      return;
    }
    QWidget::mousePressEvent(event);
  }

  // During a drag the pointer time is clamped at zero and pushed into the door spin box, which
  // keeps it within its range; otherwise only the cursor changes near the marker.
  void mouseMoveEvent(QMouseEvent* event) override {
    int x = event->position().toPoint().x();
    if (dragging_) {
      strip_->DragDoorTo(std::max(TimeAt(x), 0.0));
      return;
    }
    setCursor(NearDoor(x) ? Qt::SizeHorCursor : Qt::ArrowCursor);
  }

  // The release applies the final position before the drag ends.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (dragging_ && event->button() == Qt::LeftButton) {
      strip_->DragDoorTo(std::max(TimeAt(event->position().toPoint().x()), 0.0));
      dragging_ = false;
      return;
    }
    QWidget::mouseReleaseEvent(event);
  }

private:
  // The baseline sits 4 px above the lanes. Ticks run from 0 to the last visible second, labelled
  // with whole seconds; the 1e-9 tolerance keeps a tick that lands exactly on the end from being
  // lost to summing error.
  void PaintAxis(QPainter& painter) {
    const QColor ink = palette().color(QPalette::Text);
    painter.setPen(ink);
    int baseline = kAxisHeight - 4;
    painter.drawLine(kMargin, baseline, width() - kMargin, baseline);
    double step = TickStep(strip_->scale_);
    double last = TimeAt(width() - kMargin);
    for (double t = 0.0; t <= last + 1e-9; t += step) {
      int x = X(t);
      painter.drawLine(x, baseline - 4, x, baseline);
      painter.drawText(QRect(x - 30, 0, 60, 14), Qt::AlignCenter,
                       QString::number(std::lround(t)));
    }
    painter.drawText(QRect(width() - kMargin - 20, 0, 20, 14), Qt::AlignRight,
                     tr("с"));
  }

  // Colour priority: faulty first, then apart, then shared against own. An unknown duration
  // lightens the fill and dashes the outline.
  void PaintBar(QPainter& painter, const TimelineItem& item) {
    QColor fill = item.Faulty() ? QColor(220, 60, 60)
                  : item.apart  ? QColor(40, 150, 140)
                  : item.source == TimelineSource::Shared ? QColor(130, 90, 180)
                                                          : QColor(60, 120, 200);
    if (!item.durationKnown)
      fill = fill.lighter(140);
    QRect bar = BarRect(item);
    painter.setPen(QPen(fill.darker(150), 1, item.durationKnown ? Qt::SolidLine : Qt::DashLine));
    painter.setBrush(fill);
    // Shrunk by one pixel so the 1 px pen stays inside the bar's rectangle.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    QString label = ToQ(FileNameWithoutFolder(item.fileName)) + QStringLiteral(" — ") +
                    ToQ(item.waitText);
    painter.setPen(Qt::white);
    QRect textRect = bar.adjusted(4, 0, -2, 0);
    // The label is elided to the bar's inner width so it never runs past the bar.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(label, Qt::ElideRight, textRect.width()));
  }

  // Each marker is a dashed line from y = 14 to the bottom with its name to the right. The door
  // marker is thicker and green, with a small triangle at the top as its drag handle.
  void PaintMarkers(QPainter& painter) {
    for (const TimelineEvent& event : strip_->Timeline().events) {
      int x = X(event.time);
      QString name;
      QColor colour = palette().color(QPalette::Text);
      switch (event.kind) {
      case TimelineEventKind::Enter:
        name = tr("вход");
        break;
      case TimelineEventKind::Leave:
        name = tr("выход");
        break;
      case TimelineEventKind::Door:
        name = tr("двери");
        colour = QColor(20, 110, 60);
        break;
      }
      painter.setPen(QPen(colour, event.kind == TimelineEventKind::Door ? 2 : 1, Qt::DashLine));
      painter.drawLine(x, 14, x, height());
      painter.drawText(QRect(x + 6, 13, 60, 12), Qt::AlignLeft | Qt::AlignVCenter, name);
      if (event.kind == TimelineEventKind::Door) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const QPoint handle[] = {{x - 5, 14}, {x + 5, 14}, {x, 20}};
        painter.drawPolygon(handle, 3);
      }
    }
  }

  TimelineStrip* strip_;
  bool dragging_ = false;
};

TimelineStrip::TimelineStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StationTimeline"));

  auto* dwellLabel = new QLabel(tr("Стоянка, с"), this);
  sbDwellTime_ = new QSpinBox(this);
  sbDwellTime_->setObjectName(QStringLiteral("sbDwellTime"));
  // Dwell is whole seconds from 1 to 600; the door time starts at DefaultDoorTime of the default
  // dwell and moves in half-second steps.
  sbDwellTime_->setRange(1, 600);
  sbDwellTime_->setValue(static_cast<int>(kDefaultDwellTime));
  dwellLabel->setBuddy(sbDwellTime_);

  auto* doorLabel = new QLabel(tr("Двери, с"), this);
  sbDoorTime_ = new QDoubleSpinBox(this);
  sbDoorTime_->setObjectName(QStringLiteral("sbDoorTime"));
  sbDoorTime_->setRange(0.0, 600.0);
  sbDoorTime_->setDecimals(1);
  sbDoorTime_->setSingleStep(0.5);
  sbDoorTime_->setValue(DefaultDoorTime(kDefaultDwellTime));
  doorLabel->setBuddy(sbDoorTime_);

  btnPlayStation_ = new QPushButton(tr(kPlayText), this);
  btnPlayStation_->setObjectName(QStringLiteral("btnPlayStation"));

  canvas_ = new Canvas(this);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("timelineScroll"));
  scroll_->setWidget(canvas_);
  // Not resizable, so the canvas keeps the size FitCanvas gives it and the area scrolls when it is
  // wider.
  scroll_->setWidgetResizable(false);
  scroll_->setFrameShape(QFrame::StyledPanel);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Sized for the axis, four lanes and the horizontal scroll bar, so the bar never covers a
  // visible lane.
  scroll_->setFixedHeight(kAxisHeight + kVisibleLanes * kLaneHeight + 4 +
                          scroll_->horizontalScrollBar()->sizeHint().height());
  // Viewport resizes reach eventFilter, which refits the scale to the new width.
  scroll_->viewport()->installEventFilter(this);

  auto* controls = new QHBoxLayout;
  controls->addWidget(dwellLabel);
  controls->addWidget(sbDwellTime_);
  controls->addSpacing(12);
  controls->addWidget(doorLabel);
  controls->addWidget(sbDoorTime_);
  controls->addStretch(1);
  controls->addWidget(btnPlayStation_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addWidget(scroll_);

  connect(sbDwellTime_, &QSpinBox::valueChanged, this, &TimelineStrip::OnDwellChanged);
  connect(sbDoorTime_, &QDoubleSpinBox::valueChanged, this, &TimelineStrip::OnDoorChanged);
  connect(btnPlayStation_, &QPushButton::clicked, this, &TimelineStrip::OnPlayClicked);
  // Lays out the empty station once so the canvas has a size and the play button a state before
  // SetStation.
  Relayout();
}

TimelineStrip::~TimelineStrip() = default;

void TimelineStrip::SetStation(std::vector<TSingleFile> files, std::vector<TSingleFile> shared,
                               DurationFn durations) {
  files_ = std::move(files);
  shared_ = std::move(shared);
  durations_ = std::move(durations);
  Relayout();
}

void TimelineStrip::Refresh() { Relayout(); }

void TimelineStrip::SetPlayEnabled(bool enabled, const QString& tooltip) {
  playAllowed_ = enabled;
  btnPlayStation_->setToolTip(tooltip);
  UpdatePlayButton();
}

void TimelineStrip::SetPlaying(bool playing) {
  playing_ = playing;
  btnPlayStation_->setText(tr(playing ? kStopText : kPlayText));
  UpdatePlayButton();
}

double TimelineStrip::DwellTime() const { return sbDwellTime_->value(); }

double TimelineStrip::DoorTime() const { return sbDoorTime_->value(); }

int TimelineStrip::CanvasX(double seconds) const { return canvas_->X(seconds); }

// Refits on viewport resize and still passes the event on.
bool TimelineStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
    FitCanvas();
  return QWidget::eventFilter(watched, event);
}

// Layout comes first because FitCanvas reads the new end and lane count, and UpdatePlayButton
// reads the new items.
void TimelineStrip::Relayout() {
  timeline_ = LayOutStation(files_, shared_, durations_, {DwellTime(), DoorTime()});
  FitCanvas();
  canvas_->update();
  UpdatePlayButton();
}

// The whole timeline fits the visible width unless that would squeeze it
// below kMinScale; then the strip scrolls.
void TimelineStrip::FitCanvas() {
  // Adds 5% headroom after the end; an empty timeline still spans 1 s. With the end at 20 s and a
  // 400 px viewport: span 21, available 350, scale about 16.7 px/s, width about 400, so nothing
  // scrolls. With the end at 100 s: 350/105 is about 3.3, raised to 8, so the width is 50 + 840 =
  // 890 and the strip scrolls.
  double span = std::max(timeline_.End(), 1.0) * 1.05;
  // Room on the right for the label of the last marker ("выход").
  constexpr int kLabelRoom = 40;
  // The floor of 50 keeps the scale positive while the viewport is tiny or not yet laid out.
  int available = std::max(scroll_->viewport()->width() - kMargin - kLabelRoom, 50);
  scale_ = std::max(available / span, kMinScale);
  int lanes = kVisibleLanes;
  for (const TimelineItem& item : timeline_.items)
    lanes = std::max(lanes, item.lane + 1);
  int width = kMargin + kLabelRoom + static_cast<int>(std::ceil(span * scale_));
  // At least the viewport's size, so the opaque canvas covers the whole visible area.
  canvas_->resize(std::max(width, scroll_->viewport()->width()),
                  std::max(kAxisHeight + lanes * kLaneHeight + 4, scroll_->viewport()->height()));
  canvas_->update();
}

void TimelineStrip::UpdatePlayButton() {
  // Enabled while playing so it can stop; otherwise only when playing is allowed and there is
  // something to play.
  btnPlayStation_->setEnabled(playing_ || (playAllowed_ && !timeline_.items.empty()));
}

void TimelineStrip::OnDwellChanged(int seconds) {
  if (doorFollowsDwell_) {
    // Marks the door change as made by the code, so OnDoorChanged does not treat it as the user
    // placing the door.
    settingDoor_ = true;
    sbDoorTime_->setValue(DefaultDoorTime(seconds));
    settingDoor_ = false;
  }
  Relayout();
}

void TimelineStrip::OnDoorChanged(double) {
  // Any other door change, whether typed or dragged, stops the door from following the dwell;
  // nothing shown here turns following back on.
  if (!settingDoor_)
    doorFollowsDwell_ = false;
  Relayout();
}

// Goes through the spin box so a drag triggers the same valueChanged path as typing.
void TimelineStrip::DragDoorTo(double seconds) { sbDoorTime_->setValue(seconds); }

// Plays the current layout's items, or asks to stop while playing.
void TimelineStrip::OnPlayClicked() {
  if (playing_)
    emit StopRequested();
  else
    emit PlayRequested(ToProgram(timeline_.items));
}

} // namespace kx
